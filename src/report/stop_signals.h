// Signals that ask a companion command to stop (an interrupt, a terminate, a
// hang-up) are held back while it runs and looked for between two files, so
// that it stops where its outputs are whole: nothing half written, nothing
// left behind. A closed pipe and a file grown past its limit show as failed
// writes, which the command reports, instead of ending it unannounced.
#pragma once

#include <signal.h>

#include <optional>
#include <string>

namespace sorvo::report {

class StopSignals {
 public:
  // Holds the signals back for the rest of the run.
  StopSignals();

  // The signal that came since the last look, taken; or none.
  std::optional<int> received() const;
};

// The signals that ask a command to stop.
sigset_t stop_signal_set();

// "SIGINT", "SIGTERM", "SIGHUP".
std::string signal_name(int signal);

// The exit status of a run stopped by the signal: 128 and its number.
constexpr int stopped_status(int signal) { return 128 + signal; }

}  // namespace sorvo::report
