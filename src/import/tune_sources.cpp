/*
 * Turns one input into tune sources by reading it, then trying it as a score, then as a chart,
 * then as importer text that may hold many tunes. Each failure becomes a single source without a
 * chart, and its failure message names the input. The helpers fill TuneSource with a
 * terminal-escaped place. Imported tunes carry their notes and any skipped reason, which also
 * becomes their failure.
 */
#include "import/tune_sources.h"

#include <filesystem>
#include <utility>
#include <variant>

#include "chart/chart_reader.h"
#include "import/importer.h"
#include "report/error_text.h"
#include "report/input.h"
#include "report/terminal_text.h"
#include "theory/errors.h"

namespace sorvo::import {
namespace {

// The input's name as a title, for a tune that names none.
std::string input_title(const std::string& input) {
  // "-" names standard input; otherwise the last path part is used, so "charts/bolivia.vrel" gives
  // "bolivia.vrel".
  return input == "-" ? "standard input" : std::filesystem::path(input).filename().string();
}

std::string input_place(const std::string& input) { return report::escaped(report::input_name(input)); }

TuneSource chart_source(const std::string& input, Chart chart) {
  std::string title = chart.name.empty() ? input_title(input) : chart.name;
  // A tempo is kept only when the chart writes one.
  const std::optional<std::int64_t> tempo = chart.tempo_written ? std::optional(chart.tempo) : std::nullopt;
  return TuneSource{std::move(title), std::nullopt, tempo, std::move(chart), {}, std::nullopt, input_place(input), ""};
}

TuneSource imported_source(const ImportedTune& tune, std::string place) {
  TuneSource source{tune.name, std::nullopt, tune.facts.tempo, tune.chart, tune.notes, tune.skipped, std::move(place), ""};
  // An empty composer leaves the optional unset.
  if (!tune.facts.composer.empty()) source.composer = tune.facts.composer;
  // A skipped tune's failure is its place followed by the escaped reason.
  if (tune.skipped) source.failure = source.place + ": " + report::escaped(*tune.skipped);
  return source;
}

TuneSource playlist_source(const std::string& input, const ImportedTune& tune) {
  // The quoted tune name after the input name tells the tunes of one input apart in messages.
  return imported_source(tune, input_place(input) + ": \"" + report::escaped(tune.name) + "\"");
}

// An input that gives no tune: the failure names the input.
TuneSource failed_source(const std::string& input, std::string failure) {
  return TuneSource{input_title(input), std::nullopt, std::nullopt, std::nullopt, {}, std::nullopt, input_place(input),
                    std::move(failure)};
}

TuneSource failed_source(const std::string& input, const std::exception& error) {
  return failed_source(input, report::input_failure(input, error));
}

// A score is the input's one tune, so what goes wrong is told of the input.
TuneSource score_source(const std::string& input, const std::string& bytes) {
  std::variant<ImportedTune, std::string> score = import_score(input, bytes);
  if (const std::string* unreadable = std::get_if<std::string>(&score)) {
    // An unreadable score gives one failed source, and its message names the input.
    return failed_source(input, input_place(input) + ": " + report::escaped(*unreadable));
  }
  return imported_source(std::get<ImportedTune>(score), input_place(input));
}

}  // namespace

std::vector<TuneSource> tune_sources(const std::string& input) {
  std::string text;
  try {
    text = report::read_input(input);
  } catch (const std::exception& error) {
    return {failed_source(input, error)};
  }
  // Scores are checked before the chart reader, on the text already read.
  if (is_score(input, text)) return {score_source(input, text)};
  try {
    return {chart_source(input, chart_reader::read_chart(text))};
  } catch (const Failure& not_a_chart) {
    std::vector<TuneSource> sources;
    for (const ImportedTune& tune : import_text(text)) sources.push_back(playlist_source(input, tune));
    if (!sources.empty()) return sources;
    // When the importer finds no tune, the chart reader's failure is the one reported.
    return {failed_source(input, not_a_chart)};
  } catch (const std::exception& error) {
    // Any other error while reading the chart is reported as a failure of the input.
    return {failed_source(input, error)};
  }
}

}  // namespace sorvo::import
