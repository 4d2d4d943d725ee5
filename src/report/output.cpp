/*
 * Output writes either straight to a FILE stream (standard output, or a path that is no regular
 * file) or into an OutputFolder draft that replaces the target on close. Text for a draft is
 * gathered in pending_ and handed over at 64 KiB or on close. The first failure's errno stays in
 * error_. After it, writes to the draft stop and close skips the replace, so dropping the draft
 * removes its temporary file.
 */
#include "report/output.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace sorvo::report {

namespace {

constexpr std::size_t pending_limit = 1 << 16;

// Whether the path names something other than a regular file, which cannot
// be replaced: a device (/dev/null), a pipe.
bool names_no_regular_file(const std::string& path) {
  struct stat status {};
  // A path that does not exist yet, or cannot be looked at, counts as regular and goes the draft
  // way.
  return ::stat(path.c_str(), &status) == 0 && !S_ISREG(status.st_mode);
}

}  // namespace

Output::Output() : stream_(stdout), name_("standard output") {}

Output::Output(const std::string& path) : name_(path) {
  if (names_no_regular_file(path)) {
    stream_ = std::fopen(path.c_str(), "wb");
    // stream_ stays null, so every write is dropped and failure() reports errno at once.
    if (stream_ == nullptr) error_ = errno;
    return;
  }
  try {
    // A link to a file is kept: the file it leads to is replaced.
    std::error_code missing;
    std::filesystem::path file = std::filesystem::canonical(path, missing);
    // canonical fails for a file not yet there. The path is then used as given, and its parent is
    // taken as written.
    if (missing) file = path;
    folder_ = std::make_unique<OutputFolder>(file.parent_path());
    target_ = file.filename().string();
    for (const std::string& name : folder_->remove_leftovers()) leftovers_.push_back(leftover_note(folder_->path_of(name)));
    draft_.emplace(folder_->draft());
  } catch (const std::system_error& error) {
    // Any system_error from opening the folder, removing leftovers or making the draft leaves
    // draft_ empty, so later writes go nowhere.
    error_ = error.code().value();
  }
}

Output::~Output() {
  // Standard output is never closed here. A file stream still open is closed without any report.
  if (stream_ != nullptr && stream_ != stdout) std::fclose(stream_);
}

void Output::flush_pending() {
  if (draft_ && error_ == 0) {
    try {
      draft_->write(pending_);
    } catch (const std::system_error& error) {
      error_ = error.code().value();
      // Dropping the draft removes its temporary file. Later writes then take the stream branch,
      // where a null stream_ drops them.
      draft_.reset();
    }
  }
  pending_.clear();
}

void Output::write(std::string_view text) {
  if (draft_) {
    pending_ += text;
    if (pending_.size() >= pending_limit) flush_pending();
    return;
  }
  if (stream_ == nullptr) return;
  // Only the first failure's errno is kept.
  if (std::fwrite(text.data(), 1, text.size(), stream_) != text.size() && error_ == 0) error_ = errno;
}

std::optional<std::string> Output::failure() const {
  if (error_ == 0) return std::nullopt;
  return "cannot write " + name_ + ": " + std::strerror(error_);
}

std::optional<std::string> Output::close() {
  if (draft_) {
    flush_pending();
    try {
      if (error_ == 0) {
        draft_->replace(target_);
        // The folder is synced after the rename so that the new name itself reaches the disk.
        folder_->sync();
      }
    } catch (const std::system_error& error) {
      error_ = error.code().value();
    }
    draft_.reset();
  }
  if (stream_ != nullptr) {
    // Standard output is flushed, not closed, so the process can still write to it.
    const bool closed = stream_ == stdout ? std::fflush(stream_) == 0 : std::fclose(stream_) == 0;
    if (!closed && error_ == 0) error_ = errno;
    stream_ = nullptr;
  }
  return failure();
}

}  // namespace sorvo::report
