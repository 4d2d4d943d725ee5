// sorvo-view: draws the analysis of charts, playlists and **jazz files as
// one self-contained web page of roadmaps.
#include <array>
#include <clocale>
#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "analysis/analyser.h"
#include "import/tune_sources.h"
#include "cli/command_line.h"
#include "report/error_text.h"
#include "report/output.h"
#include "report/stop_signals.h"
#include "report/terminal_text.h"
#include "view/page.h"

namespace {

using namespace sorvo::view;
using sorvo::import::TuneSource;
using sorvo::import::tune_sources;

// Printed on usage errors.
constexpr std::string_view usage = "Usage: sorvo-view [-o FILE] INPUT...\n";

// Printed by --help.
constexpr std::string_view help =
    "Draws the harmonic analysis of charts as roadmaps on one web page.\n"
    "\n"
    "Each INPUT is a chart file, or anything sorvo-import reads (an iReal Pro playlist\n"
    "exported as HTML, a text holding irealb:// or irealbook:// links, a **jazz file, a\n"
    "MusicXML score), whose tunes are imported on the way; - reads standard input. Every\n"
    "tune is drawn on one page that needs nothing else to open in a browser: key areas\n"
    "in colour, labels, resolution arrows and II-V brackets. A tune that cannot be\n"
    "analysed shows its error on the page and is reported on standard error.\n"
    "\n"
    "  -o FILE    write the page to FILE (default: roadmaps.html); - writes it to\n"
    "             standard output\n"
    "  --help     print this help and exit\n"
    "  --version  print the version and exit\n"
    "\n"
    "Exit status: 0 when every tune was drawn; 1 when an input or a tune failed (each is\n"
    "reported, the others are still drawn); 2 for a usage error or a page that cannot be\n"
    "written; 128+N when stopped by signal N, which leaves FILE as it was.\n";

// The output defaults to roadmaps.html; the inputs are filled from the remaining arguments.
struct Options {
  std::string output = "roadmaps.html";
  std::vector<std::string> inputs;
};

// Shared by every message and exit helper, so all of them name the program the same way.
constexpr sorvo::cli::Command command{"sorvo-view", usage, help, SORVO_VERSION};

// Passed to read_arguments so argument errors and the missing-input check report the same way.
int usage_error(const std::string& message) { return sorvo::cli::usage_error(command, message); }

// Only chart.rhythm.meter 3 shows as "3/4"; every other value shows as "4/4". The caller must pass
// a source whose chart is set.
CardFacts facts_of(const TuneSource& source) {
  const sorvo::Chart& chart = *source.chart;
  return CardFacts{.title = source.title,
                   .key = chart.key,
                   .meter = chart.rhythm.meter == 3 ? "3/4" : "4/4",
                   .style = chart.style,
                   .tempo = source.tempo,
                   .composer = source.composer};
}

// Says that a signal stopped the run, and what became of the page; the exit
// status.
int stopped(const std::string& output, int signal) {
  // Standard output has no file to leave untouched, so the note about the page is left out for
  // "-".
  sorvo::report::complain(command.name, "stopped by " + sorvo::report::signal_name(signal) +
                                            (output == "-" ? "" : "; " + sorvo::report::escaped(output) + " left as it was"));
  // This status is above 2, which main uses to leave without writing the page.
  return sorvo::report::stopped_status(signal);
}

// Draws every tune of every input; the exit status is 1 when a tune failed.
// A stop signal stops it between two tunes: its exit status then.
int draw_inputs(const Options& options, Page& page, const sorvo::report::StopSignals& signals) {
  // One analyser serves every tune of every input.
  sorvo::analysis::Analyser analyser;
  // Stays 0 unless some tune fails; a failure never stops the rest.
  int status = 0;
  for (const std::string& input : options.inputs) {
    for (TuneSource& source : tune_sources(input)) {
      // Checked before each tune, so a stop lands between two tunes and the status returned tells
      // main not to write the page.
      if (const std::optional<int> signal = signals.received()) return stopped(options.output, *signal);
      if (source.chart) {
        try {
          // On success the failure reporting below is skipped.
          page.add_tune(facts_of(source), analyser.analyse(*source.chart));
          continue;
        } catch (const std::exception& error) {
          // An analysis error replaces the failure with one prefixed by where the tune came from.
          source.failure = source.place + ": " + sorvo::report::format_escaped(error);
        }
      }
      // A source with no chart arrives with its failure already set by tune_sources.
      sorvo::report::complain(command.name, source.failure);
      page.add_failure(source.title, source.failure);
      status = 1;
    }
  }
  return status;
}

}  // namespace

// Reads the arguments, opens the output before reading any input, draws every tune into one page,
// and writes the page only once all have been drawn.
int main(int argc, char** argv) {
  // Made before anything else, so a signal during any later step is seen by received().
  const sorvo::report::StopSignals signals;
  // Which bytes above 127 count as printable in an error message follows the
  // user's locale, as in sorvo's error report.
  std::setlocale(LC_CTYPE, "");
  Options options;
  const std::array<sorvo::cli::Option, 1> known = {{
      {"-o", "a file", [&](const std::string& file) { return sorvo::cli::assign(options.output, file); }},
  }};
  auto arguments = sorvo::cli::read_arguments(command, known, usage_error, argc, argv);
  // An int here is an exit status already decided by read_arguments (for --help, --version or an
  // error), so main exits at once.
  if (const int* status = std::get_if<int>(&arguments)) return *status;
  options.inputs = std::get<std::vector<std::string>>(std::move(arguments));
  // Reading standard input takes an explicit "-", so an empty input list is refused.
  if (options.inputs.empty()) return usage_error("no input given");

  // Refused before anything is opened, so an input is never overwritten; "-" writes standard
  // output and clashes with nothing.
  if (options.output != "-" && sorvo::cli::is_one_of(options.output, options.inputs)) {
    return sorvo::cli::fail(command, "cannot write " + options.output + ": it is also an input to read");
  }
  // A default Output writes to standard output.
  sorvo::report::Output output =
      options.output == "-" ? sorvo::report::Output() : sorvo::report::Output(options.output);
  // A page that cannot be written fails here, before any tune is read or analysed.
  if (const std::optional<std::string> failure = output.failure()) return sorvo::cli::fail(command, *failure);
  // Each leftover is told on standard error and does not stop the run.
  for (const std::string& leftover : output.leftovers()) sorvo::report::complain(command.name, sorvo::report::escaped(leftover));
  Page page;
  const int status = draw_inputs(options, page, signals);
  // Only a stop signal yields a status above 2; the page is then not written.
  if (status > 2) return status;
  // A run where some tunes failed (status 1) still writes the page, with those tunes' errors on
  // it.
  output.write(page.html());
  // Errors found when closing still fail the run after the page is written.
  if (const std::optional<std::string> failure = output.close()) return sorvo::cli::fail(command, *failure);
  return status;
}
