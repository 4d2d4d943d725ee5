#include "import/importer.h"

#include <algorithm>

#include "import/chart_writer.h"
#include "import/ireal_chart.h"
#include "import/jazz_file.h"

namespace sorvo::import {

namespace {

std::string joined(const std::vector<std::string>& items) {
  std::string text;
  for (const std::string& item : items) text += (text.empty() ? "" : " ") + item;
  return text;
}

// Equal notes once, with their count: "F7u read as F7 (4 times)".
std::vector<std::string> counted_once(const std::vector<std::string>& notes) {
  std::vector<std::string> once;
  std::vector<int> times;
  for (const std::string& note : notes) {
    auto seen = std::ranges::find(once, note);
    if (seen == once.end()) {
      once.push_back(note);
      times.push_back(1);
    } else {
      ++times[static_cast<std::size_t>(seen - once.begin())];
    }
  }
  for (std::size_t i = 0; i < once.size(); ++i) {
    if (times[i] > 1) once[i] += " (" + std::to_string(times[i]) + " times)";
  }
  return once;
}

ImportedTune imported(const Tune& tune) {
  ImportedTune result{tune.name, static_cast<int>(tune.bars.size()), "", counted_once(tune.notes), tune.skipped};
  if (!tune.unwritable.empty()) result.skipped = "cannot write " + joined(tune.unwritable);
  if (result.skipped) return result;
  WrittenChart chart = write_chart(tune);
  result.chart = std::move(chart.text);
  result.notes.insert(result.notes.end(), chart.notes.begin(), chart.notes.end());
  return result;
}

}  // namespace

std::vector<ImportedTune> import_text(std::string_view text) {
  std::vector<ImportedTune> tunes;
  if (is_jazz_file(text)) {
    tunes.push_back(imported(jazz_tune(text)));
  } else if (holds_links(text)) {
    for (const IrealSong& song : read_links(text)) tunes.push_back(imported(ireal_tune(song)));
  }
  return tunes;
}

}  // namespace sorvo::import
