// Files written into one folder so that nothing is lost or overwritten by
// mistake. Each file is written into a temporary file created afresh in the
// folder, synced to the disk and then renamed into place, so that its name
// holds either the old content or the whole new one, even when the run is
// killed halfway or the machine stops; syncing the folder then makes the
// renames last. A symbolic link standing under the name is replaced, never
// followed, so nothing outside the folder is touched.
//
// A temporary file is named after the process writing it,
// ".sorvo-PID-XXXXXXXX.tmp", so that one left behind by a killed run can be
// told from one still being written.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sorvo::report {

class OutputFolder {
 public:
  // Opens the folder, which must exist. Failures here and below throw
  // std::system_error with the reason and the path concerned.
  explicit OutputFolder(const std::filesystem::path& folder);
  ~OutputFolder();
  OutputFolder(const OutputFolder&) = delete;
  OutputFolder& operator=(const OutputFolder&) = delete;

  // A file being written under a temporary name; removed unless it is put
  // in place. The folder must outlive it.
  class Draft {
   public:
    Draft(Draft&& other) noexcept;
    Draft& operator=(Draft&&) = delete;
    ~Draft();

    void write(std::string_view content);
    // Syncs the file and renames it over name.
    void replace(const std::string& name);
    // The same unless the name exists: false then, and the draft stays.
    bool place_new(const std::string& name);

   private:
    friend class OutputFolder;
    Draft(const OutputFolder& folder, std::string name, int descriptor);
    // Syncs and closes the file; a failure removes it.
    void finish();
    void fail(int error);

    const OutputFolder* folder_;
    std::string name_;  // empty once placed or removed
    int descriptor_;
  };

  // The path of a file in the folder, as reports show it.
  std::filesystem::path path_of(const std::string& name) const;

  // A new, empty temporary file.
  Draft draft() const;

  // Writes content as the file name, replacing whatever the name held, and
  // syncs the folder now, or later, by sync(), for many files at once: one
  // sync of the folder makes every rename before it last.
  enum class FolderSync { now, later };
  void replace(const std::string& name, std::string_view content, FolderSync when = FolderSync::now) const;

  // Writes content as the file name unless the name holds something else
  // (another content, a link, a folder), which is left as it is. The folder
  // is synced later, by sync().
  enum class NewFile { written, there_already, name_taken };
  NewFile write_new(const std::string& name, std::string_view content) const;

  // The content of the regular file name; nothing when the name holds no
  // file or a symbolic link.
  std::optional<std::string> read(const std::string& name) const;

  // Makes the renames so far last.
  void sync() const;

  // Removes the temporary files that processes no longer running left in
  // the folder, and returns their names.
  std::vector<std::string> remove_leftovers() const;

 private:
  enum class Holding { nothing, content, other };
  Holding holding(const std::string& name, std::string_view content) const;
  // Writes content into the draft of the file name; a failure names it.
  void write_as(Draft& file, const std::string& name, std::string_view content) const;
  [[noreturn]] void fail(int error, const std::string& name) const;

  std::filesystem::path folder_;
  int descriptor_;
};

// What a command says of a temporary file it removed:
// "removed DIR/.sorvo-4242-0badcafe.tmp, left by a run that was killed".
std::string leftover_note(const std::filesystem::path& path);

}  // namespace sorvo::report
