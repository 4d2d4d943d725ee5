// Where a companion command writes what it makes: standard output or a file.
// A file is replaced whole or not at all: what is written goes into a
// temporary file beside it, which takes the file's name when the output is
// closed without a failure, and is removed otherwise. A failed write does not
// stop the command: it goes on with its work and reports the first failure
// once, when the output is closed.
#pragma once

#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "report/output_folder.h"

namespace sorvo::report {

class Output {
 public:
  // Standard output.
  Output();
  // The file at path, replaced when the output is closed (or, for a path
  // that names no regular file, such as a device, written as it is); when
  // it cannot be begun, failure() says so at once and nothing is written.
  explicit Output(const std::string& path);
  Output(const Output&) = delete;
  Output& operator=(const Output&) = delete;
  ~Output();

  void write(std::string_view text);

  // "cannot write NAME: cause" for the first failure so far, or none.
  std::optional<std::string> failure() const;

  // Flushes standard output, or puts the file in place; the first failure,
  // or none when everything went through.
  std::optional<std::string> close();

  // Temporary files that earlier, killed runs left beside the file, removed
  // on opening it: what to tell of them.
  const std::vector<std::string>& leftovers() const { return leftovers_; }

 private:
  void flush_pending();

  std::FILE* stream_ = nullptr;  // standard output, or a file written as it is
  std::unique_ptr<OutputFolder> folder_;
  std::optional<OutputFolder::Draft> draft_;
  std::string target_;   // the file's name in its folder
  std::string pending_;  // written, not yet in the draft
  std::string name_;     // "standard output" or the file's path
  std::vector<std::string> leftovers_;
  int error_ = 0;  // the error number of the first failure
};

}  // namespace sorvo::report
