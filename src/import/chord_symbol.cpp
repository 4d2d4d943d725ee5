#include "import/chord_symbol.h"

#include "chords/chord.h"
#include "import/qualities.h"
#include "theory/utils.h"

namespace sorvo::import {

namespace {

// The analyser's own reading of the symbol, in its canonical spelling; none
// when the analyser cannot read it.
std::optional<std::string> canonical(const std::string& text) {
  const Outcome<Chord> chord = Chord::read(text);
  if (const Chord* read = std::get_if<Chord>(&chord)) return read->to_string();
  return std::nullopt;
}

}  // namespace

std::optional<SymbolReading> chord_symbol(std::string_view root, std::string_view quality, std::string_view bass) {
  bool shortened = false;
  std::optional<std::string_view> intervals = qualities::intervals(quality);
  for (std::size_t length = quality.size() - 1; !intervals && length > 0 && length < quality.size(); --length) {
    intervals = qualities::intervals(quality.substr(0, length));
    shortened = true;
  }
  if (!intervals) return std::nullopt;
  std::optional<std::string> symbol = interval_symbol(root, *intervals, bass);
  if (!symbol) return std::nullopt;
  return SymbolReading{*symbol, shortened};
}

std::optional<std::string> interval_symbol(std::string_view root, std::string_view intervals, std::string_view bass) {
  std::string text = std::string(root).append(":").append(intervals);
  if (!bass.empty()) text.append("/").append(bass);
  return canonical(text);
}

}  // namespace sorvo::import
