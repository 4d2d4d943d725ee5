// Runs one piece of work in a child process, so that its CPU time and peak
// resident memory can be read on their own, under a cap on its address space
// so that work whose memory runs away ends in an allocation failure instead
// of taking the machine.
//
// The child is forked from the benchmark process, so its peak also counts the
// few megabytes of the parent it starts with: the figures err on the high side.
#pragma once

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <exception>
#include <new>

namespace sorvo::bench {

struct Run {
  double wall_seconds;
  double cpu_seconds;
  double peak_mebibytes;
  int exit_status;
};

constexpr rlim_t child_address_space = rlim_t{4} << 30;
// The child's exit status when its work ran out of memory, and when it threw.
constexpr int out_of_memory_status = 3;
constexpr int error_status = 2;

inline double seconds(const timeval& time) { return static_cast<double>(time.tv_sec) + time.tv_usec / 1e6; }

// Runs work() in a child; its exit status is what work returns, 2 when it
// throws and 3 when it runs out of memory.
template <typename Work>
Run run_in_child(Work work) {
  const auto start = std::chrono::steady_clock::now();
  const pid_t child = fork();
  if (child < 0) std::abort();
  if (child == 0) {
    const rlimit limit{child_address_space, child_address_space};
    setrlimit(RLIMIT_AS, &limit);
    int status = 0;
    try {
      status = work();
    } catch (const std::bad_alloc&) {
      status = out_of_memory_status;
    } catch (const std::exception&) {
      status = error_status;
    }
    _exit(status);
  }
  int status = 0;
  rusage usage{};
  if (wait4(child, &status, 0, &usage) != child) std::abort();
  const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - start;
  return {wall.count(), seconds(usage.ru_utime) + seconds(usage.ru_stime),
          static_cast<double>(usage.ru_maxrss) / 1024.0, WIFEXITED(status) ? WEXITSTATUS(status) : -1};
}

}  // namespace sorvo::bench
