// sorvo-import: converts iReal Pro playlists and links, **jazz files and
// MusicXML scores into chart files, with one report line per tune.
#include <algorithm>
#include <array>
#include <cerrno>
#include <filesystem>
#include <new>
#include <optional>
#include <string>
#include <system_error>
#include <variant>
#include <vector>

#include "cli/command_line.h"
#include "import/importer.h"
#include "import/metadata_table.h"
#include "import/report_text.h"
#include "import/titles.h"
#include "import/tune_files.h"
#include "report/input.h"
#include "report/output.h"
#include "report/output_folder.h"
#include "report/stop_signals.h"
#include "report/terminal_text.h"
#include "theory/errors.h"

namespace {

using sorvo::ImportedTune;
using sorvo::import::MetadataTable;
using sorvo::report::escaped;

constexpr std::string_view usage = "Usage: sorvo-import [-o DIR] [--force] INPUT...\n";

constexpr std::string_view help =
    "Converts iReal Pro playlists and links, **jazz files and MusicXML scores into chart\n"
    "files for sorvo.\n"
    "\n"
    "Each INPUT is an HTML playlist exported from iReal Pro, a text holding irealb:// or\n"
    "irealbook:// links, a **jazz file, or a MusicXML score (.musicxml, .xml or compressed\n"
    ".mxl); - reads standard input. One chart file per tune\n"
    "is written into DIR (default: the current directory), named from the title, and one\n"
    "line per tune is printed: the file written and its number of bars, or why the tune was\n"
    "skipped, followed by anything that could not be carried over. A file that holds\n"
    "something else is kept, and the tune takes the next free name. DIR/metadata.tsv gets\n"
    "one row per chart written (title, composer, year, style, key, meter, tempo, source,\n"
    "bars, notes); rows of other charts already in it are kept.\n"
    "\n"
    "  -o DIR     write the chart files into DIR (created when missing)\n"
    "  --force    replace files of the same name that hold something else\n"
    "  --help     print this help and exit\n"
    "  --version  print the version and exit\n"
    "\n"
    "SIGINT, SIGTERM or SIGHUP, a folder that takes no more files or a report that cannot\n"
    "be written stop the import between two tunes: every chart written is whole and in\n"
    "metadata.tsv, and the report's last line says what stopped it and how many tunes\n"
    "were written. Temporary files of killed runs in DIR are removed.\n"
    "\n"
    "Exit status: 0 when every tune was written; 1 when an input or a tune failed (each is\n"
    "reported, the others are still written); 2 for a usage error or an output that cannot\n"
    "be written: the folder, its metadata table or the report; 128+N when stopped by\n"
    "signal N.\n";

struct Options {
  std::filesystem::path directory;
  bool force = false;
  std::vector<std::string> inputs;
};

constexpr sorvo::cli::Command command{"sorvo-import", usage, help, SORVO_VERSION};

int usage_error(const std::string& message) { return sorvo::cli::usage_error(command, message); }

int fail(const std::string& message) { return sorvo::cli::fail(command, message); }

// What ends a run before every tune is imported: a stop signal, a folder
// that takes no more, or a report that cannot be written.
struct Stop {
  std::string what;  // "stopped by SIGINT", "stopped: cannot write …"
  int status;
};

// The failures of a write that mean the folder takes no more files, so that
// the run stops instead of failing on every tune left.
bool folder_is_full(const std::system_error& error) {
  const int code = error.code().value();
  return code == ENOSPC || code == EDQUOT || code == EFBIG || code == EIO || code == EROFS;
}

class Importer {
 public:
  Importer(const std::filesystem::path& directory, bool force, sorvo::report::Output& report,
           const sorvo::report::StopSignals& signals)
      : folder_(directory), force_(force), report_(report), signals_(signals) {}

  // Removes what killed runs left in the folder, and says so.
  void remove_leftovers() {
    for (const std::string& name : folder_.remove_leftovers()) {
      report_.write(escaped(sorvo::report::leftover_note(folder_.path_of(name))) + "\n");
    }
  }

