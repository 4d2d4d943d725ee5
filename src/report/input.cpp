#include "report/input.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/signalfd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "report/stop_signals.h"
#include "theory/errors.h"

namespace sorvo::report {

namespace {

constexpr std::size_t chunk = 65536;

[[noreturn]] void unreadable(const std::string& name, int error) {
  throw SystemError(name + ": " + std::strerror(error));
}

// Waits until a pipe or terminal has bytes to read, or a stop signal held
// back by StopSignals comes (which is left for the command to take): a
// reader that never ends its input then does not keep the command from
// stopping.
class StopAwareWait {
 public:
  explicit StopAwareWait(int descriptor) : descriptor_(descriptor) {
    struct stat status {};
    if (::fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode)) return;
    const sigset_t stops = stop_signal_set();
    signals_ = ::signalfd(-1, &stops, SFD_CLOEXEC | SFD_NONBLOCK);
  }
  ~StopAwareWait() {
    if (signals_ >= 0) ::close(signals_);
  }
  StopAwareWait(const StopAwareWait&) = delete;
  StopAwareWait& operator=(const StopAwareWait&) = delete;

  // False when a stop signal came first.
  bool readable() const {
    if (signals_ < 0) return true;
    pollfd wanted[2] = {{descriptor_, POLLIN, 0}, {signals_, POLLIN, 0}};
    while (::poll(wanted, 2, -1) < 0 && errno == EINTR) {
    }
    return (wanted[1].revents & POLLIN) == 0;
  }

 private:
  int descriptor_;
  int signals_ = -1;
};

std::string read_all(int descriptor, const std::string& shown, std::size_t limit) {
  const StopAwareWait wait(descriptor);
  std::string bytes;
  for (;;) {
    if (!wait.readable()) unreadable(shown, EINTR);
    // One byte beyond the limit tells an input of exactly the limit from a
    // longer one.
    const std::size_t wanted = std::min(chunk, limit + 1 - bytes.size());
    const std::size_t had = bytes.size();
    // Room grows by doubling, but never beyond the limit.
    if (had + wanted > bytes.capacity()) bytes.reserve(std::min(std::max(2 * bytes.capacity(), had + wanted), limit + 1));
    bytes.resize(had + wanted);
    const ssize_t got = ::read(descriptor, bytes.data() + had, wanted);
    if (got < 0 && errno == EINTR) {
      bytes.resize(had);
      continue;
    }
    if (got < 0) unreadable(shown, errno);
    bytes.resize(had + static_cast<std::size_t>(got));
    if (got == 0) return bytes;
    if (bytes.size() > limit) throw InputTooLarge();
  }
}

}  // namespace

std::string input_name(const std::string& input) { return input == "-" ? "standard input" : input; }

std::string read_input(const std::string& input, std::size_t limit) {
  if (input == "-") return read_all(STDIN_FILENO, input_name(input), limit);
  const int descriptor = ::open(input.c_str(), O_RDONLY | O_CLOEXEC);
  if (descriptor < 0) unreadable(input, errno);
  try {
    std::string bytes = read_all(descriptor, input, limit);
    ::close(descriptor);
    return bytes;
  } catch (...) {
    ::close(descriptor);
    throw;
  }
}

}  // namespace sorvo::report
