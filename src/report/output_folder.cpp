/*
 * OutputFolder holds an open descriptor on one folder and makes every file change through it.
 * draft creates a uniquely named temporary file and Draft::write fills it. replace or place_new
 * then syncs, closes and renames it onto its final name, and a Draft destroyed before that removes
 * its temporary. Batch gathers drafts and, at end, syncs the file system once before placing each,
 * so that many small files cost one syncfs. remove_leftovers deletes temporaries, known by the
 * name pattern draft gives, whose writing process no longer runs.
 */
#include "report/output_folder.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <random>
#include <system_error>

namespace sorvo::report {

namespace {

// Closes a descriptor when it goes out of scope.
class Descriptor {
 public:
  // -1 stands for no descriptor.
  explicit Descriptor(int descriptor) : descriptor_(descriptor) {}
  ~Descriptor() {
    if (descriptor_ >= 0) ::close(descriptor_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return descriptor_; }
  // Hands the descriptor to the caller, so that the destructor no longer closes it.
  int release() {
    const int descriptor = descriptor_;
    descriptor_ = -1;
    return descriptor;
  }

 private:
  int descriptor_;
};

bool write_all(int descriptor, std::string_view content) {
  while (!content.empty()) {
    const ssize_t written = ::write(descriptor, content.data(), content.size());
    if (written < 0 && errno == EINTR) continue;
    if (written < 0) return false;
    // A write of zero bytes for a non-empty request is reported as a full disk, so the loop cannot
    // spin forever.
    if (written == 0) {
      errno = ENOSPC;
      return false;
    }
    content.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

// Moves the temporary file to name unless name exists: atomically, by a
// rename that refuses to replace or, on a file system without one, by a hard
// link. Returns errno's value on failure, EEXIST when name exists.
int move_unless_taken(int folder, const std::string& temporary, const std::string& name) {
  if (::renameat2(folder, temporary.c_str(), folder, name.c_str(), RENAME_NOREPLACE) == 0) return 0;
  // EINVAL or ENOSYS mean the refusing rename is not supported. Any other error, EEXIST included,
  // is returned as it is.
  if (errno != EINVAL && errno != ENOSYS) return errno;
  // linkat itself fails with EEXIST when name exists, so the look and the move stay one step.
  if (::linkat(folder, temporary.c_str(), folder, name.c_str(), 0) != 0) return errno;
  ::unlinkat(folder, temporary.c_str(), 0);
  return 0;
}

// Used both for tries at a free temporary name and for looks at a final name in place_new.
constexpr int temporary_attempts = 100;
// A batch ends at 256 drafts, or once 500 ms have passed since its first draft, checked as each
// draft is added.
constexpr std::size_t batch_size = 256;
constexpr std::chrono::milliseconds batch_time(500);
constexpr std::string_view temporary_prefix = ".sorvo-";
constexpr std::string_view temporary_suffix = ".tmp";

// The process that wrote a temporary file of ours, from its name; nothing
// for any other name.
std::optional<pid_t> writer_of(std::string_view name) {
  if (!name.starts_with(temporary_prefix) || !name.ends_with(temporary_suffix)) return std::nullopt;
  name.remove_prefix(temporary_prefix.size());
  name.remove_suffix(temporary_suffix.size());
  pid_t process = 0;
  const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), process);
  const std::string_view rest(end, name.data() + name.size() - end);
  // After the process number must come '-' and eight lowercase hex digits, as draft writes them
  // with %08x. ".sorvo-1234-0a1b2c3d.tmp" gives 1234.
  if (error != std::errc() || process <= 0 || rest.size() != 9 || rest[0] != '-') return std::nullopt;
  if (rest.find_first_not_of("0123456789abcdef", 1) != std::string_view::npos) return std::nullopt;
  return process;
}

// Whether a process runs: one that is ours to signal or another user's.
bool runs(pid_t process) { return ::kill(process, 0) == 0 || errno == EPERM; }

}  // namespace

// An empty folder, as parent_path gives for a bare file name, means the working directory.
OutputFolder::OutputFolder(const std::filesystem::path& folder)
    : folder_(folder), descriptor_(::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
  if (descriptor_ < 0) throw std::system_error(errno, std::generic_category(), folder.string());
}

OutputFolder::~OutputFolder() { ::close(descriptor_); }

std::filesystem::path OutputFolder::path_of(const std::string& name) const { return folder_ / name; }

void OutputFolder::fail(int error, const std::string& name) const {
  throw std::system_error(error, std::generic_category(), path_of(name).string());
}

void OutputFolder::sync() const {
  // EINVAL means the file system cannot sync a folder, which is not taken as a failure.
  if (::fsync(descriptor_) != 0 && errno != EINVAL) fail(errno, ".");
}

OutputFolder::Draft OutputFolder::draft() const {
  std::random_device random;
  for (int attempt = 0; attempt < temporary_attempts; ++attempt) {
    char name[48];
    std::snprintf(name, sizeof name, ".sorvo-%ld-%08x.tmp", static_cast<long>(::getpid()),
                  static_cast<unsigned>(random()));
    // With O_EXCL the open fails on any existing name, links included, so a draft is always a file
    // created here. A taken name is tried again with a new random number.
    Descriptor file(::openat(descriptor_, name, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
    if (file.get() < 0 && errno == EEXIST) continue;
    if (file.get() < 0) fail(errno, name);
    return Draft(*this, name, file.release());
  }
  // After 100 taken names the call fails with EEXIST, named by the pattern.
  fail(EEXIST, ".sorvo-*.tmp");
}

OutputFolder::Draft OutputFolder::draft_of(std::string_view content) const {
  try {
    Draft file = draft();
    file.write(content);
    return file;
  } catch (const std::system_error& error) {
    // A failed draft is returned, not thrown: it has no name and no descriptor and keeps the
    // error. Batch can hold it, and throw_kept raises the error when the draft is placed.
    Draft failed(*this, "", -1);
    failed.kept_error_ = error.code().value();
    return failed;
  }
}

OutputFolder::Draft::Draft(const OutputFolder& folder, std::string name, int descriptor)
    : folder_(&folder), name_(std::move(name)), descriptor_(descriptor) {}

OutputFolder::Draft::Draft(Draft&& other) noexcept
    : folder_(other.folder_),
      name_(std::move(other.name_)),
      descriptor_(other.descriptor_),
      synced_(other.synced_),
      kept_error_(other.kept_error_) {
  // The moved-from draft keeps no name and no descriptor, so its destructor neither closes nor
  // removes anything.
  other.name_.clear();
  other.descriptor_ = -1;
}

OutputFolder::Draft::~Draft() {
  if (descriptor_ >= 0) ::close(descriptor_);
  // A draft never put in place removes its temporary file.
  if (!name_.empty()) ::unlinkat(folder_->descriptor_, name_.c_str(), 0);
}

void OutputFolder::Draft::fail(int error) {
  // The name is copied because name_ is cleared before the message is built from it.
  const std::string name = name_;
  if (descriptor_ >= 0) ::close(descriptor_);
  descriptor_ = -1;
  ::unlinkat(folder_->descriptor_, name_.c_str(), 0);
  name_.clear();
  folder_->fail(error, name);
}

void OutputFolder::Draft::write(std::string_view content) {
  if (!write_all(descriptor_, content)) fail(errno);
}

void OutputFolder::Draft::throw_kept(const std::string& name) const {
  if (kept_error_ != 0) folder_->fail(kept_error_, name);
}

void OutputFolder::Draft::finish() {
  if (descriptor_ < 0) return;
  // Synced before the rename, so that the name never holds a file whose
  // content has yet to reach the disk.
  const bool synced = synced_ || ::fsync(descriptor_) == 0;
  const int error = errno;
  const bool closed = ::close(descriptor_) == 0;
  descriptor_ = -1;
  if (!synced || !closed) fail(synced ? errno : error);
}

void OutputFolder::Draft::replace(const std::string& name) {
  throw_kept(name);
  finish();
  // renameat replaces any file already at name in one step.
  if (::renameat(folder_->descriptor_, name_.c_str(), folder_->descriptor_, name.c_str()) != 0) {
    const int error = errno;
    ::unlinkat(folder_->descriptor_, name_.c_str(), 0);
    // name_ is cleared before throwing, so the destructor does not try the unlink again.
    name_.clear();
    folder_->fail(error, name);
  }
  // Placed: with no name left, the destructor leaves the file alone.
  name_.clear();
}

bool OutputFolder::Draft::place_new(const std::string& name) {
  throw_kept(name);
  finish();
  const int error = move_unless_taken(folder_->descriptor_, name_, name);
  // EEXIST is not thrown here. The temporary keeps its name so the caller can look again and
  // retry.
  if (error == EEXIST) return false;
  if (error != 0) {
    ::unlinkat(folder_->descriptor_, name_.c_str(), 0);
    name_.clear();
    folder_->fail(error, name);
  }
  name_.clear();
  return true;
}

void OutputFolder::replace(const std::string& name, std::string_view content) const {
  Draft file = draft();
  try {
    file.write(content);
  } catch (const std::system_error& error) {
    // Named as the file it was to become.
    fail(error.code().value(), name);
  }
  file.replace(name);
  sync();
}

OutputFolder::Holding OutputFolder::holding(const std::string& name, std::string_view content) const {
  struct stat status {};
  // With AT_SYMLINK_NOFOLLOW a link at name is looked at itself, so it counts as other content.
  if (::fstatat(descriptor_, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0) {
    if (errno == ENOENT) return Holding::nothing;
    fail(errno, name);
  }
  // The size is compared first, so a file of another length is never read.
  if (!S_ISREG(status.st_mode) || static_cast<std::size_t>(status.st_size) != content.size()) return Holding::other;
  return read(name) == content ? Holding::content : Holding::other;
}

OutputFolder::NewFile OutputFolder::place_new(Draft& file, const std::string& name, std::string_view content) const {
  // Another process may create the name between the look and the move: then
  // look again.
  for (int attempt = 0; attempt < temporary_attempts; ++attempt) {
    const Holding held = holding(name, content);
    if (held == Holding::content) return NewFile::there_already;
    if (held == Holding::other) return NewFile::name_taken;
    // false means the name appeared since the look. The loop then looks again, up to 100 times,
    // after which the name counts as taken.
    if (file.place_new(name)) return NewFile::written;
  }
  return NewFile::name_taken;
}

void OutputFolder::Batch::add(std::string_view content, Place place) {
  const auto now = std::chrono::steady_clock::now();
  // The batch's clock starts with its first entry.
  if (entries_.empty()) started_ = now;
  Draft file = folder_.draft_of(content);
  const bool failed = file.kept_error_ != 0;
  entries_.push_back(Entry{std::move(file), std::move(place)});
  // A failed draft ends the batch at once rather than waiting for more entries.
  if (failed || entries_.size() >= batch_size || now - started_ >= batch_time) end();
}

void OutputFolder::Batch::end() {
  // entries_ is emptied before any placing, so the batch starts afresh even if a place call
  // throws.
  std::vector<Entry> entries = std::move(entries_);
  entries_.clear();
  if (entries.empty()) return;
  // One sync of the whole file system instead of one a file; where it fails,
  // each draft syncs itself when put in place, and a failure is its own.
  if (::syncfs(folder_.descriptor_) == 0) {
    // Drafts marked synced skip their own fsync in finish.
    for (Entry& entry : entries) entry.draft.synced_ = true;
  }
  for (Entry& entry : entries) {
    // A place call returning false stops the batch. The drafts left unplaced are destroyed with
    // entries, which removes their temporary files.
    if (!entry.place(entry.draft)) break;
  }
  // Bounds what a crash takes; a failure shows again when the folder is
  // synced by sync(), after the last batch.
  ::fsync(folder_.descriptor_);
}

std::optional<std::string> OutputFolder::read(const std::string& name) const {
  // O_NONBLOCK keeps the open of a FIFO from waiting for a writer. O_NOFOLLOW makes a link fail
  // with ELOOP, which, like a missing file, gives no content.
  Descriptor file(::openat(descriptor_, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  if (file.get() < 0) {
    if (errno == ENOENT || errno == ELOOP) return std::nullopt;
    fail(errno, name);
  }
  struct stat status {};
  if (::fstat(file.get(), &status) != 0) fail(errno, name);
  if (!S_ISREG(status.st_mode)) return std::nullopt;
  std::string content;
  char buffer[65536];
  for (;;) {
    const ssize_t got = ::read(file.get(), buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) fail(errno, name);
    if (got == 0) return content;
    content.append(buffer, static_cast<std::size_t>(got));
  }
}

std::vector<std::string> OutputFolder::remove_leftovers() const {
  std::vector<std::string> removed;
  std::error_code error;
  // A folder that cannot be listed gives no entries, and the error is not reported.
  for (const auto& entry : std::filesystem::directory_iterator(folder_.empty() ? "." : folder_, error)) {
    const std::string name = entry.path().filename().string();
    const std::optional<pid_t> writer = writer_of(name);
    // The running process's own drafts carry its live process number and are skipped.
    if (!writer || runs(*writer)) continue;
    if (::unlinkat(descriptor_, name.c_str(), 0) == 0) removed.push_back(name);
  }
  // Sorted, so the notes come out in the same order however the folder lists its entries.
  std::ranges::sort(removed);
  return removed;
}

std::string leftover_note(const std::filesystem::path& path) {
  return "removed " + path.string() + ", left by a run that was killed";
}

}  // namespace sorvo::report