  // Reads the folder's metadata table, which the import then updates: false,
  // with a message, when the name holds something else, which is left alone.
  bool read_table() {
    const std::string name(sorvo::import::metadata_file_name);
    const std::filesystem::path path = folder_.path_of(name);
    try {
      std::error_code error;
      if (std::filesystem::symlink_status(path, error).type() == std::filesystem::file_type::not_found) return true;
      std::optional<std::string> text = folder_.read(name);
      std::optional<MetadataTable> table = text ? MetadataTable::read(*text) : std::nullopt;
      if (!table) {
        fail(path.string() + " is not a metadata table of sorvo-import; move it away to import here");
        return false;
      }
      table_ = std::move(*table);
      return true;
    } catch (const std::system_error& error) {
      fail(std::string("cannot read ") + error.what());
      return false;
    }
  }

  void run(const std::string& input) {
    const std::string shown = sorvo::report::input_name(input);
    try {
      // Standard input may keep the run waiting: the charts written so far
      // are put in place and reported first.
      if (input == "-") batch_.end();
      const std::string text = sorvo::report::read_input(input);
      for (const ImportedTune& tune : sorvo::import::import_input(input, text)) {
        if (stopped()) break;
        write(tune, shown);
      }
    } catch (const sorvo::SystemError& error) {
      input_failed("cannot read " + *error.argument());
    } catch (const sorvo::Error& error) {
      // Too large, unreadable as a score, or of no kind the importer reads.
      input_failed(shown + ": " + error.what());
    } catch (const std::bad_alloc&) {
      input_failed(shown + ": out of memory");
    }
  }

  // Whether the run is to stop: a signal came, or a write failed.
  bool stopped() {
    if (stop_) return true;
    if (const std::optional<int> signal = signals_.received()) {
      stop_ = Stop{"stopped by " + sorvo::report::signal_name(*signal), sorvo::report::stopped_status(*signal)};
    } else if (const std::optional<std::string> failure = report_.failure()) {
      stop_ = Stop{"stopped: " + *failure, 2};
    }
    return stop_.has_value();
  }

  // Puts the last charts in place, also when the run was stopped, and
  // writes the metadata table, whole, when a chart was written; the exit
  // status of the run. Syncing the folder for the table makes the charts'
  // names last too. A table that cannot be written takes the charts this run
  // added with it, so that the folder and its table still agree.
  int finish() {
    batch_.end();
    if (!table_changed_) return status_;
    try {
      folder_.replace(std::string(sorvo::import::metadata_file_name), table_.text());
      return status_;
    } catch (const std::system_error& error) {
      std::error_code ignored;
      for (const std::string& name : added_) std::filesystem::remove(folder_.path_of(name), ignored);
      written_ -= added_.size();
      return fail(std::string("cannot write ") + error.what() + "; removed the " + counted(added_.size(), "chart") +
                  " it would have listed");
    }
  }

  // Says what stopped the run, as the report's last line or, when the
  // report is what failed, on standard error; the exit status.
  int report_stop() {
    if (!stop_) return 0;
    const std::string line = stop_->what + "; " + counted(written_, "tune") + " written";
    report_.write(escaped(line) + "\n");
    if (const std::optional<std::string> failure = report_.close()) fail(line);
    return stop_->status;
  }

  bool wrote_nothing() const { return written_ == 0; }

 private:
  using Draft = sorvo::report::OutputFolder::Draft;

  // The chart is written now and put in place, named and reported at the
  // end of its batch, so that everything reported comes in the tunes'
  // order. Whatever else is reported ends the batch first.
  void write(const ImportedTune& tune, const std::string& input) {
    if (tune.skipped) {
      batch_.end();
      skip(tune, input, *tune.skipped);
      return;
    }
    batch_.add(tune.chart_text, [this, tune, input](Draft& file) { return place(file, tune, input); });
  }

