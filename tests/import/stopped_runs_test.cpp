// Companion commands stopped for real halfway through a large run: by stop
// signals at random moments, a closed report pipe, a file size limit that
// makes a write fail part-way, and a kill followed by a clean run. After
// each, the folder must be consistent: files that were there are intact, every
// chart is whole and has its row in metadata.tsv, and no temporary file is
// left behind.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "import/ireal/unscramble.h"
#include "support/command.h"

namespace sorvo::import {
namespace {

namespace fs = std::filesystem;
using Files = std::map<std::string, std::string>;

constexpr int playlist_size = 3000;

// A song of a link, its blanks percent-encoded.
std::string song(const std::string& title, const std::string& music) {
  std::string text = title + "=Composer==Medium Swing=F==1r34LbKcu7" + unscramble(music) + "==120=0";
  std::string encoded;
  for (char c : text) encoded += c == ' ' ? std::string("%20") : std::string(1, c);
  return encoded;
}

// A playlist of tunes named "Tune 1", "Tune 2"…, each of a few bars of
// their own, and one of a great many bars after the first few.
std::string playlist(int tunes) {
  const std::vector<std::string> roots = {"C", "Db", "D", "Eb", "E", "F", "Gb", "G", "Ab", "A", "Bb", "B"};
  std::string long_tune = "T44";
  for (int bar = 0; bar < 3000; ++bar) long_tune += roots[bar % 12] + "7 " + roots[(bar + 5) % 12] + "-7|";
  std::string text = "irealb://";
  for (int i = 1; i <= tunes; ++i) {
    const std::string& root = roots[i % 12];
    const std::string music = i == 8 ? long_tune : "T44" + root + "^7XyQ|" + roots[(i / 12) % 12] + "-7 " + root + "7|";
    text += song("Tune " + std::to_string(i), music) + "===";
  }
  return text + "Many Tunes\n";
}

// A folder for the runs' files, in memory where the machine has such a file
// system, which makes syncing cheap; removed when it goes away.
class Scratch {
 public:
  Scratch() {
    std::string pattern = (fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path()) /
                          "sorvo-stop-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
  }
  ~Scratch() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  Scratch(const Scratch&) = delete;
  Scratch& operator=(const Scratch&) = delete;
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

// The files of a folder and their content.
Files files_in(const std::string& folder) {
  Files files;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
    files[entry.path().filename()] = testing::read_file(entry.path());
  }
  return files;
}

void copy_files(const Files& files, const std::string& folder) {
  fs::create_directories(folder);
  for (const auto& [name, content] : files) {
    std::ofstream(folder + "/" + name, std::ios::binary) << content;
  }
}

// A run of a command, started with its output and errors going to files.
class Process {
 public:
  // Standard input is the input descriptor, else empty.
  Process(const std::string& program, const std::vector<std::string>& args, const std::string& out, const std::string& err,
          int input = -1)
      : out_(out), err_(err) {
    std::vector<std::string> words = {program};
    words.insert(words.end(), args.begin(), args.end());
    process_ = fork();
    if (process_ == 0) {
      const int in = input >= 0 ? input : open("/dev/null", O_RDONLY);
      const int out_file = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      const int err_file = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      dup2(in, 0);
      dup2(out_file, 1);
      dup2(err_file, 2);
      std::vector<char*> argv;
      for (std::string& word : words) argv.push_back(word.data());
      argv.push_back(nullptr);
      execv(argv[0], argv.data());
      _exit(127);
    }
  }
  pid_t process() const { return process_; }
  void signal(int number) const { kill(process_, number); }
  // The exit status, 128 and the number of a signal that ended it.
  int status() const {
    int status = 0;
    waitpid(process_, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }
  std::string out() const { return testing::read_file(out_); }
  std::string err() const { return testing::read_file(err_); }

 private:
  std::string out_;
  std::string err_;
  pid_t process_;
};

// The first column of metadata.tsv's rows.
std::set<std::string> listed_files(const std::string& table) {
  std::set<std::string> files;
  std::istringstream lines(table);
  std::string line;
  std::getline(lines, line);
  while (std::getline(lines, line)) files.insert(line.substr(0, line.find('\t')));
  return files;
}

// Checks what a stopped import left: the files that were there before are
// there still; every chart is the one a whole run writes, and listed; no
// temporary file.
void expect_consistent(const Files& after, const Files& before, const Files& whole, bool killed = false) {
  for (const auto& [name, content] : before) {
    if (name == "metadata.tsv") continue;
    ASSERT_TRUE(after.contains(name)) << name;
    EXPECT_EQ(after.at(name), content) << name;
  }
  std::set<std::string> charts;
  for (const auto& [name, content] : after) {
    // A kill may leave the temporary file of the chart being written.
    if (killed && name.starts_with(".sorvo-")) continue;
    EXPECT_FALSE(name.starts_with(".sorvo-")) << "left behind: " << name;
    if (!name.ends_with(".vrel")) continue;
    charts.insert(name);
    ASSERT_TRUE(whole.contains(name)) << name;
    EXPECT_EQ(content, whole.at(name)) << name;
  }
  // Nor has it a say in its table: the charts it wrote may be missing from
  // it until the next run.
  if (killed) return;
  ASSERT_TRUE(after.contains("metadata.tsv"));
  const std::set<std::string> listed = listed_files(after.at("metadata.tsv"));
  for (const std::string& name : listed) EXPECT_TRUE(charts.contains(name)) << "listed, not there: " << name;
  for (const std::string& name : charts) EXPECT_TRUE(listed.contains(name)) << "there, not listed: " << name;
}

// The number of charts in a folder.
std::ptrdiff_t charts_in(const std::string& folder) {
  return std::ranges::count_if(fs::directory_iterator(folder),
                               [](const fs::directory_entry& entry) { return entry.path().extension() == ".vrel"; });
}

// The last line of a text.
std::string last_line(const std::string& text) {
  const std::size_t start = text.rfind('\n', text.size() - 2);
  return text.substr(start == std::string::npos ? 0 : start + 1);
}

class StoppedImport : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    scratch_ = new Scratch;
    list_ = *scratch_ / "many.txt";
    std::ofstream(list_) << playlist(playlist_size);
    // What a whole run writes, and how long it takes.
    const auto start = std::chrono::steady_clock::now();
    const Process whole(SORVO_IMPORT_BINARY, {"-o", *scratch_ / "whole", list_}, *scratch_ / "out", *scratch_ / "err");
    ASSERT_EQ(whole.status(), 0) << whole.err();
    duration_ = std::chrono::steady_clock::now() - start;
    whole_ = new Files(files_in(*scratch_ / "whole"));
    // Before each run, the folder holds a foreign file, and the first tunes
    // imported by an earlier run.
    std::ofstream(*scratch_ / "first.txt") << playlist(5);
    const Process first(SORVO_IMPORT_BINARY, {"-o", *scratch_ / "before", *scratch_ / "first.txt"}, *scratch_ / "out",
                    *scratch_ / "err");
    ASSERT_EQ(first.status(), 0);
    std::ofstream(*scratch_ / "before/notes.txt") << "mine\n";
    before_ = new Files(files_in(*scratch_ / "before"));
  }
  static void TearDownTestSuite() {
    delete whole_;
    delete before_;
    delete scratch_;
  }

