// Building blocks of the render tests: annotated elements, slots and
// layouts written in a line, and the two charts of the worked examples.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "render/layout.h"
#include "render/text_printer.h"
#include "render/time_grid.h"

namespace sorvo::render::fixtures {

inline AnnotatedElement chord(int t, int d, const char* symbol, std::string label = "",
                              Arrow arrow = arrow::NoArrow{}) {
  return AnnotatedElement::Chord{
      AnnotatedChord{t, d, Chord::of_string(symbol), std::move(label), arrow}};
}
inline AnnotatedElement twofive(AnnotatedElement two, AnnotatedElement five) {
  return AnnotatedElement::TwoFive{two, five};
}
inline AnnotatedElement through_passing(AnnotatedElement passing, AnnotatedElement target) {
  return AnnotatedElement::PassingChord{passing, target};
}
inline AnnotatedElement chain(std::vector<AnnotatedElement> members) {
  return AnnotatedElement::DominantChain{members};
}
inline AnnotatedElement turnaround(std::vector<AnnotatedElement> members) {
  return AnnotatedElement::Turnaround{members};
}

inline Slot slot(int t, int d, std::string name = "X") {
  return Slot{t, d, std::move(name), "", arrow::NoArrow{}};
}
// Slots of the given durations one after another from beat 0, named A, B, ...
inline std::vector<Slot> slots_lasting(const std::vector<int>& durations) {
  std::vector<Slot> slots;
  int t = 0;
  for (int d : durations) {
    slots.push_back(slot(t, d, std::string(1, static_cast<char>('A' + slots.size()))));
    t += d;
  }
  return slots;
}
inline std::string names(const std::vector<Slot>& slots) {
  std::string text;
  for (const Slot& s : slots) text += (text.empty() ? "" : " ") + s.name;
  return text;
}
inline std::vector<int> durations(const std::vector<Slot>& slots) {
  std::vector<int> ds;
  for (const Slot& s : slots) ds.push_back(static_cast<int>(s.duration.to_int()));
  return ds;
}

// The printed text of the layout, its blocks collected in order.
inline std::string print(const Layout& l) {
  std::string text;
  print_layout(l, [&](const std::string& block) { text += block; });
  return text;
}

// A layout of whole-bar slots with the given names, each a bar of its own,
// without keys, arrows or brackets.
inline Layout bars_named(const std::vector<std::string>& bar_names) {
  Layout l;
  for (const std::string& name : bar_names) {
    l.chords.push_back(ChordText{name, ""});
    l.barlines.push_back(true);
  }
  const std::size_t n = bar_names.size();
  l.arrows.resize(n);
  l.keys.resize(n);
  l.brackets.resize(n);
  return l;
}

inline Key key(const char* tonic) { return Key{Note::of_string(tonic), false}; }

// | Dm7 G7 | C | A7 | Dm7 G7 | in C.
inline std::vector<AnnotatedRegion> first_example() {
  return {{key("C"),
           {twofive(chord(0, 2, "Dm7", "IIm7"), chord(2, 2, "G7", "V7", arrow::Resolve{4})),
            chord(4, 4, "C", "IMaj"), chord(8, 4, "A7", "V7/II", arrow::Resolve{12}),
            twofive(chord(12, 2, "Dm7", "IIm7"), chord(14, 2, "G7", "V7"))}}};
}

// | Dm7 G7 Db7 | CMaj7 |, G7 reaching CMaj7 through the passing Db7.
inline std::vector<AnnotatedRegion> second_example() {
  return {{key("C"),
           {twofive(chord(0, 2, "Dm7", "IIm7"), chord(2, 1, "G7", "V7", arrow::PassResolve{3, 4})),
            through_passing(chord(3, 1, "Db7", "subV7", arrow::SubResolve{4}),
                            chord(4, 4, "CMaj7", "IMaj"))}}};
}

}  // namespace sorvo::render::fixtures
