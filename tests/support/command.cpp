/*
 * Runs a program as a child process through `posix_spawn`, with its standard input, output and
 * error redirected to files in a fresh temporary directory. It waits for the child to end and
 * reads the captured files back. `TempDir` makes that directory and removes it, with everything in
 * it, when it goes out of scope. `run_sorvo` is `run_command` on the `SORVO_BINARY` path with
 * empty input.
 */
#include "support/command.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

// `posix_spawn` takes the environment explicitly; passing `environ` gives the child the test's own
// environment.
extern char** environ;

namespace sorvo::testing {

std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

TempDir::TempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "sorvo-test-XXXXXX").string();
  // `mkdtemp` replaces the trailing XXXXXX in place, so the pattern must sit in a writable buffer;
  // on failure nothing is created and construction throws.
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

TempDir::~TempDir() {
  std::error_code ignored;
  // The `error_code` overload keeps the destructor from throwing when removal fails.
  std::filesystem::remove_all(path_, ignored);
}

std::string TempDir::write(const std::string& name, const std::string& bytes) const {
  const std::string file = path_ + "/" + name;
  // The temporary stream is flushed and closed at the end of the statement, so the file is
  // complete before its path is returned.
  std::ofstream(file, std::ios::binary) << bytes;
  return file;
}

std::string TempDir::read(const std::string& name) const { return read_file(path_ + "/" + name); }

CommandResult run_command(const std::string& program, const std::vector<std::string>& args, const std::string& input,
                          const std::string& cwd, int output_fd) {
  // The capture directory lives until the function returns, after the out and err files have been
  // read.
  TempDir capture;
  const std::string in_path = capture.write("in", input);
  const std::string out_path = capture.path() + "/out";
  const std::string err_path = capture.path() + "/err";

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // Standard input comes from a file, so the parent writes nothing while it waits.
  posix_spawn_file_actions_addopen(&actions, 0, in_path.c_str(), O_RDONLY, 0);
  if (output_fd >= 0) {
    // Standard output goes to the caller's descriptor, and the result's `out` is then "".
    posix_spawn_file_actions_adddup2(&actions, output_fd, 1);
  } else {
    posix_spawn_file_actions_addopen(&actions, 1, out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  }
  posix_spawn_file_actions_addopen(&actions, 2, err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  if (!cwd.empty()) posix_spawn_file_actions_addchdir_np(&actions, cwd.c_str());

  std::vector<std::string> argv_strings{program};
  argv_strings.insert(argv_strings.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& a : argv_strings) argv.push_back(a.data());
  argv.push_back(nullptr);

  pid_t pid;
  // `posix_spawn` does not search PATH, so `program` must be a path to the file.
  const int rc = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
  // The file actions are destroyed before the check, so they are released whether or not the spawn
  // worked.
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) throw std::runtime_error("cannot start " + program);

  int wstatus = 0;
  waitpid(pid, &wstatus, 0);
  // A normal exit gives its code; a child killed by signal 9 gives 128+9=137.
  const int status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : 128 + WTERMSIG(wstatus);
  return CommandResult{output_fd >= 0 ? "" : read_file(out_path), read_file(err_path), status};
}

CommandResult run_sorvo(const std::vector<std::string>& args, const std::string& cwd, int output_fd) {
  return run_command(SORVO_BINARY, args, "", cwd, output_fd);
}

}  // namespace sorvo::testing
