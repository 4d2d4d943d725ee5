/*
 * Splits a chart's elements into key segments named by text, then merges some of them back. Each
 * element is classified in each of the 24 keys by ordered tests on its roman reading. gen_cm and
 * m_gen_cm turn those classes into one triangular cost table per tonic, where cell (i, l) prices
 * elements i through i + l, or holds infinity when the key does not admit them. gen_d keeps the
 * cheapest key of each cell, optpart finds the cheapest division, and buildpart reads the segments
 * back. postprocess then joins lead-ins and short excursions into the keys around them.
 */
#include "keys/segment.h"

#include <algorithm>
#include <initializer_list>
#include <limits>

#include "theory/roman.h"
#include "theory/utils.h"

namespace sorvo::segment {

namespace {

// Marks a stretch that a key does not admit, and a minimum not yet beaten in mincostandkey; every
// finite cost compares less than it.
constexpr double infinity = std::numeric_limits<double>::infinity();

// Parses each text once into a RomanChord, keeping the order of the list; each static list below
// calls this only on its first use.
std::vector<RomanChord> roman_chords(std::initializer_list<std::string_view> texts) {
  std::vector<RomanChord> chords;
  chords.reserve(texts.size());
  for (std::string_view text : texts) chords.push_back(RomanChord::of_string(text));
  return chords;
}

// Each list is built on first use and lives as long as the program, so member_of can hold a
// reference to it.
const std::vector<RomanChord>& major_dominant_chords() {
  static const auto chords = roman_chords({"V7", "bII7"});
  return chords;
}
const std::vector<RomanChord>& major_secondary_dominant_chords() {
  static const auto chords = roman_chords({"VI7", "VII7", "I7", "II7", "III7"});
  return chords;
}
const std::vector<RomanChord>& major_substitute_dominant_chords() {
  static const auto chords = roman_chords({"bIII7", "bV7", "bVI7", "IV7", "bVII7"});
  return chords;
}
// bVII7 is also a major substitute dominant; that test comes earlier in major_class_tests, so a
// bVII7 in a major key classes as SubstituteDominant, never Borrowed.
const std::vector<RomanChord>& major_borrowed_chords() {
  static const auto chords = roman_chords({"Im7", "IIm7b5", "bIIIMaj", "IVm", "IVm6", "IVm7",
                                           "IVmMaj7", "Vm", "Vm6", "Vm7", "bVIMaj", "bVII7"});
  return chords;
}
const std::vector<RomanChord>& minor_dominant_chords() {
  static const auto chords = roman_chords({"V7", "bII7"});
  return chords;
}
const std::vector<RomanChord>& minor_secondary_dominant_chords() {
  static const auto chords = roman_chords({"VI7", "bVII7", "I7", "II7", "bIII7", "IV7"});
  return chords;
}
const std::vector<RomanChord>& minor_substitute_dominant_chords() {
  // bII7 and II7 are also in the minor dominant and secondary-dominant lists, whose tests come
  // first, so in a minor key those two are always caught before this test.
  static const auto chords = roman_chords({"bII7", "II7", "bV7", "bVI7", "VII7"});
  return chords;
}

// The three kinds of class test.
std::function<bool(const RomanChord&)> is_chord(std::string_view text) {
  // The text is parsed once, when the test is made, and the lambda holds the parsed chord by
  // value.
  return [chord = RomanChord::of_string(text)](const RomanChord& r) { return r == chord; };
}
std::function<bool(const RomanChord&)> member_of(const std::vector<RomanChord>& list) {
  // Captures the list by reference; the lists passed here are function-local statics, built before
  // the static ClassTests that holds the test.
  return [&list](const RomanChord& r) { return std::ranges::find(list, r) != list.end(); };
}
std::function<bool(const RomanChord&)> kind_is(std::string_view kind) {
  // Keeps the string_view itself, so the viewed text must outlive the test; the callers pass a
  // literal.
  return [kind](const RomanChord& r) { return r.kind() == kind; };
}

// Chords of these kinds make a fallback key minor.
constexpr std::array<std::string_view, 5> minor_kinds = {"m6", "m7", "mMaj7", "m", "m7b5"};

// Keys a first segment may lead in from, and keys a passage may stray to,
// relative to the key that follows or surrounds it.
constexpr std::array<std::string_view, 5> lead_in_keys = {"IIm", "IIIm", "IV", "IVm", "VIm"};
// Unlike lead_in_keys it lacks IVm, so is_I_x_I never merges a IVm excursion; in this file, an
// inner IVm segment is merged only by merge_I_IV_IVm_I.
constexpr std::array<std::string_view, 4> excursion_keys = {"IIm", "IIIm", "IV", "VIm"};

// Exact text match, unlike is_equiv_to_one_of, which compares degrees with Roman::equiv.
template <std::size_t N>
bool is_one_of(std::string_view text, const std::array<std::string_view, N>& list) {
  return std::ranges::find(list, text) != list.end();
}

}  // namespace

// IMaj is here too, but the Tonic test comes first in major_class_tests, so a IMaj chord always
// classes as Tonic; gen_dia counts both classes anyway.
const std::vector<RomanChord>& major_diatonic_chords() {
  static const auto chords = roman_chords({"IMaj", "IIm", "IIm6", "IIm7", "IIIm", "IIIm7",
                                           "IVMaj", "VIm", "VIm6", "VIm7", "VImMaj7", "VIIm7b5"});
  return chords;
}
const std::vector<RomanChord>& minor_tonic_chords() {
  static const auto chords = roman_chords({"Im", "Im6", "Im7", "ImMaj7"});
  return chords;
}
const std::vector<RomanChord>& minor_diatonic_chords() {
  static const auto chords =
      roman_chords({"IIm", "IIm7b5", "IIm7", "bIIIMaj", "IVm", "IVm6", "IVm7", "Vm", "Vm7",
                    "bVIMaj", "VIm7b5", "bVIIdim", "bVIIm7b5"});
  return chords;
}

// A trailing m marks a minor key and is stripped: "Am" gives {"A", true} and "Bb" gives {"Bb",
// false}.
std::pair<std::string, bool> key_and_is_minor(std::string_view key) {
  if (!key.empty() && key.back() == 'm') return {std::string(key.substr(0, key.size() - 1)), true};
  return {std::string(key), false};
}

// ---------------------------------------------------------------------------
// Classification

const std::array<std::string_view, 12> major_keys = {"Gb", "Db", "Ab", "Eb", "Bb", "F",
                                                     "C",  "G",  "D",  "A",  "E",  "B"};
// Twelve tonics per mode, one spelling per pitch class; candidates takes the majors and then the
// minors in these orders, which gives the tie order of mincostandkey.
const std::array<std::string_view, 12> minor_keys = {"Eb", "Bb", "F",  "C",  "G",  "D",
                                                     "A",  "E",  "B",  "F#", "C#", "G#"};

// The tests run in this order and the first that holds decides, so a chord found in several lists
// takes the earliest class; Borrowed is tried last.
const ClassTests& major_class_tests() {
  static const ClassTests tests = {
      {is_chord("IMaj"), ChordClass::Tonic},
      {member_of(major_diatonic_chords()), ChordClass::Diatonic},
      {member_of(major_dominant_chords()), ChordClass::Dominant},
      {member_of(major_secondary_dominant_chords()), ChordClass::SecondaryDominant},
      {member_of(major_substitute_dominant_chords()), ChordClass::SubstituteDominant},
      {kind_is("dim"), ChordClass::Diminished},
      {member_of(major_borrowed_chords()), ChordClass::Borrowed},
  };
  return tests;
}

// There is no Borrowed test, so nothing classes as Borrowed in a minor key; the minor tables
// accordingly use m_gen_s, without the borrowed-run rule of gen_m.
const ClassTests& minor_class_tests() {
  static const ClassTests tests = {
      {member_of(minor_tonic_chords()), ChordClass::Tonic},
      {member_of(minor_diatonic_chords()), ChordClass::Diatonic},
      {member_of(minor_dominant_chords()), ChordClass::Dominant},
      {member_of(minor_secondary_dominant_chords()), ChordClass::SecondaryDominant},
      {member_of(minor_substitute_dominant_chords()), ChordClass::SubstituteDominant},
      {kind_is("dim"), ChordClass::Diminished},
  };
  return tests;
}

// A turnaround is read from its first chord and any other element from its last; that chord is
// then spelled as a degree above the tonic.
RomanChord ae_romanize(const AnalysisElement& element, Note tonic) {
  const AnalysisElement& representative = element.get_if<AnalysisElement::Turnaround>() != nullptr
                                 ? structana::firstchord(element)
                                 : structana::lastchord(element);
  return structana::romanize(structana::ae_c(representative), tonic);
}

ChordClass ae_classify(Note tonic, const ClassTests& tests, const AnalysisElement& element) {
  // The try covers both the romanizing and the tests, so an Error from either makes the element
  // Unclassified instead of ending the whole classification.
  try {
    const RomanChord chord = ae_romanize(element, tonic);
    for (const ClassTest& test : tests) {
      if (test.holds(chord)) return test.chord_class;
    }
    return ChordClass::Unclassified;
  } catch (const Error&) {
    // An unspellable degree or a kind outside the eight fits no test.
    return ChordClass::Unclassified;
  }
}

namespace {

// One class per element, index for index, all in the same tonic and with the same tests.
ClassArray classify_all(std::span<const AnalysisElement> elements, Note tonic, const ClassTests& tests) {
  ClassArray classes;
  classes.reserve(elements.size());
  for (const AnalysisElement& element : elements) classes.push_back(ae_classify(tonic, tests, element));
  return classes;
}

}  // namespace

// The key text is a tonic with an optional trailing m, as KeyName::to_string writes it: "F#m" is
// classified with the minor tests on F#.
ClassArray aea_classify_by_key_major_minor(std::span<const AnalysisElement> elements, std::string_view key) {
  const auto [tonic, is_minor] = key_and_is_minor(key);
  return classify_all(elements, Note::of_string(tonic),
                      is_minor ? minor_class_tests() : major_class_tests());
}

// True when no element is Unclassified in the key; none_of also gives true for no elements.
bool analyzable(std::span<const AnalysisElement> elements, std::string_view key) {
  return std::ranges::none_of(aea_classify_by_key_major_minor(elements, key),
                              [](ChordClass c) { return c == ChordClass::Unclassified; });
}

// ---------------------------------------------------------------------------
// Cost tables

namespace {

// A table whose row i runs a fold over a[i], a[i + 1], ...: cell (i, 0) is
// single(a[i]) and cell (i, l) joins cell (i, l - 1) with single(a[i + l]).
template <typename T, typename Single, typename Join>
TriTable<T> gen_running(const ClassArray& a, Single single, Join join) {
  // Cell (i, l) reads cell (i, l - 1) of the table being built, so tabulate must already have
  // filled the shorter cells of the row.
  return TriTable<T>::tabulate(a.size(), [&](std::size_t i, std::size_t l, const TriTable<T>& t) {
    return l == 0 ? single(a[i]) : join(t.at(i, l - 1), single(a[i + l]));
  });
}

// Cellwise AND of two tables of the same size, used to combine the admissibility conditions.
TriTable<bool> both(const TriTable<bool>& x, const TriTable<bool>& y) {
  return TriTable<bool>::tabulate(x.size(), [&](std::size_t i, std::size_t l, const auto&) {
    return x.at(i, l) && y.at(i, l);
  });
}

// An admissible stretch costs the sum of its class costs plus resolution_weight for each Dominant
// -> Tonic step inside it; any other stretch is infinite, so mincostandkey never picks this key
// for it.
TriTable<double> priced(const TriTable<bool>& admissible, const ClassArray& a) {
  const TriTable<double> k = gen_k(a);
  const TriTable<int> rpd = gen_rpd(a);
  return TriTable<double>::tabulate(a.size(), [&](std::size_t i, std::size_t l, const auto&) {
    return admissible.at(i, l) ? k.at(i, l) + static_cast<double>(rpd.at(i, l)) * resolution_weight
                               : infinity;
  });
}

bool is_tonic(ChordClass c) { return c == ChordClass::Tonic; }

// Builds one table per tonic, stored under the tonic text; the caller picks price and tests
// together (gen_c with the major tests, m_gen_c with the minor tests).
CostMap gen_map(std::span<const AnalysisElement> elements, std::span<const std::string_view> tonics,
                const ClassTests& tests, TriTable<double> (*price)(const ClassArray&)) {
  CostMap map;
  for (std::string_view tonic : tonics) {
    map.emplace(tonic, price(classify_all(elements, Note::of_string(tonic), tests)));
  }
  return map;
}

}  // namespace

// Cell (i, l) is the sum of cost over the classes of elements i through i + l.
TriTable<double> gen_k(const ClassArray& a) { return gen_running<double>(a, cost, std::plus<>()); }

// True when the stretch holds at least one Tonic.
TriTable<bool> gen_r(const ClassArray& a) {
  return gen_running<bool>(a, is_tonic, std::logical_or<>());
}

// True when no element of the stretch is Unclassified.
TriTable<bool> gen_u(const ClassArray& a) {
  return gen_running<bool>(a, [](ChordClass c) { return c != ChordClass::Unclassified; },
                           std::logical_and<>());
}

// True when the stretch holds a Tonic or Diatonic element; gen_m needs one in each non-borrowed
// run.
TriTable<bool> gen_dia(const ClassArray& a) {
  return gen_running<bool>(
      a, [](ChordClass c) { return c == ChordClass::Tonic || c == ChordClass::Diatonic; },
      std::logical_or<>());
}

// Counts the Dominant -> Tonic steps with both elements inside the stretch, so a step onto element
// i from before it is not counted. Example: D, T, D, T gives row 0 = 0, 1, 1, 2.
TriTable<int> gen_rpd(const ClassArray& a) {
  return TriTable<int>::tabulate(a.size(), [&](std::size_t i, std::size_t l, const auto& t) {
    if (l == 0) return 0;
    const bool resolves = a[i + l - 1] == ChordClass::Dominant && a[i + l] == ChordClass::Tonic;
    return t.at(i, l - 1) + (resolves ? 1 : 0);
  });
}

// True when exactly one of the two is Borrowed, that is, at a boundary between a borrowed run and
// a non-borrowed run.
bool is_trans(ChordClass a, ChordClass b) {
  return (a == ChordClass::Borrowed) != (b == ChordClass::Borrowed);
}

// mi[i] is the last index of the run before the one holding element i, or -1 in the first run.
// Example: Diatonic, Borrowed, Tonic gives mi = -1, 0, 1.
std::vector<std::ptrdiff_t> gen_mi(const ClassArray& a) {
  std::vector<std::ptrdiff_t> mi(a.size());
  std::ptrdiff_t last = -1;
  for (std::size_t i = 0; i < a.size(); ++i) {
    mi[i] = last;
    if (i + 1 < a.size() && is_trans(a[i], a[i + 1])) last = static_cast<std::ptrdiff_t>(i);
  }
  return mi;
}

// Each switch between borrowed and not borrowed ends a run; a stretch whose
// last run is not borrowed is accepted when the stretch up to the run before
// (which must then end on a non-borrowed element) is, and the last run holds a
// diatonic chord.
TriTable<bool> gen_m(const ClassArray& a) {
  const TriTable<bool> dia = gen_dia(a);
  const std::vector<std::ptrdiff_t> mi = gen_mi(a);
  return TriTable<bool>::tabulate(a.size(), [&](std::size_t i, std::size_t l, const auto& m) {
    // j is the stretch's last element; runs alternate between borrowed and non-borrowed, so the
    // checks below peel them off two at a time.
    const std::size_t j = i + l;
    const auto start = static_cast<std::ptrdiff_t>(i);
    // A stretch that starts on a Borrowed element is never accepted.
    if (a[i] == ChordClass::Borrowed) return false;
    // No boundary lies inside the stretch, so it is one non-borrowed run; it is accepted when that
    // run holds a Tonic or Diatonic.
    if (mi[j] < start) return dia.at(i, l);
    // k ends the run before j's run, so k + 1 through j is the stretch's last run.
    const auto k = static_cast<std::size_t>(mi[j]);
    // k's run starts at or before i, so the stretch is a non-borrowed run followed by a borrowed
    // run, and it is refused; every stretch ending on a borrowed run ends up here.
    if (mi[k] < start) return false;
    // Strips the last two runs and asks whether the prefix through mi[k] is accepted, a shorter
    // cell already filled in this row, and whether k through j holds a Tonic or Diatonic. Example:
    // Diatonic, Borrowed, Tonic with i = 0 gives k = 1 and m(0, 0) && dia(1, 1), both true.
    return m.at(i, static_cast<std::size_t>(mi[k]) - i) && dia.at(k, j - k);
  });
}

// Major-key admissibility: a Tonic, no Unclassified element, and the borrowed-run rule of gen_m.
TriTable<bool> gen_s(const ClassArray& a) { return both(m_gen_s(a), gen_m(a)); }

// Minor-key admissibility without gen_m; it is also the first half of gen_s.
TriTable<bool> m_gen_s(const ClassArray& a) { return both(gen_r(a), gen_u(a)); }

TriTable<double> gen_c(const ClassArray& a) { return priced(gen_s(a), a); }

TriTable<double> m_gen_c(const ClassArray& a) { return priced(m_gen_s(a), a); }

// Makes one priced table per major tonic, under the same texts that candidates later looks up;
// m_gen_cm does the same with minor_keys and the minor tests.
CostMap gen_cm(std::span<const AnalysisElement> elements) {
  return gen_map(elements, major_keys, major_class_tests(), gen_c);
}

CostMap m_gen_cm(std::span<const AnalysisElement> elements) {
  return gen_map(elements, minor_keys, minor_class_tests(), m_gen_c);
}

// ---------------------------------------------------------------------------
// Optimal partition

std::string KeyName::to_string() const {
  if (empty()) return "";
  // The note is rebuilt from its letter and alteration, and a minor key gets a trailing m, the
  // form that key_and_is_minor reads back.
  return Note::of_n_alt(letter_, alt_).to_string() + (minor_ ? "m" : "");
}

// The root of the element's last chord, minor when that chord's kind text is one of minor_kinds.
KeyName singletonkey(const AnalysisElement& element) {
  const SimplifiedChord& chord = structana::ae_c(structana::lastchord(element));
  return KeyName(chord.root(), is_one_of(chord.kind(), minor_kinds));
}

namespace {

// The table pointer refers into a CostMap, which must outlive every Candidate built from it.
struct Candidate {
  const TriTable<double>* table;
  KeyName key;
};

// Throws Not_found when the map has no table for the tonic.
const TriTable<double>& table_of(const CostMap& map, std::string_view tonic) {
  const auto found = map.find(tonic);
  if (found == map.end()) throw Not_found();
  return found->second;
}

// The 24 candidate keys with their tables, in tie order.
std::vector<Candidate> candidates(const CostMap& cm, const CostMap& mcm) {
  std::vector<Candidate> all;
  for (std::string_view tonic : major_keys) {
    all.push_back({&table_of(cm, tonic), KeyName(Note::of_string(tonic), false)});
  }
  for (std::string_view tonic : minor_keys) {
    all.push_back({&table_of(mcm, tonic), KeyName(Note::of_string(tonic), true)});
  }
  return all;
}

// Strict < keeps the earliest candidate among equal costs; when every candidate is infinite, the
// result keeps an infinite cost and a default KeyName.
KeyCost mincostandkey(const std::vector<Candidate>& keys, std::size_t i, std::size_t l) {
  KeyCost best{infinity, KeyName()};
  for (const Candidate& candidate : keys) {
    const double c = candidate.table->at(i, l);
    if (c < best.cost) best = {c, candidate.key};
  }
  return best;
}

}  // namespace

// Cell (i, l) is the cheapest key for elements i through i + l, with its cost. A lone element that
// no key admits gets singleton_cost in its own key, while a longer stretch that no key admits
// stays infinite.
BestKeyTable gen_d(const CostMap& cm, const CostMap& mcm, std::span<const AnalysisElement> elements) {
  const std::vector<Candidate> keys = candidates(cm, mcm);
  return BestKeyTable::tabulate(elements.size(), [&](std::size_t i, std::size_t l, const auto&) {
    const KeyCost best = mincostandkey(keys, i, l);
    if (l == 0 && best.cost == infinity) return KeyCost{singleton_cost, singletonkey(elements[i])};
    return best;
  });
}

// p[k] is the best division of elements 0 through k: either one segment from 0 with no penalty, or
// a last segment i..k added to p[i - 1] plus segment_penalty. Every start is tried, so time grows
// with the square of n. With strict <, the earliest start wins among equal totals.
ChoiceTable optpart(const BestKeyTable& d, std::size_t n) {
  ChoiceTable p;
  p.reserve(n);
  for (std::size_t k = 0; k < n; ++k) {
    const KeyCost whole = d.at(0, k);
    Choice best{0, whole.key, whole.cost};
    for (std::size_t i = 1; i <= k; ++i) {
      const KeyCost last = d.at(i, k - i);
      // p[i - 1] is already final because i - 1 < k, so each prefix is solved once and reused.
      const double v = (last.cost + p[i - 1].total) + segment_penalty;
      if (v < best.total) best = {i, last.key, v};
    }
    p.push_back(best);
  }
  return p;
}

// Follows the starts back from the last element: the start of p[end - 1] becomes the next end.
// Example: with n = 5, p[4].start = 3 and p[2].start = 0, the segments are 0..2 and 3..4. The
// elements are copied, and the segments come out last first before the reverse.
std::vector<Segment> buildpart(const ChoiceTable& p, std::span<const AnalysisElement> elements, std::size_t n) {
  std::vector<Segment> segments;
  for (std::size_t end = n; end > 0;) {
    const Choice& last = p[end - 1];
    const auto first = elements.begin() + static_cast<std::ptrdiff_t>(last.start);
    const auto stop = elements.begin() + static_cast<std::ptrdiff_t>(end);
    segments.push_back({last.key.to_string(), std::vector<AnalysisElement>(first, stop)});
    end = last.start;
  }
  std::ranges::reverse(segments);
  return segments;
}

// ---------------------------------------------------------------------------
// Post-processing merges

std::string roman_intvl_of_key(std::string_view k1, std::string_view k2) {
  // Names k1 by its degree above the tonic of k2, with the mode of k1: Dm against C is IIm. The
  // mode of k2 is ignored.
  const auto [tonic1, is_minor] = key_and_is_minor(k1);
  const std::string tonic2 = key_and_is_minor(k2).first;
  const Interval above = Note::of_string(tonic1).sub_note(Note::of_string(tonic2));
  return Roman::of_interval(above).to_string() + (is_minor ? "m" : "");
}

// Equal mode and degrees equal under Roman::equiv, so two spellings of one pitch class match, as
// #IV and bV do.
bool key_equiv(std::string_view relative1, std::string_view relative2) {
  const auto [degree1, minor1] = key_and_is_minor(relative1);
  const auto [degree2, minor2] = key_and_is_minor(relative2);
  return minor1 == minor2 && Roman::of_string(degree1).equiv(Roman::of_string(degree2));
}

namespace {

template <std::size_t N>
bool is_equiv_to_one_of(std::string_view relative, const std::array<std::string_view, N>& list) {
  return std::ranges::any_of(list, [&](std::string_view r) { return key_equiv(relative, r); });
}

// Sum of ae_dur, so a turnaround counts a quarter of its chords' beats.
Rational total_dur(std::span<const AnalysisElement> elements) {
  Rational total = 0;
  for (const AnalysisElement& element : elements) total += ae_dur(element);
  return total;
}

// Only a bare chord node passes, not any grouped element.
bool is_plain_chord(const AnalysisElement& element) { return element.get_if<AnalysisElement::Chord>() != nullptr; }

// The segments of the window as one segment in the given key.
Segment joined(std::span<const Segment> window, std::string key) {
  // Copies the elements of every segment in window order; the segments in the window keep their
  // own elements.
  std::vector<AnalysisElement> elements;
  for (const Segment& s : window) {
    elements.insert(elements.end(), s.elements.begin(), s.elements.end());
  }
  return {std::move(key), std::move(elements)};
}

// The first `size` segments as one in the key of segment `key_from`.
std::vector<Segment> merge_head(std::vector<Segment> segments, std::size_t size,
                                std::size_t key_from) {
  // joined copies the head before the erase, so the span is never read after the erase invalidates
  // it; segment 0 is then overwritten with the merged segment.
  const std::span<const Segment> head(segments.data(), size);
  Segment merged = joined(head, head[key_from].key);
  segments.erase(segments.begin() + 1, segments.begin() + static_cast<std::ptrdiff_t>(size));
  segments.front() = std::move(merged);
  return segments;
}

// Replaces every window of `size` segments that matches by one segment in the
// window's first key, re-testing at the same place after a merge. Finished
// segments are compacted to the front, and a merged segment takes the last
// slot of its window so that the next window stays contiguous.
template <typename Matches>
std::vector<Segment> merge_scanning(std::vector<Segment> segments, std::size_t size,
                                    Matches matches) {
  // done counts the segments kept at the front, and pos is where the window starts. Example, size
  // 3: when A, B, C matches, ABC goes into slot 2, pos becomes 2, and the next window, ABC with
  // the two after it, is tested again.
  std::size_t done = 0;
  std::size_t pos = 0;
  auto keep = [&] {
    if (done != pos) segments[done] = std::move(segments[pos]);
    ++done;
    ++pos;
  };
  while (segments.size() - pos >= size) {
    const std::span<const Segment> window(segments.data() + pos, size);
    if (matches(window)) {
      Segment merged = joined(window, window.front().key);
      // The merged segment sits in its window's last slot, so it opens the next window and can
      // merge again.
      pos += size - 1;
      segments[pos] = std::move(merged);
    } else {
      keep();
    }
  }
  while (pos < segments.size()) keep();
  // Drops the moved-from tail past the kept segments.
  segments.resize(done);
  return segments;
}

}  // namespace

// Beats of an element. A chord counts its own length, and a turnaround counts a quarter of its
// members' total: four 4-beat chords give 16 / 4 = 4. A two-five, a chain and a passing chord
// count the sum of their parts.
Rational ae_dur(const AnalysisElement& element) {
  return std::visit(
      overloaded{
          [](const AnalysisElement::Chord& c) { return c.c.d; },
          [](const AnalysisElement::Turnaround& g) { return total_dur(g.members) / Rational(4); },
          [](const AnalysisElement::TwoFive& g) { return ae_dur(g.two) + ae_dur(g.five); },
          [](const AnalysisElement::DominantChain& g) { return total_dur(g.members); },
          [](const AnalysisElement::PassingChord& g) { return ae_dur(g.passing) + ae_dur(g.target); },
      },
      element.node());
}

// True when the key's Tonic elements last strictly under half of all the beats. Example: 4 beats
// of Tonic and 4 of Dominant give 4 < 8 / 2, which is false; no elements also give false.
bool is_SRC(std::span<const AnalysisElement> elements, std::string_view key) {
  const ClassArray classes = aea_classify_by_key_major_minor(elements, key);
  Rational tonic = 0;
  for (std::size_t i = 0; i < elements.size(); ++i) {
    if (classes[i] == ChordClass::Tonic) tonic += ae_dur(elements[i]);
  }
  return tonic < total_dur(elements) / Rational(2);
}

// Exactly two bare chords, classed Dominant then Tonic in the key.
bool is_simple_V_I_chords(std::span<const AnalysisElement> elements, std::string_view key) {
  return elements.size() == 2 && std::ranges::all_of(elements, is_plain_chord) &&
         aea_classify_by_key_major_minor(elements, key) ==
             ClassArray{ChordClass::Dominant, ChordClass::Tonic};
}

// Exactly one bare chord, classed Tonic in the key.
bool is_simple_I_chord(std::span<const AnalysisElement> elements, std::string_view key) {
  return elements.size() == 1 && is_plain_chord(elements.front()) &&
         aea_classify_by_key_major_minor(elements, key) == ClassArray{ChordClass::Tonic};
}

// Only the count is checked, so a single element of any kind passes.
bool simple_IVm(std::span<const AnalysisElement> elements) { return elements.size() == 1; }

// k1 is the IV key above k3, k2 the IVm key above k3, e1 has no Unclassified element in k3, and e2
// is one element.
bool is_IV_IVm_I_prefix(std::string_view k1, std::string_view k2, std::string_view k3,
                        std::span<const AnalysisElement> e1, std::span<const AnalysisElement> e2) {
  return key_equiv(roman_intvl_of_key(k1, k3), "IV") &&
         key_equiv(roman_intvl_of_key(k2, k3), "IVm") && analyzable(e1, k3) && simple_IVm(e2);
}

// k1 is one of the lead-in degrees above k2, and e1 fits k2. e1 also barely holds k1: its Tonic is
// brief, or it is a bare V-I or a bare I.
bool is_x_I_prefix(std::string_view k1, std::string_view k2, std::span<const AnalysisElement> e1) {
  return is_equiv_to_one_of(roman_intvl_of_key(k1, k2), lead_in_keys) && analyzable(e1, k2) &&
         (is_SRC(e1, k1) || is_simple_V_I_chords(e1, k1) || is_simple_I_chord(e1, k1));
}

bool is_I_IV_IVm_I(std::string_view k1, std::string_view k2, std::string_view k3,
                   std::string_view k4, std::span<const AnalysisElement> e2, std::span<const AnalysisElement> e3) {
  // The outer keys must be the same text; the rest mirrors is_IV_IVm_I_prefix, measured against
  // k1.
  return k1 == k4 && key_equiv(roman_intvl_of_key(k2, k1), "IV") &&
         key_equiv(roman_intvl_of_key(k3, k1), "IVm") && analyzable(e2, k1) && simple_IVm(e3);
}

bool is_I_x_I(std::string_view k1, std::string_view k2, std::string_view k3,
              std::span<const AnalysisElement> e2) {
  return k1 == k3 && is_equiv_to_one_of(roman_intvl_of_key(k2, k1), excursion_keys) &&
         analyzable(e2, k1) && (is_SRC(e2, k2) || is_simple_V_I_chords(e2, k2));
}

std::vector<Segment> merge_IV_IVm_I_prefix(std::vector<Segment> segments) {
  // Tested once, at the head only; the merged segment takes the key of segment 2, the I.
  if (segments.size() >= 3 &&
      is_IV_IVm_I_prefix(segments[0].key, segments[1].key, segments[2].key, segments[0].elements,
                         segments[1].elements)) {
    return merge_head(std::move(segments), 3, 2);
  }
  return segments;
}

std::vector<Segment> merge_x_I_prefix(std::vector<Segment> segments) {
  // Tested once, at the head only; the lead-in takes the key of the segment after it.
  if (segments.size() >= 2 &&
      is_x_I_prefix(segments[0].key, segments[1].key, segments[0].elements)) {
    return merge_head(std::move(segments), 2, 1);
  }
  return segments;
}

std::vector<Segment> merge_I_IV_IVm_I(std::vector<Segment> segments) {
  // The merged segment takes the window's first key, which the test has required to equal its
  // last.
  return merge_scanning(std::move(segments), 4, [](std::span<const Segment> w) {
    return is_I_IV_IVm_I(w[0].key, w[1].key, w[2].key, w[3].key, w[1].elements, w[2].elements);
  });
}

std::vector<Segment> merge_I_x_I(std::vector<Segment> segments) {
  return merge_scanning(std::move(segments), 3, [](std::span<const Segment> w) {
    return is_I_x_I(w[0].key, w[1].key, w[2].key, w[1].elements);
  });
}

std::vector<Segment> postprocess(std::vector<Segment> segments) {
  // Runs the merges in this order: the IV-IVm-I prefix is tried before the x-I prefix, and the
  // scanning merges then run over that result, I-IV-IVm-I before I-x-I.
  return merge_I_x_I(
      merge_I_IV_IVm_I(merge_x_I_prefix(merge_IV_IVm_I_prefix(std::move(segments)))));
}

}  // namespace sorvo::segment
