#include "import/importer.h"

#include "import/chart_writer.h"
#include "import/distinct_texts.h"
#include "import/ireal_chart.h"
#include "import/jazz_file.h"
#include "import/report_text.h"

namespace sorvo::import {

namespace {

// Equal notes once, with their count: "F7u read as F7 (4 times)".
std::vector<std::string> counted_once(const std::vector<std::string>& notes) {
  DistinctTexts distinct;
  for (const std::string& note : notes) distinct.add(note);
  std::vector<std::string> once = distinct.texts();
  for (std::size_t i = 0; i < once.size(); ++i) {
    if (distinct.times()[i] > 1) once[i] += " (" + std::to_string(distinct.times()[i]) + " times)";
  }
  return once;
}

ImportedTune imported(const Tune& tune) {
  ImportedTune result{tune.name, static_cast<int>(tune.bars.size()), "", counted_once(tune.notes), tune.skipped};
  if (!tune.unwritable.empty()) result.skipped = "cannot write " + capped_list(tune.unwritable, " ");
  if (result.skipped) return result;
  WrittenChart chart = write_chart(tune);
  result.chart = std::move(chart.text);
  result.notes.insert(result.notes.end(), chart.notes.begin(), chart.notes.end());
  return result;
}

}  // namespace

std::vector<ImportedTune> import_text(std::string_view text) {
  // A byte-order mark some editors put at the start of a UTF-8 text.
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  std::vector<ImportedTune> tunes;
  if (is_jazz_file(text)) {
    tunes.push_back(imported(jazz_tune(text)));
  } else if (holds_links(text)) {
    for (const IrealSong& song : read_links(text)) tunes.push_back(imported(ireal_tune(song)));
  }
  return tunes;
}

}  // namespace sorvo::import
