/*
 * Reads one input whole with POSIX read, in chunks of at most 64 KiB, growing the buffer to no
 * more than one byte past the limit. read_input opens the named file or takes standard input, and
 * closes what it opened on a return or a throw.
 */
#include "import/input_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <system_error>

namespace sorvo::import {

namespace {

constexpr std::size_t chunk = 65536;

std::string read_all(int descriptor, const std::string& shown, std::size_t limit) {
  std::string bytes;
  for (;;) {
    // One byte beyond the limit tells an input of exactly the limit from a
    // longer one.
    const std::size_t wanted = std::min(chunk, limit + 1 - bytes.size());
    const std::size_t had = bytes.size();
    // Room grows by doubling, but never beyond the limit.
    if (had + wanted > bytes.capacity()) bytes.reserve(std::min(std::max(2 * bytes.capacity(), had + wanted), limit + 1));
    bytes.resize(had + wanted);
    // The string is resized before the read so the read writes into its own bytes; the tail left
    // unfilled is cut off after it.
    const ssize_t got = ::read(descriptor, bytes.data() + had, wanted);
    if (got < 0 && errno == EINTR) {
      bytes.resize(had);
      continue;
    }
    if (got < 0) throw std::system_error(errno, std::generic_category(), shown);
    bytes.resize(had + static_cast<std::size_t>(got));
    // A read of zero bytes ends the input. With 16 MiB already held, wanted is 1: a zero read
    // returns the input, while one more byte raises InputTooLarge.
    if (got == 0) return bytes;
    if (bytes.size() > limit) throw InputTooLarge();
  }
}

}  // namespace

std::string read_input(const std::string& input, std::size_t limit) {
  if (input == "-") return read_all(STDIN_FILENO, "standard input", limit);
  const int descriptor = ::open(input.c_str(), O_RDONLY | O_CLOEXEC);
  if (descriptor < 0) throw std::system_error(errno, std::generic_category(), input);
  try {
    std::string bytes = read_all(descriptor, input, limit);
    ::close(descriptor);
    return bytes;
  } catch (...) {
    ::close(descriptor);
    throw;
  }
}

}  // namespace sorvo::import
