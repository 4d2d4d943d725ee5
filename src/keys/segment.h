// Key segmentation: elements are classified against the 24 candidate keys,
// every stretch gets a cost in every key, the least-cost division into key
// regions is chosen, and short excursions and lead-ins are merged back.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "chords/roman_chord.h"
#include "keys/chord_class.h"
#include "structure/structana.h"
#include "theory/note.h"
#include "theory/rational.h"

namespace sorvo::segment {

// One key region: a key name (tonic, plus "m" for minor) and its elements.
struct Segment {
  std::string key;
  std::vector<AnalysisElement> elements;
};

// The roman chords that count as diatonic; annotation reads them too.
const std::vector<RomanChord>& major_diatonic_chords();
const std::vector<RomanChord>& minor_tonic_chords();
const std::vector<RomanChord>& minor_diatonic_chords();

// "Ebm" gives ("Eb", true); "C" gives ("C", false).
std::pair<std::string, bool> key_and_is_minor(std::string_view key);

// The stages, in the order the driver runs them:
//   cm = gen_cm(arr); mcm = m_gen_cm(arr); d = gen_d(cm, mcm, arr);
//   p = optpart(d, n); segments = buildpart(p, arr, n); postprocess(segments)
// (declared below with their table types)

// ---------------------------------------------------------------------------
// Classification of an element against a key

// The candidate tonics, in tie order: majors first, then minors (whose key
// names add "m"). Each pitch class has one spelling per mode.
extern const std::array<std::string_view, 12> major_keys;
extern const std::array<std::string_view, 12> minor_keys;

// One step of a classification: when the test holds for the element's roman
// chord, the element has the class.
struct ClassTest {
  std::function<bool(const RomanChord&)> holds;
  ChordClass chord_class;
};
using ClassTests = std::vector<ClassTest>;

// Tried in order; the first test that holds decides.
const ClassTests& major_class_tests();
const ClassTests& minor_class_tests();

// The roman chord, in the key with the given tonic, of the element's
// representative chord: the first chord of a Turnaround, the last chord of
// anything else. Throws when the root cannot be spelled as a degree or the
// kind is "??".
RomanChord ae_romanize(const AnalysisElement& element, Note tonic);
// The class under the tests; any failure on the way gives Unclassified.
ChordClass ae_classify(Note tonic, const ClassTests& tests, const AnalysisElement& element);
// One class per element in the named key. Throws "Invalid note: " only for a
// key name whose tonic is not a note.
ClassArray aea_classify_by_key_major_minor(std::span<const AnalysisElement> elements, std::string_view key);
// No element is Unclassified in the key (true for no elements).
bool analyzable(std::span<const AnalysisElement> elements, std::string_view key);

// ---------------------------------------------------------------------------
// Triangular tables: cell (i, l) describes the stretch of elements i .. i + l.

template <typename T>
class TriTable {
 public:
  // Fills the table row by row, each row from l = 0 upward, with
  // cell(i, l) = fill(i, l, table); fill may read any cell already filled.
  template <typename Fill>
  static TriTable tabulate(std::size_t n, Fill fill) {
    TriTable table(n);
    table.cells_.reserve(n * (n + 1) / 2);
    for (std::size_t i = 0; i < n; ++i) {
      for (std::size_t l = 0; l < n - i; ++l) {
        table.cells_.push_back(fill(i, l, std::as_const(table)));
      }
    }
    return table;
  }

  std::size_t size() const { return n_; }  // the number of rows (elements)
  T at(std::size_t i, std::size_t l) const { return cells_[row_start(i) + l]; }

 private:
  explicit TriTable(std::size_t n) : n_(n) {}
  // Rows 0 .. i - 1 hold n + (n - 1) + ... + (n - i + 1) cells.
  std::size_t row_start(std::size_t i) const { return i * (2 * n_ + 1 - i) / 2; }

