#include "keys/merges.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <string_view>

#include "keys/classification.h"

namespace sorvo::keys {
namespace {

RelativeKey relative_key_of(std::string_view text) {
  const bool is_minor = text.ends_with('m');
  return {Roman::of_string(is_minor ? text.substr(0, text.size() - 1) : text), is_minor};
}

// Keys a first region may lead in from, and keys a passage may stray to,
// relative to the key that follows or surrounds it.
const std::vector<RelativeKey>& lead_in_keys() {
  static const std::vector<RelativeKey> keys = {relative_key_of("IIm"), relative_key_of("IIIm"),
                                                relative_key_of("IV"), relative_key_of("IVm"),
                                                relative_key_of("VIm")};
  return keys;
}
const std::vector<RelativeKey>& excursion_keys() {
  static const std::vector<RelativeKey> keys = {relative_key_of("IIm"), relative_key_of("IIIm"),
                                                relative_key_of("IV"), relative_key_of("VIm")};
  return keys;
}

// The keys a fourth above another, major and minor: IV and IVm.
const RelativeKey& major_subdominant() {
  static const RelativeKey key = relative_key_of("IV");
  return key;
}
const RelativeKey& minor_subdominant() {
  static const RelativeKey key = relative_key_of("IVm");
  return key;
}

bool is_relative(const Key& key, const Key& home, const RelativeKey& relative) {
  return same_relative_key(relative_key(key, home), relative);
}

bool is_one_of(const Key& key, const Key& home, const std::vector<RelativeKey>& list) {
  const RelativeKey relative = relative_key(key, home);
  return std::ranges::any_of(list, [&](const RelativeKey& r) { return same_relative_key(relative, r); });
}

// Two plain chords, Dominant then Tonic, given the elements' classes.
bool is_plain_V_I(std::span<const AnalysisElement> elements, const ClassArray& classes) {
  return elements.size() == 2 && std::ranges::all_of(elements, &AnalysisElement::is_chord) &&
         classes == ClassArray{ChordClass::Dominant, ChordClass::Tonic};
}

// One plain chord, the Tonic, given its class.
bool is_plain_I(std::span<const AnalysisElement> elements, const ClassArray& classes) {
  return elements.size() == 1 && elements.front().is_chord() && classes == ClassArray{ChordClass::Tonic};
}

// The region barely holds on to its own key: its Tonic is brief, or it is
// only a plain V-I (or, where a lone I counts, a plain I). Each element is
// classified in the key once, for all three tests.
bool stays_briefly(const KeyRegion& region, bool lone_tonic_counts) {
  const ClassArray classes = classify_all(region.elements, region.key);
  return tonic_is_brief(region.elements, classes) || is_plain_V_I(region.elements, classes) ||
         (lone_tonic_counts && is_plain_I(region.elements, classes));
}

// IV, then IVm of a single element, then I: the first two join the third.
bool is_IV_IVm_I_prefix(std::span<const KeyRegion> r) {
  return is_relative(r[0].key, r[2].key, major_subdominant()) &&
         is_relative(r[1].key, r[2].key, minor_subdominant()) &&
         fits_key(r[0].elements, r[2].key) && r[1].elements.size() == 1;
}

// A lead-in that fits the key after it and is brief in its own key.
bool is_x_I_prefix(std::span<const KeyRegion> r) {
  const KeyRegion& lead_in = r[0];
  return is_one_of(lead_in.key, r[1].key, lead_in_keys()) && fits_key(lead_in.elements, r[1].key) &&
         stays_briefly(lead_in, true);
}

bool is_I_IV_IVm_I(std::span<const KeyRegion> r) {
  return r[0].key == r[3].key && is_relative(r[1].key, r[0].key, major_subdominant()) &&
         is_relative(r[2].key, r[0].key, minor_subdominant()) && fits_key(r[1].elements, r[0].key) &&
         r[2].elements.size() == 1;
}

bool is_I_x_I(std::span<const KeyRegion> r) {
  const KeyRegion& excursion = r[1];
  return r[0].key == r[2].key && is_one_of(excursion.key, r[0].key, excursion_keys()) &&
         fits_key(excursion.elements, r[0].key) && stays_briefly(excursion, false);
}

// The regions of the window as one region in the given key.
// The elements are moved, not copied, and the first region's are appended
// to: a region that keeps merging with what follows it grows in place.
KeyRegion joined(std::span<KeyRegion> window, Key key) {
  KeyRegion merged{key, std::move(window.front().elements)};
  for (KeyRegion& r : window.subspan(1)) {
    merged.elements.insert(merged.elements.end(), std::make_move_iterator(r.elements.begin()),
                           std::make_move_iterator(r.elements.end()));
    r.elements = {};
  }
  return merged;
}

// The first `size` regions as one in the key of region `key_from`.
std::vector<KeyRegion> merge_head(std::vector<KeyRegion> regions, std::size_t size,
                                  std::size_t key_from) {
  const std::span<KeyRegion> head(regions.data(), size);
  KeyRegion merged = joined(head, head[key_from].key);
  regions.erase(regions.begin() + 1, regions.begin() + static_cast<std::ptrdiff_t>(size));
  regions.front() = std::move(merged);
  return regions;
}

// Replaces every window of `size` regions that matches by one region in the
// window's first key, re-testing at the same place after a merge. Finished
// regions are compacted to the front, and a merged region takes the last
// slot of its window so that the next window stays contiguous.
template <typename Matches>
std::vector<KeyRegion> merge_scanning(std::vector<KeyRegion> regions, std::size_t size,
                                      Matches matches) {
  std::size_t done = 0;
  std::size_t pos = 0;
  auto keep = [&] {
    if (done != pos) regions[done] = std::move(regions[pos]);
    ++done;
    ++pos;
  };
  while (regions.size() - pos >= size) {
    const std::span<const KeyRegion> window(regions.data() + pos, size);
    if (matches(window)) {
      KeyRegion merged = joined(std::span<KeyRegion>(regions.data() + pos, size), window.front().key);
      pos += size - 1;
      regions[pos] = std::move(merged);
    } else {
      keep();
    }
  }
  while (pos < regions.size()) keep();
  regions.erase(regions.begin() + static_cast<std::ptrdiff_t>(done), regions.end());
  return regions;
}

}  // namespace

RelativeKey relative_key(const Key& key, const Key& home) {
  return {Roman::of_interval(key.tonic.sub_note(home.tonic)), key.is_minor};
}

bool same_relative_key(const RelativeKey& a, const RelativeKey& b) {
  return a.is_minor == b.is_minor && a.degree.equiv(b.degree);
}

Rational weighted_duration(const AnalysisElement& element) {
  Rational total = 0;
  for_each_chord(element, [&](const TimedChord& chord) { total += chord.duration; });
  if (element.get_if<element::Turnaround<TimedChord>>()) return total / Rational(4);
  return total;
}

bool tonic_is_brief(std::span<const AnalysisElement> elements, std::span<const ChordClass> classes) {
  Rational tonic = 0;
  Rational total = 0;
  for (std::size_t e = 0; e < elements.size(); ++e) {
    const Rational beats = weighted_duration(elements[e]);
    total += beats;
    if (classes[e] == ChordClass::Tonic) tonic += beats;
  }
  return tonic < total / Rational(2);
}

std::vector<KeyRegion> merge_IV_IVm_I_prefix(std::vector<KeyRegion> regions) {
  if (regions.size() >= 3 && is_IV_IVm_I_prefix(regions)) return merge_head(std::move(regions), 3, 2);
  return regions;
}

std::vector<KeyRegion> merge_x_I_prefix(std::vector<KeyRegion> regions) {
  if (regions.size() >= 2 && is_x_I_prefix(regions)) return merge_head(std::move(regions), 2, 1);
  return regions;
}

std::vector<KeyRegion> merge_I_IV_IVm_I(std::vector<KeyRegion> regions) {
  return merge_scanning(std::move(regions), 4, is_I_IV_IVm_I);
}

std::vector<KeyRegion> merge_I_x_I(std::vector<KeyRegion> regions) {
  return merge_scanning(std::move(regions), 3, is_I_x_I);
}

std::vector<KeyRegion> merge_regions(std::vector<KeyRegion> regions) {
  return merge_I_x_I(merge_I_IV_IVm_I(merge_x_I_prefix(merge_IV_IVm_I_prefix(std::move(regions)))));
}

}  // namespace sorvo::keys
