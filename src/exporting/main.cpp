// sorvo-export: writes the analysis of chart files as a table for data tools,
// one row per chord of each chart, or one line per chart with --summary; or,
// with --musicxml or --mxl, each tune as a lead sheet with its analysis.
#include <algorithm>
#include <array>
#include <clocale>
#include <exception>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <variant>
#include <vector>

#include "analysis/analyser.h"
#include "chart/chart_reader.h"
#include "cli/command_line.h"
#include "exporting/chord_rows.h"
#include "exporting/summary.h"
#include "exporting/table.h"
#include "report/error_text.h"
#include "report/input.h"
#include "report/output.h"
#include "report/stop_signals.h"
#include "report/terminal_text.h"
#include "score/score_files.h"

namespace {

using namespace sorvo::exporting;
using sorvo::Column;
using sorvo::report::escaped;
using sorvo::score::ScoreForm;

constexpr std::string_view usage =
    "Usage: sorvo-export [--format tsv|jsonl] [--summary | --totals] [-o FILE] CHART...\n"
    "       sorvo-export --musicxml | --mxl [-o DIR] [--force] INPUT...\n";

constexpr std::string_view help =
    "Writes the harmonic analysis of chart files as a table, for loading into data tools.\n"
    "\n"
    "Each CHART (- reads standard input) is analysed as sorvo analyses it, and one row per\n"
    "chord of the chart is written, in chart order: where the chord stands, its key region,\n"
    "its label, its group and its arrow. A chart that cannot be analysed is reported on standard error and\n"
    "left out, and the next one is analysed.\n"
    "\n"
    "  --format tsv    tab-separated values with a header line (the default)\n"
    "  --format jsonl  JSON Lines: one object per row, with the same keys\n"
    "  --summary       one line per chart instead\n"
    "  --totals        one line of the summary's counts over all the charts instead\n"
    "                  (--summary and --totals exclude each other)\n"
    "  -o FILE         write to FILE instead of standard output (never one of the charts)\n"
    "\n"
    "With --musicxml or --mxl, each INPUT is a chart file or anything sorvo-import reads\n"
    "(a playlist, a text of links, a **jazz file, a MusicXML score), and each of its tunes\n"
    "is written into DIR (default: the current directory) as a MusicXML lead sheet: chord\n"
    "symbols over slashes, each chord's label under it, key areas named in their colours,\n"
    "II-V brackets and the other patterns marked. Files are named and reported as\n"
    "sorvo-import names and reports its charts.\n"
    "\n"
    "  --musicxml      write MusicXML files (.musicxml)\n"
    "  --mxl           write compressed MusicXML files (.mxl)\n"
    "  -o DIR          write the files into DIR (created when missing)\n"
    "  --force         replace files of the same name that hold something else\n"
    "  --help          print this help and exit\n"
    "  --version       print the version and exit\n"
    "\n"
    "Exit status: 0 when every chart was analysed (or tune written); 1 when a chart, an input\n"
    "or a tune failed (each is reported, the others are still written); 2 for a usage error\n"
    "or an output that cannot be written; 128+N when stopped by signal N, which leaves FILE\n"
    "as it was.\n";

// Which table export_charts writes: one row per chord, one line per chart, or only the closing
// totals line.
enum class Table { Chords, Summary, Totals };

struct Options {
  std::optional<Format> format;  // tsv when not given
  // Stays Chords unless --summary or --totals chose otherwise; choose_table refuses mixing the
  // two.
  Table table = Table::Chords;
  std::optional<sorvo::score::ScoreForm> scores;  // writing scores instead of a table
  // Only accepted together with --musicxml or --mxl; main refuses it otherwise.
  bool force = false;
  std::string output;  // empty for standard output, or the scores' folder
  // The positional arguments: charts for a table, or any inputs for scores.
  std::vector<std::string> charts;
};

constexpr sorvo::cli::Command command{"sorvo-export", usage, help, SORVO_VERSION};

// Gives every check in main, and read_arguments, one way to report a usage problem and get the
// exit status to return.
int usage_error(const std::string& message) { return sorvo::cli::usage_error(command, message); }

// Says that a signal stopped the run, and what became of the output; the
// exit status.
int stopped(const Options& options, int signal) {
  // The output file is named only when -o was given, since standard output has no name to report.
  sorvo::report::complain(command.name, "stopped by " + sorvo::report::signal_name(signal) +
                                            (options.output.empty() ? "" : "; " + escaped(options.output) + " left as it was"));
  return sorvo::report::stopped_status(signal);
}

// Analyses every chart and writes its rows, or its summary line, as soon as
// it is done; the exit status is 1 when a chart failed. Stops between two
// charts when a stop signal comes (its exit status then) or the output
// fails.
int export_charts(const Options& options, sorvo::report::Output& output, const sorvo::report::StopSignals& signals) {
  // The summary and totals tables share summary_columns; only the chords table uses chord_columns.
  const auto columns = options.table == Table::Chords ? std::span<const Column>(chord_columns)
                                                      : std::span<const Column>(summary_columns);
  const Format format = options.format.value_or(Format::Tsv);
  // Written before any chart, so a TSV table keeps its header even when every chart fails; for
  // JSON Lines, header_line returns nothing.
  output.write(header_line(format, columns));
  // Every chart that succeeds in either summary mode is added here, though only --totals prints
  // it.
  ChartSummary total = empty_total();
  // One analyser serves every chart in turn.
  sorvo::analysis::Analyser analyser;
  int status = 0;
  for (const std::string& file : options.charts) {
    // Checked before each chart, so a signal stops the run between charts and its stop status
    // replaces the failure status.
    if (const std::optional<int> signal = signals.received()) return stopped(options, *signal);
    // Once the output has failed, no further chart is analysed; the status so far is returned, and
    // main's close of the output then reports the failure.
    if (output.failure()) return status;
    // A chart's text is built whole before anything is written, so a chart that throws midway
    // leaves no partial rows.
    std::string lines;
    try {
      const sorvo::AnalysedChart chart =
          analyser.analyse(sorvo::chart_reader::read_chart(sorvo::report::read_input(file)));
      if (options.table == Table::Chords) {
        for (const auto& row : chord_rows(file, chart)) lines += row_line(format, columns, row);
      } else {
        const ChartSummary summary = summarise(file, chart);
        add_to_total(total, summary);
        if (options.table == Table::Summary) lines = row_line(format, columns, summary_values(summary));
      }
    } catch (const std::exception& error) {
      // Any exception from reading, analysing or building rows sets the status to 1 and moves on
      // without writing that chart.
      sorvo::report::complain(command.name, sorvo::report::input_failure(file, error));
      status = 1;
      continue;
    }
    output.write(lines);
  }
  // The totals line is written even when no chart succeeded; it then holds zeros and an empty home
  // share.
  if (options.table == Table::Totals) output.write(row_line(format, columns, summary_values(total)));
  return status;
}

// Writes every tune of the inputs as a score into the folder; the report
// lines go to standard output. Stops between two tunes when a stop signal
// comes.
int export_scores(const Options& options, const sorvo::report::StopSignals& signals) {
  // Collects the report of written files; its close at the end can turn a failed report write into
  // the run's failure.
  sorvo::report::Output report;
  std::optional<sorvo::score::ScoreFiles> files;
  try {
    // Creates the folder given with -o together with any missing parents; with no -o, nothing is
    // created.
    if (!options.output.empty()) std::filesystem::create_directories(options.output);
    files.emplace(options.output, *options.scores, options.force, report, signals);
  } catch (const std::system_error& error) {
    // Failing to create the folder, or to set up the score files, ends the run before any input is
    // read.
    return sorvo::cli::fail(command, "cannot create " + options.output + ": " + error.code().message());
  }
  int status = 0;
  try {
    for (const std::string& input : options.charts) {
      // Once ScoreFiles reports it has stopped, no further input is started.
      if (files->stopped()) break;
      // The worst status of any input is kept, so one failed input sets the run's status while the
      // others are still written.
      status = std::max(status, files->write_input(input, command.name));
    }
    // finish runs after every input, and its status joins the others.
    status = std::max(status, files->finish());
  } catch (const std::system_error& error) {
    return sorvo::cli::fail(command, std::string("cannot write ") + error.what());
  }
  // A failure writing the report replaces the status gathered so far.
  if (const std::optional<std::string> failure = report.close()) return sorvo::cli::fail(command, *failure);
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  const sorvo::report::StopSignals signals;
  // Which bytes above 127 count as printable in an error message follows the
  // user's locale, as in sorvo's error report.
  std::setlocale(LC_CTYPE, "");
  Options options;
  // --summary and --totals each ask for a table of their own.
  const auto choose_table = [&](Table table) -> std::optional<std::string> {
    // Repeating the same table flag passes this test and is left to assign; only mixing --summary
    // and --totals is refused here.
    if (options.table != Table::Chords && options.table != table) return "--summary and --totals exclude each other";
    return sorvo::cli::assign(options.table, table);
  };
  const std::array<sorvo::cli::Option, 7> known = {{
      {"--summary", "", [&](const std::string&) { return choose_table(Table::Summary); }},
      {"--totals", "", [&](const std::string&) { return choose_table(Table::Totals); }},
      {"--format", "tsv or jsonl",
       [&](const std::string& format) -> std::optional<std::string> {
         if (format == "tsv") return sorvo::cli::assign(options.format, Format::Tsv);
         if (format == "jsonl") return sorvo::cli::assign(options.format, Format::JsonLines);
         return "unknown format " + format + " (tsv or jsonl)";
       }},
      {"-o", "a file", [&](const std::string& file) { return sorvo::cli::assign(options.output, file); }},
      {"--musicxml", "", [&](const std::string&) { return sorvo::cli::assign(options.scores, ScoreForm::plain); }},
      {"--mxl", "", [&](const std::string&) { return sorvo::cli::assign(options.scores, ScoreForm::compressed); }},
      {"--force", "", [&](const std::string&) { return sorvo::cli::assign(options.force, true); }},
  }};
  // Holds either an exit status to return at once or the list of positional arguments.
  auto arguments = sorvo::cli::read_arguments(command, known, usage_error, argc, argv);
  if (const int* status = std::get_if<int>(&arguments)) return *status;
  options.charts = std::get<std::vector<std::string>>(std::move(arguments));
  // Score mode is checked first: table options are refused with it, and -o then names a folder,
  // not a file.
  if (options.scores) {
    if (options.format || options.table != Table::Chords) {
      return usage_error("--musicxml and --mxl write scores, not tables: no --format, --summary or --totals");
    }
    if (options.charts.empty()) return usage_error("no input given");
    return export_scores(options, signals);
  }
  // --force is accepted only in score mode.
  if (options.force) return usage_error("--force goes with --musicxml or --mxl");
  if (options.charts.empty()) return usage_error("no chart given");
  // An output path that is also one of the charts is refused, because the output is opened before
  // any chart is read.
  if (!options.output.empty() && sorvo::cli::is_one_of(options.output, options.charts)) {
    return sorvo::cli::fail(command, "cannot write " + options.output + ": it is also a chart to read");
  }

  sorvo::report::Output output =
      options.output.empty() ? sorvo::report::Output() : sorvo::report::Output(options.output);
  // An output that cannot be opened ends the run before any chart is analysed.
  if (const std::optional<std::string> failure = output.failure()) return sorvo::cli::fail(command, *failure);
  for (const std::string& leftover : output.leftovers()) sorvo::report::complain(command.name, escaped(leftover));
  const int status = export_charts(options, output, signals);
  // export_charts otherwise returns only 0 or 1, so a status above 2 is the stop status, and the
  // output is then left unclosed.
  if (status > 2) return status;
  // Closing can still fail, and its failure then replaces the run's status.
  if (const std::optional<std::string> failure = output.close()) return sorvo::cli::fail(command, *failure);
  return status;
}