  // A fresh folder holding what was there before, for one run.
  std::string fresh_folder() {
    const std::string folder = *scratch_ / ("run" + std::to_string(++runs_));
    copy_files(*before_, folder);
    return folder;
  }

  Process start(const std::string& folder, const std::vector<std::string>& more = {}) {
    std::vector<std::string> args = {"-o", folder, list_};
    args.insert(args.end(), more.begin(), more.end());
    return Process(SORVO_IMPORT_BINARY, args, folder + ".out", folder + ".err");
  }

  // A moment within a whole run, at random.
  std::chrono::microseconds moment() {
    const auto whole = std::chrono::duration_cast<std::chrono::microseconds>(duration_).count();
    return std::chrono::microseconds(std::uniform_int_distribution<long>(0, whole)(random_));
  }

  static Scratch* scratch_;
  static std::string list_;
  static std::chrono::steady_clock::duration duration_;
  static Files* whole_;
  static Files* before_;
  static int runs_;
  std::mt19937 random_{std::random_device{}()};
};

Scratch* StoppedImport::scratch_ = nullptr;
std::string StoppedImport::list_;
std::chrono::steady_clock::duration StoppedImport::duration_;
Files* StoppedImport::whole_ = nullptr;
Files* StoppedImport::before_ = nullptr;
int StoppedImport::runs_ = 0;

TEST_F(StoppedImport, BySignalsAtRandomMoments) {
  for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGINT, SIGTERM, SIGHUP}) {
    const std::string folder = fresh_folder();
    const Process run = start(folder);
    const auto at = moment();
    SCOPED_TRACE(strsignal(signal) + std::string(" after ") + std::to_string(at.count()) + " us");
    std::this_thread::sleep_for(at);
    run.signal(signal);
    const int status = run.status();
    expect_consistent(files_in(folder), *before_, *whole_);
    const std::string out = run.out();
    // Done before the signal came, or ended by it before it began.
    if (status == 0 || out.empty()) continue;
    EXPECT_EQ(status, 128 + signal);
    EXPECT_EQ(run.err(), "");
    // Every chart written has its report line.
    const std::string name = signal == SIGINT ? "SIGINT" : signal == SIGTERM ? "SIGTERM" : "SIGHUP";
    const auto reported = std::count(out.begin(), out.end(), '\n') - 1;
    EXPECT_EQ(last_line(out), "stopped by " + name + "; " + std::to_string(reported) +
                                  (reported == 1 ? " tune" : " tunes") + " written\n");
  }
}