  // False when the folder takes no more files.
  bool place(Draft& file, const ImportedTune& tune, const std::string& input) {
    try {
      const sorvo::import::TuneFile placed =
          sorvo::import::place_tune_file(folder_, file, names_, tune.name, tune.chart_text, force_);
      if (placed.added) added_.push_back(placed.name);
      ++written_;
      const std::vector<std::string> notes = sorvo::import::with_kept_names(tune.notes, placed);
      report_.write(sorvo::import::written_line(folder_, placed.name, tune.bars, notes));
      table_.set(placed.name, tune, notes);
      table_changed_ = true;
      return true;
    } catch (const std::system_error& error) {
      const std::string reason = std::string("cannot write ") + error.what();
      if (folder_is_full(error)) {
        if (!stop_) stop_ = Stop{"stopped: " + reason, 2};
        status_ = 2;
        return false;
      }
      skip(tune, input, reason);
      return true;
    }
  }

  void skip(const ImportedTune& tune, const std::string& input, const std::string& reason) {
    report_.write(escaped("skipped \"" + tune.name + "\" (" + input + "): " + reason + joined_notes(tune.notes)) + "\n");
    status_ = std::max(status_, 1);
  }

  // Reports an input that gives no tune; the others are still imported.
  void input_failed(const std::string& message) {
    batch_.end();
    sorvo::report::complain(command.name, escaped(message));
    status_ = std::max(status_, 1);
  }

  static std::string counted(std::size_t count, const std::string& thing) {
    return std::to_string(count) + " " + thing + (count == 1 ? "" : "s");
  }

  static std::string joined_notes(const std::vector<std::string>& notes) {
    return notes.empty() ? "" : "; " + sorvo::import::capped_list(notes, "; ");
  }


  sorvo::report::OutputFolder folder_;
  sorvo::report::OutputFolder::Batch batch_{folder_};
  bool force_;
  sorvo::report::Output& report_;
  const sorvo::report::StopSignals& signals_;
  sorvo::import::FileNames names_;
  MetadataTable table_;
  bool table_changed_ = false;
  std::size_t written_ = 0;         // charts written by this run
  std::vector<std::string> added_;  // those of them that were not there before
  std::optional<Stop> stop_;
  int status_ = 0;
};

// The folders that creating path makes, the deepest first.
std::vector<std::filesystem::path> missing_folders(const std::filesystem::path& path) {
  std::vector<std::filesystem::path> missing;
  std::error_code error;
  for (std::filesystem::path folder = path; !folder.empty() && !std::filesystem::exists(folder, error);
       folder = folder.parent_path()) {
    missing.push_back(folder);
    if (folder == folder.parent_path()) break;
  }
  return missing;
}

}  // namespace

int main(int argc, char** argv) {
  const sorvo::report::StopSignals signals;
  Options options;
  sorvo::report::Output report;
  const std::array<sorvo::cli::Option, 2> known = {{
      {"--force", "", [&](const std::string&) { return sorvo::cli::assign(options.force, true); }},
      {"-o", "a directory", [&](const std::string& directory) { return sorvo::cli::assign(options.directory, directory); }},
  }};
  auto arguments = sorvo::cli::read_arguments(command, known, usage_error, argc, argv);
  if (const int* status = std::get_if<int>(&arguments)) return *status;
  options.inputs = std::get<std::vector<std::string>>(std::move(arguments));
  if (options.inputs.empty()) return usage_error("no input given");
  const std::vector<std::filesystem::path> created = missing_folders(options.directory);
  std::optional<Importer> importer;
  try {
    if (!options.directory.empty()) std::filesystem::create_directories(options.directory);
    importer.emplace(options.directory, options.force, report, signals);
  } catch (const std::system_error& error) {
    return fail("cannot create " + options.directory.string() + ": " + error.code().message());
  }
  importer->remove_leftovers();
  int status = 2;
  if (importer->read_table()) {
    for (const std::string& input : options.inputs) {
      if (importer->stopped()) break;
      importer->run(input);
    }
    // A signal that came during the last input stops the run all the same.
    importer->stopped();
    status = importer->finish();
  }
  // A folder made for a run that wrote nothing is taken away again.
  if (importer->wrote_nothing()) {
    std::error_code error;
    for (const std::filesystem::path& folder : created) std::filesystem::remove(folder, error);
  }
  if (const int stop = importer->report_stop()) return stop;
  if (const std::optional<std::string> failure = report.close()) return fail(*failure);
  return status;
}
