// What a chord is in its key, as the analysis reads it: a degree with its
// chord kind, a dominant resolving to a degree, a tritone substitute, or no
// reading at all; and the label that prints the reading ("IIm7", "V7/II",
// "(subV7/V)", "?").
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

namespace sorvo {

// The eight chord kinds the analysis reads a chord as: its quality reduced
// to what the analysis tells apart. A chord of none of these (a sus chord,
// an augmented triad) has no kind.
enum class ChordKind : std::uint8_t {
  DominantSeventh,    // "7"
  Major,              // "Maj": a major triad, sixth or seventh
  MinorSixth,         // "m6"
  MinorSeventh,       // "m7"
  MinorMajorSeventh,  // "mMaj7"
  Minor,              // "m": a minor triad
  HalfDiminished,     // "m7b5"
  Diminished,         // "dim": a diminished seventh
};

// The kind as labels write it: "7", "Maj", "m6", "m7", "mMaj7", "m", "m7b5", "dim".
std::string_view kind_name(ChordKind kind);

// A degree of the key as a roman numeral with its alteration: I is {1, 0},
// bIII is {3, -1}, #IV is {4, 1}. A degree follows the spelling of the
// notes: in C, Eb is bIII and D# is #II.
struct Numeral {
  std::int8_t degree = 1;      // 1 (I) to 7 (VII)
  std::int8_t alteration = 0;  // -2 (bb) to 2 (##)
  std::string text() const;    // "I", "bIII", "#IV"
  bool is_tonic() const { return degree == 1 && alteration == 0; }
  friend bool operator==(Numeral, Numeral) = default;
};

namespace reading {

// A chord read as the degree of its root with its kind: "IIm7", "IMaj",
// "bVII7" (a dominant seventh at the end of its key region).
struct OnDegree {
  Numeral numeral;
  ChordKind kind;
  friend bool operator==(OnDegree, OnDegree) = default;
};

// A dominant seventh that resolves to nothing that follows it: "(II7)".
struct UnresolvedDominant {
  Numeral numeral;
  friend bool operator==(UnresolvedDominant, UnresolvedDominant) = default;
};

// A dominant seventh falling a fifth to the chord on the target degree:
// "V7/II", or "V7" when the target is the tonic. At the head of a chain of
// dominants it is written in parentheses: "(V7/VI)".
struct Dominant {
  Numeral target;
  bool heads_chain = false;
  friend bool operator==(Dominant, Dominant) = default;
};

// A dominant seventh falling a semitone to the chord on the target degree, a
// tritone substitute for that degree's dominant: "subV7/V", or "subV7" when
// the target is the tonic; "(subV7/V)" at the head of a chain.
struct TritoneSubstitute {
  Numeral target;
  bool heads_chain = false;
  friend bool operator==(TritoneSubstitute, TritoneSubstitute) = default;
};

// A chord the key gives no reading of (its root cannot be spelled as a
// degree, or it is of no kind): "?".
struct NoReading {
  friend bool operator==(NoReading, NoReading) = default;
};

}  // namespace reading

using Function = std::variant<reading::OnDegree, reading::UnresolvedDominant, reading::Dominant,
                              reading::TritoneSubstitute, reading::NoReading>;

// A chord's reading: its function in its key, and whether its label is left
// out because the group it stands in shows its role (the inner chords of a
// chain of dominants, the II of a II-V that is not of the key's scale).
struct Reading {
  Function function = reading::NoReading{};
  bool silent = false;
  friend bool operator==(const Reading&, const Reading&) = default;
};

// The label as the text output prints it: "IIm7", "(II7)", "V7/II", "(V7/VI)",
// "subV7", "?"; empty for a silent reading. The text stays valid for the
// whole run.
std::string_view label(const Reading& reading);

}  // namespace sorvo
