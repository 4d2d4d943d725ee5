// Runs a built command as a whole process, with given standard input, and
// captures what it prints: the way the tests check a program byte for byte.
#pragma once

#include <string>
#include <vector>

namespace sorvo::testing {

struct CommandResult {
  std::string out;  // standard output, byte for byte
  std::string err;  // standard error, byte for byte
  int status;       // exit status, or 128 + signal number
};

// Runs program with the given arguments (not including the program name),
// reading input on standard input, in the given working directory (the
// current one when empty). With an output descriptor, standard output goes
// there instead of being captured.
CommandResult run_command(const std::string& program, const std::vector<std::string>& args,
                          const std::string& input = "", const std::string& cwd = "", int output_fd = -1);

// The same for the sorvo binary, with nothing on standard input.
CommandResult run_sorvo(const std::vector<std::string>& args, const std::string& cwd = "", int output_fd = -1);

// A fresh temporary directory, removed when the object goes away.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& path() const { return path_; }
  // Writes the bytes to a file in the directory and returns its path.
  std::string write(const std::string& name, const std::string& bytes) const;
  // The whole content of a file in the directory.
  std::string read(const std::string& name) const;

 private:
  std::string path_;
};

// The whole content of a file.
std::string read_file(const std::string& path);

}  // namespace sorvo::testing
