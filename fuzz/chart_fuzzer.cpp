// Feeds arbitrary bytes to the program as the content of one chart file.
// Every input must end in an analysis or in one of the program's own error
// reports; anything else (a crash, a sanitizer report, another exception, a
// hang, runaway memory) is a finding.
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>

#include "driver/command.h"
#include "report/error_text.h"
#include "theory/errors.h"

namespace {

// The input is written to an in-memory file and read back through its path,
// exactly as the program reads a chart named on its command line.
struct ChartFile {
  int fd = ::memfd_create("chart.vrel", 0);
  std::string path = "/proc/self/fd/" + std::to_string(fd);

  void hold(const std::uint8_t* data, std::size_t size) const {
    if (fd < 0 || ::ftruncate(fd, 0) != 0 ||
        ::pwrite(fd, data, size, 0) != static_cast<ssize_t>(size)) {
      std::perror("chart_fuzzer: cannot write the in-memory chart file");
      std::abort();
    }
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const ChartFile file;
  static std::FILE* const analysis = std::fopen("/dev/null", "w");
  file.hold(data, size);
  try {
    sorvo::analysis::Analyser analyser;
    sorvo::driver::process_file(file.path, analysis, analyser);
  } catch (const sorvo::Error& error) {
    // The report the user would see must be printable for any message.
    (void)sorvo::report::format_escaped(error);
    (void)sorvo::report::format_raw(error);
  } catch (const std::bad_alloc& error) {
    (void)sorvo::report::format_escaped(error);
  }
  return 0;
}
