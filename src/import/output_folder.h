// Files written into one folder so that nothing is lost or overwritten by
// mistake. Each file is written into a temporary file created afresh in the
// folder and then renamed into place, so that its name holds either the old
// content or the whole new one, even when the run is killed halfway; a
// symbolic link standing under the name is replaced, never followed, so
// nothing outside the folder is touched.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace sorvo::import {

class OutputFolder {
 public:
  // Opens the folder, which must exist. Failures here and below throw
  // std::system_error with the reason and the path concerned.
  explicit OutputFolder(const std::filesystem::path& folder);
  ~OutputFolder();
  OutputFolder(const OutputFolder&) = delete;
  OutputFolder& operator=(const OutputFolder&) = delete;

  // The path of a file in the folder, as reports show it.
  std::filesystem::path path_of(const std::string& name) const;

  // Writes content as the file name, replacing whatever the name held.
  void replace(const std::string& name, std::string_view content) const;

  // Writes content as the file name unless the name holds something else
  // (another content, a link, a folder), which is left as it is. True when
  // the name now holds content: written, or there already.
  bool write_new(const std::string& name, std::string_view content) const;

  // The content of the regular file name; nothing when the name holds no
  // file or a symbolic link.
  std::optional<std::string> read(const std::string& name) const;

 private:
  enum class Holding { nothing, content, other };
  Holding holding(const std::string& name, std::string_view content) const;
  // Creates a temporary file holding content and returns its name.
  std::string temporary_with(std::string_view content) const;
  [[noreturn]] void fail(int error, const std::string& name) const;

  std::filesystem::path folder_;
  int descriptor_;
};

}  // namespace sorvo::import
