// The analysis of one tune as the page's script reads it: a compact JSON
// object holding the chords as written and as analysed, the key regions and
// the groups, with indices between them. The page draws from this alone.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "analysis/analysed_chart.h"

namespace sorvo::view {

// The explanations of the labels of a page's tunes, each text once: the
// tunes' data name them by their place in the list. Tunes share most of
// them, as they are written without the names of keys and chords.
class Explanations {
 public:
  // The text's place in the list.
  std::size_t add(std::string text);
  // The list as a JSON array, safe to place inside a <script> element.
  std::string json() const;

 private:
  std::unordered_map<std::string, std::size_t> places_;
  std::vector<const std::string*> texts_;
};

// The tune's data, limited to what the text output shows: the chords that
// start before the unfinished last 4-beat bar, and the regions, groups and
// arrows among them, the explanations of the labels added to the page's.
// Safe to place inside a <script> element.
std::string tune_data(const AnalysedChart& chart, Explanations& explanations);

// A JSON string literal that can stand inside a <script> element: "<" is
// written as \u003c, so no text can close the element.
std::string script_safe_string(std::string_view text);

}  // namespace sorvo::view
