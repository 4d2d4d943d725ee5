// What the analysis finds between chords: the progression patterns they
// form (groups) and the resolutions of dominants (arrows). Both name chords
// by their index among the analysed chords of a chart.
#pragma once

#include <cstdint>
#include <string_view>
#include <variant>

namespace sorvo {

// The analysed chords from first to last, both included.
struct ChordSpan {
  std::uint32_t first = 0;
  std::uint32_t last = 0;
  friend bool operator==(ChordSpan, ChordSpan) = default;
};

namespace group {

// Four chords leading back to the start of a phrase: I VI II V and its kin.
struct Turnaround {
  ChordSpan chords;
  friend bool operator==(Turnaround, Turnaround) = default;
};

// A II and the V it leads to. The V is the dominant a fifth below the II, or
// a tritone substitute for it a semitone below (the text output draws the
// bracket dotted for that one).
struct TwoFive {
  ChordSpan chords;
  bool substitute_five = false;
  friend bool operator==(TwoFive, TwoFive) = default;
};

// Dominants each resolving to the next, II-Vs among them.
struct DominantChain {
  ChordSpan chords;
  friend bool operator==(DominantChain, DominantChain) = default;
};

// A dominant reaching its target through a passing chord: the passing
// chord and the target.
struct PassingChord {
  ChordSpan chords;
  friend bool operator==(PassingChord, PassingChord) = default;
};

}  // namespace group

// A progression pattern. A II-V may stand inside a chain of dominants; a
// chart's groups are listed outer before inner, in time order.
using Group = std::variant<group::Turnaround, group::TwoFive, group::DominantChain, group::PassingChord>;

// "turnaround", "ii-v", "dominant-chain", "passing-chord".
std::string_view group_name(const Group& group);
ChordSpan chords_of(const Group& group);

namespace arrow {

// A dominant falling a fifth to its target.
struct Resolve {
  std::uint32_t target = 0;
  friend bool operator==(Resolve, Resolve) = default;
};

// A tritone substitute falling a semitone to its target.
struct Substitute {
  std::uint32_t target = 0;
  friend bool operator==(Substitute, Substitute) = default;
};

// A dominant reaching its target through the passing chord between them.
struct ThroughPassing {
  std::uint32_t passing = 0;
  std::uint32_t target = 0;
  friend bool operator==(ThroughPassing, ThroughPassing) = default;
};

}  // namespace arrow

// The resolution that starts at a dominant.
using Arrow = std::variant<arrow::Resolve, arrow::Substitute, arrow::ThroughPassing>;

// "resolve", "subresolve", "passing".
std::string_view arrow_name(const Arrow& arrow);
// The chord the arrow ends at.
std::uint32_t target_of(const Arrow& arrow);

}  // namespace sorvo
