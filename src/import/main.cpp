// sorvo-import: converts iReal Pro playlists and links and **jazz files into
// chart files, with one report line per tune.
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "import/importer.h"
#include "import/titles.h"

namespace {

using sorvo::import::ImportedTune;

constexpr std::string_view usage = "Usage: sorvo-import [-o DIR] INPUT...\n";

constexpr std::string_view help =
    "Converts iReal Pro playlists and links and **jazz files into chart files for sorvo.\n"
    "\n"
    "Each INPUT is an HTML playlist exported from iReal Pro, a text holding irealb:// or\n"
    "irealbook:// links, or a **jazz file; - reads standard input. One chart file per tune\n"
    "is written into DIR (default: the current directory), named from the title, and one\n"
    "line per tune is printed: the file written and its number of bars, or why the tune was\n"
    "skipped, followed by anything that could not be carried over.\n"
    "\n"
    "  -o DIR     write the chart files into DIR (created when missing)\n"
    "  --help     print this help and exit\n"
    "  --version  print the version and exit\n"
    "\n"
    "Exit status: 0 when every tune was written, 1 when a tune was skipped, 2 for a usage\n"
    "error or an input that cannot be read.\n";

struct Options {
  std::filesystem::path directory;
  std::vector<std::string> inputs;
};

int usage_error(const std::string& message) {
  std::cerr << "sorvo-import: " << message << "\n" << usage << "Try 'sorvo-import --help'.\n";
  return 2;
}

std::optional<std::string> read_input(const std::string& input) {
  std::ostringstream bytes;
  if (input == "-") {
    bytes << std::cin.rdbuf();
    return bytes.str();
  }
  if (std::filesystem::is_directory(input)) {
    errno = EISDIR;
    return std::nullopt;
  }
  std::ifstream file(input, std::ios::binary);
  if (!file) return std::nullopt;
  bytes << file.rdbuf();
  if (file.bad()) return std::nullopt;
  return bytes.str();
}

std::string joined_notes(const std::vector<std::string>& notes) {
  std::string text;
  for (const std::string& note : notes) text += "; " + note;
  return text;
}

class Importer {
 public:
  explicit Importer(std::filesystem::path directory) : directory_(std::move(directory)) {}

  // The exit status this input calls for.
  int run(const std::string& input) {
    std::optional<std::string> text = read_input(input);
    const std::string shown = input == "-" ? "standard input" : input;
    if (!text) {
      std::cerr << "sorvo-import: cannot read " << shown << ": " << std::strerror(errno) << "\n";
      return 2;
    }
    std::vector<ImportedTune> tunes = sorvo::import::import_text(*text);
    if (tunes.empty()) {
      std::cerr << "sorvo-import: " << shown << ": no irealb://, irealbook:// or **jazz data\n";
      return 2;
    }
    int status = 0;
    for (const ImportedTune& tune : tunes) status = std::max(status, write(tune, shown));
    return status;
  }

 private:
  int write(const ImportedTune& tune, const std::string& input) {
    if (tune.skipped) return skip(tune, input, *tune.skipped);
    std::filesystem::path path = directory_ / names_.unique(tune.name);
    std::ofstream file(path, std::ios::binary);
    file << tune.chart;
    file.close();
    if (!file) return skip(tune, input, "cannot write " + path.string() + ": " + std::strerror(errno));
    std::cout << path.string() << ": " << tune.bars << (tune.bars == 1 ? " bar" : " bars")
              << joined_notes(tune.notes) << "\n";
    return 0;
  }

  int skip(const ImportedTune& tune, const std::string& input, const std::string& reason) {
    std::cout << "skipped \"" << tune.name << "\" (" << input << "): " << reason << joined_notes(tune.notes) << "\n";
    return 1;
  }

  std::filesystem::path directory_;
  sorvo::import::FileNames names_;
};

}  // namespace

int main(int argc, char** argv) {
  Options options;
  bool options_end = false;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (options_end || arg == "-" || !arg.starts_with("-")) {
      options.inputs.push_back(arg);
    } else if (arg == "--") {
      options_end = true;
    } else if (arg == "--help") {
      std::cout << usage << "\n" << help;
      return 0;
    } else if (arg == "--version") {
      std::cout << "sorvo-import " SORVO_VERSION "\n";
      return 0;
    } else if (arg == "-o") {
      if (++i == argc) return usage_error("option -o needs a directory");
      options.directory = argv[i];
    } else if (arg.starts_with("-o")) {
      options.directory = arg.substr(2);
    } else {
      return usage_error("unknown option " + arg);
    }
  }
  if (options.inputs.empty()) return usage_error("no input given");
  if (!options.directory.empty()) {
    std::error_code error;
    std::filesystem::create_directories(options.directory, error);
    if (error) {
      std::cerr << "sorvo-import: cannot create " << options.directory.string() << ": " << error.message() << "\n";
      return 2;
    }
  }

  Importer importer(options.directory);
  int status = 0;
  for (const std::string& input : options.inputs) status = std::max(status, importer.run(input));
  return status;
}
