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
//
// Syncing costs the disk's time, milliseconds a file: many files are
// written in a Batch instead, whose files are all synced by one call before
// any of them is renamed into place.
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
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

  class Batch;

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
    friend class Batch;
    Draft(const OutputFolder& folder, std::string name, int descriptor);
    // Syncs, unless that is done, and closes the file; a failure removes it.
    void finish();
    void fail(int error);
    // Throws the failure a batch kept for later, named as the file name.
    void throw_kept(const std::string& name) const;

    const OutputFolder* folder_;
    std::string name_;  // empty once placed or removed
    int descriptor_;
    bool synced_ = false;
    int kept_error_ = 0;  // of a draft that could not be made or written
  };

  // Drafts written one after the other and put in place together, at the
  // end of the batch: when it holds 256 drafts, when half a second has gone
  // by since its first, or when asked. Then one sync of the file system
  // makes all their content last (or, where that fails, a sync of each), and
  // each draft is handed, in the order written, to be put in place; then the
  // folder is synced. A name thus never holds a file whose content has yet
  // to reach the disk, for one sync a batch instead of one a file. A run
  // that stops ends its batch like any other end, so its drafts are put in
  // place; a batch that goes away unended removes them.
  class Batch {
   public:
    // Puts a draft made by draft_of() in place, by Draft::replace or
    // OutputFolder::place_new. Returns false to end the batch there: the drafts after
    // it are removed.
    using Place = std::function<bool(Draft&)>;

    explicit Batch(const OutputFolder& folder) : folder_(folder) {}

    // Writes content into a new draft, by draft_of(), to be handed to place
    // when the batch ends; ends it when full, or at once when the draft
    // failed.
    void add(std::string_view content, Place place);
    // Ends the batch now; nothing happens when it is empty.
    void end();

   private:
    struct Entry {
      Draft draft;
      Place place;
    };
    const OutputFolder& folder_;
    std::vector<Entry> entries_;
    std::chrono::steady_clock::time_point started_;
  };

  // The path of a file in the folder, as reports show it.
  std::filesystem::path path_of(const std::string& name) const;

  // A new, empty temporary file.
  Draft draft() const;
  // A new temporary file holding content; one that cannot be made or
  // written keeps its failure, which it throws when put in place, named as
  // the file it was to become.
  Draft draft_of(std::string_view content) const;

  // Writes content as the file name, replacing whatever the name held, and
  // syncs the folder.
  void replace(const std::string& name, std::string_view content) const;

  // Puts the draft of content in place as the file name unless the name
  // holds something else (another content, a link, a folder), which is left
  // as it is, and so is the draft. The folder is synced later, by sync().
  enum class NewFile { written, there_already, name_taken };
  NewFile place_new(Draft& file, const std::string& name, std::string_view content) const;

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
  [[noreturn]] void fail(int error, const std::string& name) const;

  std::filesystem::path folder_;
  int descriptor_;
};

// What a command says of a temporary file it removed:
// "removed DIR/.sorvo-4242-0badcafe.tmp, left by a run that was killed".
std::string leftover_note(const std::filesystem::path& path);

}  // namespace sorvo::report