TEST_F(StoppedImport, ByAClosedReportPipe) {
  const std::string folder = fresh_folder();
  const testing::CommandResult run =
      testing::run_command("/bin/bash", {"-c", "\"$0\" -o \"$1\" \"$2\" | head -1 >/dev/null; exit ${PIPESTATUS[0]}",
                                         SORVO_IMPORT_BINARY, folder, list_});
  EXPECT_EQ(run.status, 2);
  EXPECT_TRUE(run.err.starts_with("sorvo-import: stopped: cannot write standard output: Broken pipe; ")) << run.err;
  expect_consistent(files_in(folder), *before_, *whole_);
}

// A file size limit makes a write fail part-way, as a full disk does.
testing::CommandResult run_limited(int kilobytes, const std::string& folder, const std::string& list) {
  return testing::run_command("/bin/bash", {"-c", "trap '' XFSZ; ulimit -f \"$3\"; exec \"$0\" -o \"$1\" \"$2\"",
                                            SORVO_IMPORT_BINARY, folder, list, std::to_string(kilobytes)});
}

TEST_F(StoppedImport, ByAChartWrittenPartWay) {
  // Tune 8 makes a chart beyond the limit, the table of seven tunes fits.
  ASSERT_GT(whole_->at("tune-8.vrel").size(), 8u << 10);
  const std::string folder = fresh_folder();
  std::ofstream(*scratch_ / "eight.txt") << playlist(9);
  const testing::CommandResult run = run_limited(8, folder, *scratch_ / "eight.txt");
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(last_line(run.out), "stopped: cannot write " + folder + "/tune-8.vrel: File too large; 7 tunes written\n");
  const Files after = files_in(folder);
  expect_consistent(after, *before_, *whole_);
  EXPECT_EQ(listed_files(after.at("metadata.tsv")).size(), 7u);
}

TEST_F(StoppedImport, ByATableThatCannotBeWritten) {
  // Every chart fits, the table of them all does not: the charts it would
  // list go with it, and the folder is as it was.
  const std::string folder = fresh_folder();
  const testing::CommandResult run = run_limited(64, folder, list_);
  EXPECT_EQ(run.status, 2);
  EXPECT_TRUE(run.err.starts_with("sorvo-import: cannot write " + folder + "/metadata.tsv: File too large; removed the "))
      << run.err;
  EXPECT_EQ(files_in(folder), *before_);
}

TEST_F(StoppedImport, KilledAndThenRunAgain) {
  const std::string folder = fresh_folder();
  const Process killed = start(folder);
  // Killed while it writes charts, after a number of them chosen at random.
  const auto written = std::uniform_int_distribution<std::ptrdiff_t>(10, playlist_size / 2)(random_);
  SCOPED_TRACE("killed after " + std::to_string(written) + " charts");
  for (int waited = 0; waited < 60000 && charts_in(folder) < written; ++waited) {
    std::this_thread::sleep_for(std::chrono::microseconds(100));
  }
  killed.signal(SIGKILL);
  EXPECT_EQ(killed.status(), 128 + SIGKILL);
  expect_consistent(files_in(folder), *before_, *whole_, true);
  // What a kill in the middle of a write leaves.
  const std::string leftover = ".sorvo-" + std::to_string(killed.process()) + "-0badcafe.tmp";
  std::ofstream(folder + "/" + leftover) << "Name: Tune";
  const Process again = start(folder);
  EXPECT_EQ(again.status(), 0) << again.err();
  const std::string out = again.out();
  const std::string removed = "removed " + folder + "/" + leftover + ", left by a run that was killed\n";
  // Its report begins with the leftovers: the one made here, and any the kill left.
  EXPECT_NE(out.find(removed), std::string::npos);
  EXPECT_LT(out.find(removed), out.find(folder + "/tune-1.vrel: 2 bars\n"));
  Files whole_with_before = *whole_;
  whole_with_before.insert(before_->begin(), before_->end());
  whole_with_before["metadata.tsv"] = files_in(folder).at("metadata.tsv");
  EXPECT_EQ(files_in(folder), whole_with_before);
  expect_consistent(files_in(folder), *before_, *whole_);
}

