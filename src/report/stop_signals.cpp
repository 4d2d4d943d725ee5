/*
 * Blocks the interrupt, terminate and hang-up signals and takes one only when asked, through a
 * zero-timeout sigtimedwait, so the command picks where it stops. SIGPIPE and SIGXFSZ are ignored
 * so those cases come back as failed writes.
 */
#include "report/stop_signals.h"

#include <pthread.h>
#include <signal.h>

#include <ctime>

namespace sorvo::report {

sigset_t stop_signal_set() {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGINT);
  sigaddset(&set, SIGTERM);
  sigaddset(&set, SIGHUP);
  return set;
}

StopSignals::StopSignals() {
  const sigset_t set = stop_signal_set();
  // Only the calling thread's mask changes; threads started afterwards inherit it, so this must
  // run before any are made.
  pthread_sigmask(SIG_BLOCK, &set, nullptr);
  ::signal(SIGPIPE, SIG_IGN);
  ::signal(SIGXFSZ, SIG_IGN);
}

std::optional<int> StopSignals::received() const {
  const sigset_t set = stop_signal_set();
  // A zero timeout: a signal already held back is taken, none is waited for.
  const timespec no_wait{};
  const int signal = ::sigtimedwait(&set, nullptr, &no_wait);
  if (signal <= 0) return std::nullopt;
  return signal;
}

std::string signal_name(int signal) {
  switch (signal) {
    case SIGINT:
      return "SIGINT";
    case SIGTERM:
      return "SIGTERM";
    case SIGHUP:
      return "SIGHUP";
    default:
      return "signal " + std::to_string(signal);
  }
}

}  // namespace sorvo::report
