#include "driver/command.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "chart/chart_reader.h"
#include "analysis/analyser.h"
#include "report/error_text.h"
#include "render/layout.h"
#include "render/text_printer.h"
#include "theory/errors.h"

namespace sorvo::driver {
namespace {

void write(std::FILE* stream, const std::string& text) {
  std::fwrite(text.data(), 1, text.size(), stream);
}

// A closed pipe ends the program the way it ends other command-line tools:
// by the signal, silently, even when the signal was ignored on the way in.
[[noreturn]] void die_of_broken_pipe() {
  std::signal(SIGPIPE, SIG_DFL);
  std::raise(SIGPIPE);
  std::_Exit(128 + SIGPIPE);
}

// A write to standard output that did not go through is an error like any
// other: the analysis would be lost while the caller is told all went well.
[[noreturn]] void output_failed(int err) {
  if (err == EPIPE) die_of_broken_pipe();
  throw SystemError(std::string("standard output: ") + std::strerror(err));
}

void write_output(std::FILE* stream, const std::string& text) {
  if (std::fwrite(text.data(), 1, text.size(), stream) != text.size()) output_failed(errno);
}

void flush_output(std::FILE* stream) {
  if (std::fflush(stream) != 0) output_failed(errno);
}

// Reports an error that ended the run: the first line, then the analyses
// already written for earlier files, then the second line.
int report_failure(const std::string& escaped_form, const std::string& raw_form) {
  write(stderr, "Uncaught exception: " + escaped_form + "\n");
  std::fflush(stderr);
  std::fflush(stdout);
  write(stderr, "Fatal error: exception " + raw_form + "\n");
  std::fflush(stderr);
  return 2;
}

}  // namespace

void process_file(const std::string& filename, std::FILE* out, analysis::Analyser& analyser) {
  const AnalysedChart chart = analyser.analyse(chart_reader::read(filename));
  // The layout is complete before anything is written: a chart whose
  // analysis fails prints nothing.
  const render::Layout layout = render::lay_out(chart);
  render::print_layout(layout, [out](const std::string& block) { write_output(out, block); });
}

int main(int argc, char** argv) {
  try {
    if (argc < 2) write_output(stdout, "Usage: sorvo vrelfilename ...\n");
    analysis::Analyser analyser;
    for (int i = 1; i < argc; ++i) process_file(argv[i], stdout, analyser);
    flush_output(stdout);
  } catch (const std::exception& error) {
    return report_failure(report::format_escaped(error), report::format_raw(error));
  }
  return 0;
}

}  // namespace sorvo::driver
