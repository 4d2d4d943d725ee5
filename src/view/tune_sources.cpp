/*
 * Turns one input into the tunes to draw, each as a source that carries either a chart or a
 * message saying why there is none. The input is read from a file or from standard input. A score
 * gives exactly one source; otherwise the text is read as a chart, and only if that fails is it
 * imported as a playlist or link text whose tunes are each read as charts. Errors are caught and
 * kept in the sources rather than thrown, so one bad input or tune never stops the others.
 */
#include "view/tune_sources.h"

#include <filesystem>
#include <iostream>
#include <iterator>
#include <sstream>
#include <utility>
#include <variant>

#include "chart/chart_reader.h"
#include "driver/error_report.h"
#include "import/importer.h"
#include "theory/errors.h"

namespace sorvo::view {
namespace {

std::string read_input(const std::string& input) {
  // Only "-" means standard input; every other argument is read as a file path.
  if (input != "-") return chart_reader::read_file(input);
  std::ostringstream bytes;
  bytes << std::cin.rdbuf();
  return bytes.str();
}

// The input's name as a title, for a tune that names none.
std::string input_title(const std::string& input) {
  // Only the last part of the path is used: "charts/blues.txt" gives "blues.txt".
  return input == "-" ? "standard input" : std::filesystem::path(input).filename().string();
}

TuneSource chart_source(const std::string& input, Chart chart) {
  // A chart with no name of its own is titled after its input.
  std::string title = chart.name.empty() ? input_title(input) : chart.name;
  return TuneSource{std::move(title), std::nullopt, std::move(chart), ""};
}

TuneSource imported_source(const import::ImportedTune& tune) {
  // The true marks a tune that came through the importer.
  TuneSource source{tune.name, std::nullopt, std::nullopt, "", true};
  if (!tune.facts.composer.empty()) source.composer = tune.facts.composer;
  // A tune the importer skipped keeps the importer's message and has no chart.
  if (tune.skipped) {
    source.failure = *tune.skipped;
    return source;
  }
  try {
    source.chart = chart_reader::read_chart(tune.chart);
  } catch (const std::exception& error) {
    // A tune whose chart cannot be read keeps its error instead of a chart, and the other tunes
    // still go on.
    source.failure = driver::format_escaped(error);
  }
  return source;
}

TuneSource failed_source(const std::string& input, std::string failure) {
  return TuneSource{input_title(input), std::nullopt, std::nullopt, std::move(failure)};
}

// A score is the input's one tune, so what goes wrong is told of the input.
TuneSource score_source(const std::string& input, const std::string& bytes) {
  std::variant<import::ImportedTune, std::string> score = import::import_score(input, bytes);
  // A score that cannot be imported fails as the input, titled after it.
  if (std::string* unreadable = std::get_if<std::string>(&score)) return failed_source(input, std::move(*unreadable));
  TuneSource source = imported_source(std::get<import::ImportedTune>(score));
  // A score is the input itself, so its tune is not marked as imported.
  source.imported = false;
  return source;
}

}  // namespace

std::vector<TuneSource> tune_sources(const std::string& input) {
  std::string text;
  try {
    text = read_input(input);
  } catch (const std::exception& error) {
    // An input that cannot be read gives one failed source instead of throwing.
    return {failed_source(input, driver::format_escaped(error))};
  }
  if (import::is_score(input, text)) return {score_source(input, text)};
  try {
    return {chart_source(input, chart_reader::read_chart(text))};
  } catch (const Failure& not_a_chart) {
    std::vector<TuneSource> sources;
    for (const import::ImportedTune& tune : import::import_text(text)) sources.push_back(imported_source(tune));
    // With no tunes imported, the chart error is the more useful message, so it is the one
    // reported.
    if (!sources.empty()) return sources;
    return {failed_source(input, driver::format_escaped(not_a_chart))};
  } catch (const std::exception& error) {
    // Any other error while reading a chart fails the whole input without trying the importer.
    return {failed_source(input, driver::format_escaped(error))};
  }
}

}  // namespace sorvo::view
