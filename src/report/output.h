// Where a companion command writes what it makes: standard output or a file.
// A failed write does not stop the command: it goes on with its work and
// reports the first failure once, when the output is closed.
#pragma once

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

namespace sorvo::report {

class Output {
 public:
  // Standard output.
  Output();
  // The file at path, created or emptied; when it cannot be opened, failure()
  // says so at once and nothing is written.
  explicit Output(const std::string& path);
  Output(const Output&) = delete;
  Output& operator=(const Output&) = delete;
  ~Output();

  void write(std::string_view text);

  // "cannot write NAME: cause" for the first open or write that failed so
  // far, or none.
  std::optional<std::string> failure() const;

  // Flushes standard output or closes the file; the first failure, or none
  // when everything went through.
  std::optional<std::string> close();

 private:
  std::FILE* stream_;
  std::string name_;  // "standard output" or the file's path
  int error_ = 0;     // the error number of the first failure
};

}  // namespace sorvo::report