  std::size_t n_;
  std::vector<T> cells_;  // rows one after another
};

// ---------------------------------------------------------------------------
// Cost tables

// Added to a stretch's cost for each Dominant -> Tonic step inside it.
inline constexpr double resolution_weight = -1'000'000.0;

// Per stretch of the class array a:
TriTable<double> gen_k(const ClassArray& a);   // sum of the class costs
TriTable<bool> gen_r(const ClassArray& a);     // holds a Tonic
TriTable<bool> gen_u(const ClassArray& a);     // holds no Unclassified
TriTable<bool> gen_dia(const ClassArray& a);   // holds a Tonic or Diatonic
TriTable<int> gen_rpd(const ClassArray& a);    // Dominant -> Tonic steps inside
// Exactly one of the two is Borrowed.
bool is_trans(ChordClass a, ChordClass b);
// mi[i]: the last k < i with is_trans(a[k], a[k + 1]), or -1.
std::vector<std::ptrdiff_t> gen_mi(const ClassArray& a);
// The borrowed-chord rule: neither end is Borrowed and every run of
// non-Borrowed elements holds a Tonic or Diatonic one.
TriTable<bool> gen_m(const ClassArray& a);
TriTable<bool> gen_s(const ClassArray& a);    // admissible in a major key
TriTable<bool> m_gen_s(const ClassArray& a);  // admissible in a minor key
// Cost of each stretch as a region of a major (minor) key: +infinity where
// it is not admissible, else gen_k + gen_rpd * resolution_weight.
TriTable<double> gen_c(const ClassArray& a);
TriTable<double> m_gen_c(const ClassArray& a);

// A cost table per candidate tonic name (minor tonics without the "m").
using CostMap = std::map<std::string, TriTable<double>, std::less<>>;
CostMap gen_cm(std::span<const AnalysisElement> elements);
CostMap m_gen_cm(std::span<const AnalysisElement> elements);

// ---------------------------------------------------------------------------
// Optimal partition

inline constexpr double segment_penalty = 1000.0;
inline constexpr double singleton_cost = 1'000'000'000.0;

// A key name held in a few bytes, since the best-key and choice tables have
// one per cell: a tonic and a mode, or no key at all.
class KeyName {
 public:
  KeyName() = default;  // the empty name of a stretch that no key admits
  KeyName(Note tonic, bool is_minor)
      : letter_(static_cast<std::int8_t>(tonic.n())),
        alt_(static_cast<std::int8_t>(tonic.alt())),
        minor_(is_minor) {}

  bool empty() const { return letter_ < 0; }
  std::string to_string() const;  // "Eb", "F#m", or "" when empty
  friend bool operator==(KeyName, KeyName) = default;

 private:
  std::int8_t letter_ = -1;
  std::int8_t alt_ = 0;
  bool minor_ = false;
};

struct KeyCost {
  double cost;
  KeyName key;
};
using BestKeyTable = TriTable<KeyCost>;

// The end of the best division of elements 0 .. k: its last segment starts at
// `start` and is in `key`; `total` is the division's cost.
struct Choice {
  std::size_t start;
  KeyName key;
  double total;
};
using ChoiceTable = std::vector<Choice>;

// The key of a lone element that no key admits: the root of its last chord,
// minor when that chord is of a minor kind.
KeyName singletonkey(const AnalysisElement& element);
// The cheapest key of every stretch (earlier candidates win ties); a lone
// element that fits no key gets singleton_cost in its singletonkey.
BestKeyTable gen_d(const CostMap& cm, const CostMap& mcm, std::span<const AnalysisElement> elements);
// Least total cost over all divisions of 0 .. k, plus segment_penalty per
// cut; on equal totals the earliest start of the last segment wins.
ChoiceTable optpart(const BestKeyTable& d, std::size_t n);
// The segments of the best division of all n elements, in chart order.
std::vector<Segment> buildpart(const ChoiceTable& p, std::span<const AnalysisElement> elements, std::size_t n);

// ---------------------------------------------------------------------------
// Post-processing merges

// The degree of k1's tonic above k2's tonic, plus "m" when k1 is minor:
// (Dm, C) gives "IIm". Throws "<a> - <b> results in invalid interval" when
// the tonics are too far apart in spelling.
std::string roman_intvl_of_key(std::string_view k1, std::string_view k2);
// Same mode and same pitch class of the degree: "#IV" and "bV" match.
bool key_equiv(std::string_view relative1, std::string_view relative2);

// Duration in beats; a Turnaround counts with the mean of its members.
Rational ae_dur(const AnalysisElement& element);
// The key's Tonic elements last less than half of the whole.
bool is_SRC(std::span<const AnalysisElement> elements, std::string_view key);
// Two plain chords, Dominant then Tonic in the key.
bool is_simple_V_I_chords(std::span<const AnalysisElement> elements, std::string_view key);
// One plain chord, the key's Tonic.
bool is_simple_I_chord(std::span<const AnalysisElement> elements, std::string_view key);
// Exactly one element.
bool simple_IVm(std::span<const AnalysisElement> elements);

bool is_IV_IVm_I_prefix(std::string_view k1, std::string_view k2, std::string_view k3,
                        std::span<const AnalysisElement> e1, std::span<const AnalysisElement> e2);
bool is_x_I_prefix(std::string_view k1, std::string_view k2, std::span<const AnalysisElement> e1);
bool is_I_IV_IVm_I(std::string_view k1, std::string_view k2, std::string_view k3,
                   std::string_view k4, std::span<const AnalysisElement> e2, std::span<const AnalysisElement> e3);
bool is_I_x_I(std::string_view k1, std::string_view k2, std::string_view k3,
              std::span<const AnalysisElement> e2);

// The two prefix merges look at the head of the list only, once each.
std::vector<Segment> merge_IV_IVm_I_prefix(std::vector<Segment> segments);
std::vector<Segment> merge_x_I_prefix(std::vector<Segment> segments);
// The scanning merges test every position, and again after each merge.
std::vector<Segment> merge_I_IV_IVm_I(std::vector<Segment> segments);
std::vector<Segment> merge_I_x_I(std::vector<Segment> segments);
// The four merges, in the order above.
std::vector<Segment> postprocess(std::vector<Segment> segments);

}  // namespace sorvo::segment
