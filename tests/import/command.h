// Runs a built command as a whole process, with given standard input, and
// captures what it prints.
#pragma once

#include <string>
#include <vector>

namespace sorvo::import::testing {

struct CommandResult {
  std::string out;  // standard output, byte for byte
  std::string err;  // standard error, byte for byte
  int status;       // exit status, or 128 + signal number
};

CommandResult run_command(const std::string& program, const std::vector<std::string>& args,
                          const std::string& input = "", const std::string& cwd = "");

// A fresh temporary directory, removed when the object goes away.
class ScratchDir {
 public:
  ScratchDir();
  ~ScratchDir();
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;
  const std::string& path() const { return path_; }
  std::string write(const std::string& name, const std::string& bytes) const;
  std::string read(const std::string& name) const;

 private:
  std::string path_;
};

}  // namespace sorvo::import::testing