// Whether the process sleeps in poll(), as the import does while it waits
// for its standard input.
bool waiting_in_poll(pid_t process) {
  std::ifstream call("/proc/" + std::to_string(process) + "/syscall");
  long number = -1;
  call >> number;
  return number == SYS_poll || number == SYS_ppoll;
}

TEST_F(StoppedImport, WhileWaitingForStandardInput) {
  const std::string folder = fresh_folder();
  int pipe_ends[2];
  ASSERT_EQ(pipe(pipe_ends), 0);
  const Process run(SORVO_IMPORT_BINARY, {"-o", folder, list_, "-"}, folder + ".out", folder + ".err", pipe_ends[0]);
  close(pipe_ends[0]);
  // The playlist is written, then the import waits for an input that never ends.
  for (int waited = 0; waited < 600 && charts_in(folder) < playlist_size; ++waited) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  // The last chart is in place a moment before the import turns to the
  // next input: the signal must find it waiting there.
  for (int waited = 0; waited < 600 && !waiting_in_poll(run.process()); ++waited) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  run.signal(SIGINT);
  EXPECT_EQ(run.status(), 128 + SIGINT);
  close(pipe_ends[1]);
  EXPECT_EQ(last_line(run.out()), "stopped by SIGINT; " + std::to_string(playlist_size) + " tunes written\n");
  EXPECT_EQ(run.err(), "sorvo-import: cannot read standard input: Interrupted system call\n");
  expect_consistent(files_in(folder), *before_, *whole_);
}

// The page and the table are replaced whole or not at all.
TEST_F(StoppedImport, PagesAndTablesAreOldOrWhole) {
  std::vector<std::string> charts;
  for (const auto& [name, content] : *whole_) {
    if (name.ends_with(".vrel") && charts.size() < 400) charts.push_back(*scratch_ / "whole/" + name);
  }
  struct Companion {
    std::string binary;
    std::string output;
    std::string ending;  // the last bytes of a whole output
  };
  for (const Companion& companion : {Companion{SORVO_EXPORT_BINARY, "table.tsv", "\n"},
                                     Companion{SORVO_VIEW_BINARY, "page.html", "</html>\n"}}) {
    for (int attempt = 0; attempt < 3; ++attempt) {
      const std::string folder = fresh_folder();
      const std::string output = folder + "/" + companion.output;
      std::ofstream(output) << "old\n";
      std::vector<std::string> args = {"-o", output};
      args.insert(args.end(), charts.begin(), charts.end());
      const Process run(companion.binary, args, folder + ".out", folder + ".err");
      const auto at = moment() / 4;
      SCOPED_TRACE(companion.output + " after " + std::to_string(at.count()) + " us");
      std::this_thread::sleep_for(at);
      run.signal(SIGTERM);
      const int status = run.status();
      const std::string written = testing::read_file(output);
      if (status == 0) {
        EXPECT_TRUE(written.ends_with(companion.ending));
        EXPECT_GT(written.size(), 1000u);
      } else {
        EXPECT_EQ(status, 128 + SIGTERM);
        EXPECT_EQ(written, "old\n");
        if (run.err().empty()) continue;  // ended by the signal before it began
        EXPECT_EQ(last_line(run.err()), companion.binary.substr(companion.binary.rfind('/') + 1) + ": stopped by SIGTERM; " +
                                            output + " left as it was\n");
      }
      for (const auto& [name, content] : files_in(folder)) EXPECT_FALSE(name.starts_with(".sorvo-")) << name;
    }
  }
}

}  // namespace
}  // namespace sorvo::import
