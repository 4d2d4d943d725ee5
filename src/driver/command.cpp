#include "driver/command.h"

#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <optional>
#include <vector>

#include "annotation/annotate.h"
#include "chart/chart_reader.h"
#include "keys/segment.h"
#include "render/output.h"
#include "structure/structana.h"
#include "theory/utils.h"

namespace sorvo::driver {
namespace {

// The kind and argument of any error that reaches the reporter. Errors from
// outside the analysis (memory exhaustion, library failures) are reported in
// the same shape rather than aborting the run.
struct Reported {
  std::string kind;
  std::optional<std::string> argument;
};

Reported reported(const std::exception& error) {
  if (const auto* e = dynamic_cast<const Error*>(&error)) return {e->kind(), e->argument()};
  if (dynamic_cast<const std::bad_alloc*>(&error)) return {"Out_of_memory", std::nullopt};
  return {"Failure", std::string(error.what())};
}

std::string escaped(const std::string& text) {
  std::string out;
  for (char c : text) {
    const auto code = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\t') {
      out += "\\t";
    } else if (code < 32 || code == 127 || (code > 127 && !std::isprint(code))) {
      char digits[5];
      std::snprintf(digits, sizeof digits, "\\%03u", static_cast<unsigned>(code));
      out += digits;
    } else {
      out += c;
    }
  }
  return out;
}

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
  throw Sys_error(std::string("standard output: ") + std::strerror(err));
}

void write_output(std::FILE* stream, const std::string& text) {
  if (std::fwrite(text.data(), 1, text.size(), stream) != text.size()) output_failed(errno);
}

void flush_output(std::FILE* stream) {
  if (std::fflush(stream) != 0) output_failed(errno);
}

// Reports an error that ended the run: the first line, then the analyses
// already written for earlier files, then the second line.
int report(const std::string& escaped_form, const std::string& raw_form) {
  write(stderr, "Uncaught exception: " + escaped_form + "\n");
  std::fflush(stderr);
  std::fflush(stdout);
  write(stderr, "Fatal error: exception " + raw_form + "\n");
  std::fflush(stderr);
  return 2;
}

std::vector<BarEntry> concatenate(const std::vector<Bar>& bars) {
  std::vector<BarEntry> entries;
  for (const Bar& bar : bars) entries.insert(entries.end(), bar.begin(), bar.end());
  return entries;
}

}  // namespace

std::string format_escaped(const std::exception& error) {
  const Reported r = reported(error);
  return r.argument ? r.kind + "(\"" + escaped(*r.argument) + "\")" : r.kind;
}

std::string format_raw(const std::exception& error) {
  const Reported r = reported(error);
  const std::string whole = r.argument ? r.kind + "(\"" + *r.argument + "\")" : r.kind;
  return whole.substr(0, 255);
}

void process_file(const std::string& filename, std::FILE* out) {
  const Chart chart = chart_reader::read(filename);
  const std::vector<AnalysisElement> arr = structana::structana(concatenate(chart.bars));
  const std::size_t n = arr.size();
  const auto cm = segment::gen_cm(arr);
  const auto mcm = segment::m_gen_cm(arr);
  const auto d = segment::gen_d(cm, mcm, arr);
  const auto p = segment::optpart(d, n);
  const auto segments = segment::postprocess(segment::buildpart(p, arr, n));
  const auto regions = annotate::annotate(segments);
  const output::Layout layout = output::dvi_output(regions);
  write_output(out, output::text_output(layout.chords, layout.barlines, layout.arrows,
                                        layout.keys, layout.brackets));
}

int main(int argc, char** argv) {
  try {
    if (argc < 2) write_output(stdout, "Usage: sorvo vrelfilename ...\n");
    for (int i = 1; i < argc; ++i) process_file(argv[i], stdout);
    flush_output(stdout);
  } catch (const std::exception& error) {
    return report(format_escaped(error), format_raw(error));
  }
  return 0;
}

}  // namespace sorvo::driver
