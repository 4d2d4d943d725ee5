// Building blocks of the render tests: labelled elements laid out flat,
// chords, pieces and layouts written in a line, and the two charts of the
// worked examples.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "analysis/flattening.h"
#include "render/layout.h"
#include "render/text_printer.h"
#include "render/time_grid.h"
#include "chords/roman_chord.h"
#include "support/element_trees.h"
#include "theory/roman.h"

namespace sorvo::render::fixtures {

// The reading a label prints, so that fixtures read as the text output
// shows them: "IIm7", "V7/II", "(II7)", "?"; empty for a silent reading.
// "V7" reads as a dominant resolving to the tonic.
inline Reading reading_of(const std::string& text) {
  if (text.empty()) return Reading{reading::NoReading{}, true};
  if (text == "?") return Reading{reading::NoReading{}};
  const bool in_parentheses = text.front() == '(';
  const std::string core = in_parentheses ? text.substr(1, text.size() - 2) : text;
  for (const std::string function : {"V7", "subV7"}) {
    if (core != function && !core.starts_with(function + "/")) continue;
    const Numeral target = core == function ? Numeral{} : Roman::of_string(core.substr(function.size() + 1)).to_numeral();
    if (function == "V7") return Reading{reading::Dominant{target, in_parentheses}};
    return Reading{reading::TritoneSubstitute{target, in_parentheses}};
  }
  const RomanChord roman = RomanChord::of_string(core);
  if (in_parentheses) return Reading{reading::UnresolvedDominant{roman.root().to_numeral()}};
  return Reading{reading::OnDegree{roman.root().to_numeral(), roman.kind()}};
}

inline AnnotatedChord annotated(int t, int d, const char* symbol, const std::string& label = "",
                                TimedArrow arrow = timed_arrow::NoArrow{}) {
  return AnnotatedChord{t, d, Chord::of_string(symbol), reading_of(label), arrow};
}
inline AnnotatedElement chord(int t, int d, const char* symbol, const std::string& label = "",
                              TimedArrow arrow = timed_arrow::NoArrow{}) {
  return annotated(t, d, symbol, label, arrow);
}
using sorvo::testing::dominant_chain;
using sorvo::testing::passing_chord;
using sorvo::testing::turnaround;
using sorvo::testing::two_five;

// A region's key and its labelled elements.
struct LabelledRegion {
  Key key;
  std::vector<AnnotatedElement> elements;
};

// A chart's labelled regions, laid out flat as the analysed chart holds them.
inline AnalysedChart flat(const std::vector<LabelledRegion>& regions) {
  analysis::Flattening flattening;
  for (std::size_t r = 0; r < regions.size(); ++r) {
    for (const AnnotatedElement& element : regions[r].elements) flattening.add(r, regions[r].key, element);
  }
  return flattening.take();
}

// Analysed chords, as the grid and the layout read them: arrows name their
// targets by index.
inline AnalysedChord analysed(int t, int d, const char* symbol, const std::string& label = "",
                              std::optional<Arrow> arrow = std::nullopt) {
  return AnalysedChord{t, d, Chord::of_string(symbol), 0, 0, reading_of(label), arrow};
}
inline Arrow resolve(std::uint32_t target) { return arrow::Resolve{target}; }
inline Arrow substitute(std::uint32_t target) { return arrow::Substitute{target}; }
inline Arrow through(std::uint32_t passing, std::uint32_t target) { return arrow::ThroughPassing{passing, target}; }
// A chart of the given analysed chords, in one region in C.
inline AnalysedChart chart_of(std::vector<AnalysedChord> chords) {
  AnalysedChart chart;
  for (AnalysedChord& chord : chords) chart.chords.push_back(std::move(chord));
  return chart;
}

// C chords of the given durations one after another from beat 0, each
// numbered as the written chord it stands for, so that the slots pointing at
// them can be told apart (see letters).
inline std::vector<AnalysedChord> chords_lasting(const std::vector<int>& durations) {
  std::vector<AnalysedChord> chords;
  int t = 0;
  for (int d : durations) {
    chords.push_back(analysed(t, d, "C"));
    chords.back().written = static_cast<std::uint32_t>(chords.size() - 1);
    t += d;
  }
  return chords;
}
// Each chord whole, as the grid builder first takes it.
template <typename Chords>
std::vector<Piece> pieces_of(const Chords& chords) {
  std::vector<Piece> pieces;
  for (const AnalysedChord& c : chords) pieces.push_back(Piece{c.onset, c.duration, &c});
  return pieces;
}

// The slots' chord names, or their chords' labels; "/" for a continuation piece.
inline std::string names(const Grid& slots) {
  std::string text;
  for (std::size_t i = 0; i < slots.size(); ++i) {
    const AnalysedChord* c = slots[i].chord;
    text += (i == 0 ? "" : " ") + (c != nullptr ? c->chord.to_string() : "/");
  }
  return text;
}
inline std::string labels(const Grid& slots) {
  std::string text;
  for (std::size_t i = 0; i < slots.size(); ++i) {
    const AnalysedChord* c = slots[i].chord;
    text += i == 0 ? "" : " ";
    text += c != nullptr ? label(c->reading) : "/";
  }
  return text;
}
// The slots' chords of chords_lasting as letters, A the first.
inline std::string letters(const Grid& slots) {
  std::string text;
  for (std::size_t i = 0; i < slots.size(); ++i) {
    const AnalysedChord* c = slots[i].chord;
    text += i == 0 ? "" : " ";
    text += c != nullptr ? std::string(1, static_cast<char>('A' + c->written)) : "/";
  }
  return text;
}
inline std::vector<bool> bar_starts(const Grid& slots) {
  std::vector<bool> bars;
  for (std::size_t i = 0; i < slots.size(); ++i) bars.push_back(starts_bar(slots[i]));
  return bars;
}
inline std::vector<int> starts(const Grid& slots) {
  std::vector<int> ts;
  for (std::size_t i = 0; i < slots.size(); ++i) ts.push_back(static_cast<int>(slots[i].start));
  return ts;
}

// The printed text of the layout, its blocks collected in order.
inline std::string print(const Layout& l) {
  std::string text;
  print_layout(l, [&](const std::string& block) { text += block; });
  return text;
}

// A layout made by hand, with the chords its slots point at and the texts
// printed under them (any text, to set a column's width): moved, never
// copied, so that the slots keep pointing at its own chords.
struct HandLayout {
  HandLayout() = default;
  HandLayout(HandLayout&&) = default;
  std::vector<AnalysedChord> chords;
  Layout layout;
  // The text under each chord, by the number of the written chord it stands for.
  std::vector<std::string> labels;
  std::string_view label_of(const AnalysedChord& chord) const { return labels[chord.written]; }
};

// A layout of whole-bar slots, each a bar of its own, one per chord given as
// symbol and the text under it; without keys, arrows or brackets.
inline HandLayout bars_of(const std::vector<std::pair<const char*, std::string>>& bars) {
  HandLayout l;
  for (const auto& [symbol, label] : bars) {
    l.chords.push_back(analysed(static_cast<int>(4 * l.chords.size()), 4, symbol));
    l.chords.back().written = static_cast<std::uint32_t>(l.labels.size());
    l.labels.push_back(label);
  }
  for (const AnalysedChord& c : l.chords) {
    l.layout.slots.push_back(Slot{c.onset, &c});
  }
  l.layout.arrows.resize(bars.size());
  return l;
}
// The printed text of a hand-made layout, with its own texts under the chords.
inline std::string print(const HandLayout& l) {
  std::string text;
  print_layout(
      l.layout, [&](const std::string& block) { text += block; },
      [&](const AnalysedChord& chord) { return l.label_of(chord); });
  return text;
}

// Whole-bar C chords whose labels set the columns' widths.
inline HandLayout bars_labelled(const std::vector<std::string>& labels) {
  std::vector<std::pair<const char*, std::string>> bars;
  for (const std::string& label : labels) bars.emplace_back("C", label);
  return bars_of(bars);
}

inline Key key(const char* tonic) { return Key{Note::of_string(tonic), false}; }

// | Dm7 G7 | C | A7 | Dm7 G7 | in C.
inline AnalysedChart first_example() {
  return flat({{key("C"),
           {two_five(chord(0, 2, "Dm7", "IIm7"), chord(2, 2, "G7", "V7", timed_arrow::Resolve{4})),
            chord(4, 4, "C", "IMaj"), chord(8, 4, "A7", "V7/II", timed_arrow::Resolve{12}),
            two_five(chord(12, 2, "Dm7", "IIm7"), chord(14, 2, "G7", "V7"))}}});
}

// | Dm7 G7 Db7 | CMaj7 |, G7 reaching CMaj7 through the passing Db7.
inline AnalysedChart second_example() {
  return flat({{key("C"),
           {two_five(chord(0, 2, "Dm7", "IIm7"), chord(2, 1, "G7", "V7", timed_arrow::PassResolve{3, 4})),
            passing_chord(chord(3, 1, "Db7", "subV7", timed_arrow::SubResolve{4}),
                            chord(4, 4, "CMaj7", "IMaj"))}}});
}

}  // namespace sorvo::render::fixtures
