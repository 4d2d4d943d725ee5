// Key segmentation: elements are classified against the 24 candidate keys,
// every stretch gets a cost in every key, the least-cost division into key
// regions is chosen, and short excursions and lead-ins are merged back.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "chords/romanchord.h"
#include "structure/structana.h"

namespace sorvo::segment {

// One key region: a key name (tonic, plus "m" for minor) and its elements.
struct Segment {
  std::string key;
  std::vector<Ae> elements;
};

// The roman chords that count as diatonic; annotation reads them too.
const std::vector<Romanchord>& major_diatonic_chords();
const std::vector<Romanchord>& minor_tonic_chords();
const std::vector<Romanchord>& minor_diatonic_chords();

// "Ebm" gives ("Eb", true); "C" gives ("C", false).
std::pair<std::string, bool> key_and_is_minor(std::string_view key);

// The stages, in the order the driver runs them:
//   cm = gen_cm(arr); mcm = m_gen_cm(arr); d = gen_d(cm, mcm, arr);
//   p = optpart(d, n); segments = buildpart(p, arr, n); postprocess(segments)
// (declared below with their table types)

}  // namespace sorvo::segment
