/*
 * Writes and reads files in one folder through a directory descriptor opened once, resolving every
 * name against it with the *at calls. New content always goes first into a freshly created
 * temporary file with a random name. replace then renames it over the name, while write_new moves
 * it only where the name is free. On failure the temporary is unlinked, and fail throws with the
 * file's path. Neither read nor holding follows a symbolic link.
 */
#include "import/output_folder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <random>
#include <system_error>

namespace sorvo::import {

namespace {

// Closes a descriptor when it goes out of scope.
class Descriptor {
 public:
  explicit Descriptor(int descriptor) : descriptor_(descriptor) {}
  ~Descriptor() {
    if (descriptor_ >= 0) ::close(descriptor_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return descriptor_; }
  // Closes now, reporting whether everything written reached the file.
  bool close() {
    // The member is cleared before the close, so the destructor never closes the descriptor a
    // second time.
    const int descriptor = descriptor_;
    descriptor_ = -1;
    return ::close(descriptor) == 0;
  }

 private:
  int descriptor_;
};

bool write_all(int descriptor, std::string_view content) {
  while (!content.empty()) {
    const ssize_t written = ::write(descriptor, content.data(), content.size());
    if (written < 0 && errno == EINTR) continue;
    // A write of zero bytes counts as a failure, which keeps the loop from spinning.
    if (written <= 0) return false;
    content.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

// Moves the temporary file to name unless name exists: atomically, by a
// rename that refuses to replace or, on a file system without one, by a hard
// link. Returns errno's value on failure, EEXIST when name exists.
int move_unless_taken(int folder, const std::string& temporary, const std::string& name) {
  if (::renameat2(folder, temporary.c_str(), folder, name.c_str(), RENAME_NOREPLACE) == 0) return 0;
  // EINVAL or ENOSYS means the rename flag is not supported; every other error is returned as it
  // is.
  if (errno != EINVAL && errno != ENOSYS) return errno;
  if (::linkat(folder, temporary.c_str(), folder, name.c_str(), 0) != 0) return errno;
  ::unlinkat(folder, temporary.c_str(), 0);
  return 0;
}

constexpr int temporary_attempts = 100;

}  // namespace

OutputFolder::OutputFolder(const std::filesystem::path& folder)
    : folder_(folder), descriptor_(::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
  if (descriptor_ < 0) throw std::system_error(errno, std::generic_category(), folder.string());
}

OutputFolder::~OutputFolder() { ::close(descriptor_); }

std::filesystem::path OutputFolder::path_of(const std::string& name) const { return folder_ / name; }

void OutputFolder::fail(int error, const std::string& name) const {
  throw std::system_error(error, std::generic_category(), path_of(name).string());
}

std::string OutputFolder::temporary_with(std::string_view content) const {
  std::random_device random;
  for (int attempt = 0; attempt < temporary_attempts; ++attempt) {
    char name[32];
    // Eight hex digits of a random number; a clash with an existing file only costs another
    // attempt.
    std::snprintf(name, sizeof name, ".sorvo-%08x.tmp", static_cast<unsigned>(random()));
    Descriptor file(::openat(descriptor_, name, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
    if (file.get() < 0 && errno == EEXIST) continue;
    if (file.get() < 0) fail(errno, name);
    if (!write_all(file.get(), content) || !file.close()) {
      // errno is saved first because the unlink below may overwrite it. A failing close also
      // reports errors that surface only at close.
      const int error = errno;
      ::unlinkat(descriptor_, name, 0);
      fail(error, name);
    }
    return name;
  }
  // After a hundred clashing names in a row, the failure names the pattern rather than a single
  // file.
  fail(EEXIST, ".sorvo-*.tmp");
}

void OutputFolder::replace(const std::string& name, std::string_view content) const {
  const std::string temporary = temporary_with(content);
  // renameat replaces an existing name in one step, so a link under the name is replaced, never
  // written through.
  if (::renameat(descriptor_, temporary.c_str(), descriptor_, name.c_str()) != 0) {
    const int error = errno;
    ::unlinkat(descriptor_, temporary.c_str(), 0);
    fail(error, name);
  }
}

OutputFolder::Holding OutputFolder::holding(const std::string& name, std::string_view content) const {
  struct stat status {};
  // With AT_SYMLINK_NOFOLLOW a link is examined itself, so it counts as other.
  if (::fstatat(descriptor_, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0) {
    if (errno == ENOENT) return Holding::nothing;
    fail(errno, name);
  }
  // A size that differs settles the answer without reading the file.
  if (!S_ISREG(status.st_mode) || static_cast<std::size_t>(status.st_size) != content.size()) return Holding::other;
  return read(name) == content ? Holding::content : Holding::other;
}

bool OutputFolder::write_new(const std::string& name, std::string_view content) const {
  // Another process may create the name between the look and the move: then
  // look again.
  for (int attempt = 0; attempt < temporary_attempts; ++attempt) {
    const Holding held = holding(name, content);
    // Content already there is success; a different content, link or folder is left alone and
    // gives false.
    if (held != Holding::nothing) return held == Holding::content;
    const std::string temporary = temporary_with(content);
    const int error = move_unless_taken(descriptor_, temporary, name);
    if (error == 0) return true;
    ::unlinkat(descriptor_, temporary.c_str(), 0);
    // EEXIST means the name was taken after the look, so the loop looks again.
    if (error != EEXIST) fail(error, name);
  }
  // Reached only when the name was taken between the look and the move in each of the hundred
  // attempts.
  return false;
}

std::optional<std::string> OutputFolder::read(const std::string& name) const {
  // O_NOFOLLOW makes a link fail with ELOOP, read here as holding no file. O_NONBLOCK keeps the
  // open from waiting on a FIFO, which fstat then rejects.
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

}  // namespace sorvo::import
