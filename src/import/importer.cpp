/*
 * Drives one input from its bytes to imported tunes. import_input sends a MusicXML score, chosen
 * by is_score, through import_score, and otherwise reads the text as a **jazz file or as links.
 * Every tune then passes through imported, which gathers its facts and notes and writes its chart.
 * A score that cannot be read comes back as a reason, and import_input throws it as an Error, as
 * it does for a text that gives no tune.
 */
#include "import/importer.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "import/chart_writer.h"
#include "import/distinct_texts.h"
#include "import/ireal/chart.h"
#include "import/jazz/file.h"
#include "import/musicxml/archive.h"
#include "import/musicxml/error.h"
#include "import/musicxml/tune.h"
#include "import/report_text.h"
#include "report/input.h"
#include "theory/errors.h"

namespace sorvo::import {

namespace {

// Equal notes once, with their count: "F7u read as F7 (4 times)".
std::vector<std::string> counted_once(const std::vector<std::string>& notes) {
  DistinctTexts distinct;
  for (const std::string& note : notes) distinct.add(note);
  std::vector<std::string> once = distinct.texts();
  // texts() and times() are read at the same index: a note seen 4 times becomes "… (4 times)",
  // while one seen once stays bare.
  for (std::size_t i = 0; i < once.size(); ++i) {
    if (distinct.times()[i] > 1) once[i] += " (" + std::to_string(distinct.times()[i]) + " times)";
  }
  return once;
}

// "4/4", "5/4, 7/4, 4/4": each meter once, in the order the bars first use it.
std::string meters_played(const std::vector<Bar>& bars) {
  std::vector<Meter> meters;
  std::string text;
  for (const Bar& bar : bars) {
    // A meter already listed is skipped, so bars in 4/4, 3/4, 4/4 give "4/4, 3/4".
    if (std::ranges::find(meters, bar.meter) != meters.end()) continue;
    meters.push_back(bar.meter);
    text += (text.empty() ? "" : ", ") + std::to_string(bar.meter.count) + "/" + std::to_string(bar.meter.unit);
  }
  return text;
}

ImportedTune imported(const Tune& tune) {
  TuneFacts facts{tune.composer, tune.year,  tune.style,  tune.key, meters_played(tune.bars),
                  tune.tempo,    tune.source, tune.index};
  ImportedTune result{tune.name, static_cast<int>(tune.bars.size()), std::move(facts), std::nullopt, "",
                      counted_once(tune.notes), tune.skipped, tune.sections};
  // A skipped tune returns before its chart is written, with no chart and an empty chart text.
  if (!tune.unwritable.empty()) result.skipped = "cannot write " + capped_list(tune.unwritable, " ");
  if (result.skipped) return result;
  WrittenChart chart = write_chart(tune);
  result.chart_text = chart_text(chart);
  // The chart writer's notes follow the tune's counted ones. The chart is moved into its record
  // only after its text and notes are taken.
  result.notes.insert(result.notes.end(), chart.notes.begin(), chart.notes.end());
  result.chart = chart_record(std::move(chart));
  return result;
}

}  // namespace

std::vector<ImportedTune> import_text(std::string_view text, std::string_view source) {
  // A byte-order mark some editors put at the start of a UTF-8 text.
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  std::vector<ImportedTune> tunes;
  auto add = [&](Tune tune) {
    tune.source = source;
    // index counts the tunes already added, so the first is 1.
    tune.index = static_cast<int>(tunes.size()) + 1;
    tunes.push_back(imported(tune));
  };
  if (is_jazz_file(text)) {
    add(jazz_tune(text));
  } else if (holds_links(text)) {
    for (const IrealSong& song : read_links(text)) add(ireal_tune(song));
  }
  return tunes;
}

bool is_score(std::string_view name, std::string_view bytes) {
  // With no dot, rfind gives npos and min turns it into name.size(), an empty extension;
  // "Song.MXL" gives ".mxl" after lowering.
  std::string extension(name.substr(std::min(name.size(), name.rfind('.'))));
  std::ranges::transform(extension, extension.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (extension == ".musicxml" || extension == ".xml" || extension == ".mxl") return true;
  // Without a matching extension, only the first 4096 bytes are searched for a score root element.
  std::string_view start = bytes.substr(0, 4096);
  return musicxml::is_archive(bytes) || start.find("<score-partwise") != std::string_view::npos ||
         start.find("<score-timewise") != std::string_view::npos;
}

std::variant<ImportedTune, std::string> import_score(std::string_view name, std::string_view bytes) {
  try {
    std::string unpacked;
    if (musicxml::is_archive(bytes)) {
      unpacked = musicxml::score_in_archive(bytes);
      // unpacked lives to the end of the try block, so bytes may view it while read_score runs.
      bytes = unpacked;
    }
    musicxml::Score score = musicxml::read_score(bytes);
    if (score.title.empty() && name != "-") score.title = std::filesystem::path(name).stem().string();
    return imported(musicxml::score_tune(score));
  } catch (const musicxml::ScoreError& error) {
    return std::string(error.what());
  } catch (const Error&) {
    // Exact time values overflow only on durations no score writes.
    return std::string("durations too fine to count exactly");
  }
}

std::vector<ImportedTune> import_input(std::string_view name, std::string_view bytes) {
  const std::string source = report::input_name(std::string(name));
  if (is_score(name, bytes)) {
    std::variant<ImportedTune, std::string> score = import_score(name, bytes);
    if (std::string* reason = std::get_if<std::string>(&score)) {
      throw Error(ErrorKind::UnreadableScore, std::move(*reason));
    }
    ImportedTune tune = std::get<ImportedTune>(std::move(score));
    // A score's source is set here, while text tunes get theirs inside import_text.
    tune.facts.source = source;
    return {std::move(tune)};
  }
  std::vector<ImportedTune> tunes = import_text(bytes, source);
  if (tunes.empty()) throw Error(ErrorKind::UnknownInput, "no irealb://, irealbook:// or **jazz data");
  return tunes;
}

}  // namespace sorvo::import
