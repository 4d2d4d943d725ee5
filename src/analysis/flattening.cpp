/*
 * Lays out labelled, key-annotated elements one by one into a single AnalysedChart: chords
 * appended in time order, a key region opened whenever the region index changes, and groups listed
 * before their members. Arrows are stored as pending times and resolved into chord indices as
 * later chords arrive. Callers feed every element through add in time order, then call take once
 * to get the chart.
 */
#include "analysis/flattening.h"

#include <optional>
#include <utility>
#include <variant>

#include "theory/visitor.h"

namespace sorvo::analysis {
namespace {

std::uint32_t index_of(std::size_t size) { return static_cast<std::uint32_t>(size); }

// True when the II's root lies a perfect fifth from the V's, as D and G in Dm7 G7; any other V,
// such as Db7 after Dm7, makes the group a substitute II-V.
bool is_dominant_two_five(const Chord& two, const Chord& five) {
  return two.root().sub_note(five.root()).equiv(Interval::perfect_fifth());
}

}  // namespace

// Every element holds a chord, so every region laid out gets its area.
void Flattening::add(std::size_t region, const Key& key, const AnnotatedElement& element) {
  const std::uint32_t first = index_of(chart_.chords.size());
  // Regions are told apart by index, not key, so a change of index opens a new span even when the
  // key is the same.
  if (region != current_region_) {
    current_region_ = region;
    chart_.regions.push_back(KeyRegionSpan{key, {first, first}});
  }
  add_element(element, index_of(chart_.regions.size() - 1));
  chart_.regions.back().chords.last = index_of(chart_.chords.size() - 1);
}

AnalysedChart Flattening::take() {
  // An arrow whose target never came points nowhere.
  pending_.clear();
  return std::move(chart_);
}

template <typename Place>
void Flattening::add_element(const Place& place, std::uint32_t region) {
  place.visit(overloaded{
      [&](const AnnotatedChord& chord) { add_chord(chord, region); },
      [&](const Labelled::Turnaround& g) {
        add_group(group::Turnaround{}, [&] {
          for (const AnnotatedChord& chord : g.chords) add_chord(chord, region);
        });
      },
      [&](const Labelled::TwoFive& g) {
        // Only the last chord of the V part is compared against the II, since g.five is laid out
        // as an element of its own.
        const bool substitute_five = !is_dominant_two_five(g.two.chord, last_chord(g.five).chord);
        add_group(group::TwoFive{{}, substitute_five}, [&] {
          add_chord(g.two, region);
          add_element(g.five, region);
        });
      },
      [&](const Labelled::DominantChain& g) {
        add_group(group::DominantChain{}, [&] {
          add_element(g.head, region);
          for (const Labelled::ChainLink& link : g.links) add_element(link, region);
        });
      },
      [&](const Labelled::PassingChord& g) {
        add_group(group::PassingChord{}, [&] {
          add_chord(g.passing, region);
          add_chord(g.target, region);
        });
      },
  });
}

// The group is listed before its members, so that outer groups come before
// the inner ones; its span is known once they are laid out.
template <typename AddMembers>
void Flattening::add_group(Group group, AddMembers add_members) {
  // The group's position is kept as an index rather than a reference, because the members' own
  // groups push onto the same vector and may reallocate it.
  const std::size_t place = chart_.groups.size();
  const std::uint32_t first = index_of(chart_.chords.size());
  chart_.groups.push_back(std::move(group));
  add_members();
  const ChordSpan span{first, index_of(chart_.chords.size() - 1)};
  std::visit([&](auto& held) { held.chords = span; }, chart_.groups[place]);
}

void Flattening::add_chord(const AnnotatedChord& chord, std::uint32_t region) {
  const std::uint32_t index = index_of(chart_.chords.size());
  chart_.chords.push_back(AnalysedChord{chord.start.to_int(), chord.duration.to_int(), chord.chord, chord.written,
                                        region, chord.reading, std::nullopt});
  // Earlier arrows are settled before this chord's own arrow is queued, so a chord is never taken
  // as its own target.
  resolve_pending(index);
  const auto wait_for = [&](bool through_passing, bool by_fifth, const Rational& target, const Rational& passing) {
    // A plain or substitute resolution passes its target time as the passing time too, so the same
    // chord fills both fields and settles it.
    pending_.push_back(
        PendingArrow{index, through_passing, by_fifth, target.to_int(), passing.to_int(), std::nullopt, std::nullopt});
  };
  std::visit(overloaded{
                 [](const timed_arrow::NoArrow&) {},
                 [&](const timed_arrow::Resolve& a) { wait_for(false, true, a.target, a.target); },
                 [&](const timed_arrow::SubResolve& a) { wait_for(false, false, a.target, a.target); },
                 [&](const timed_arrow::PassResolve& a) { wait_for(true, true, a.target, a.passing); },
             },
             chord.arrow);
}

// Chords come in time order, so the first one after an arrow's source to
// start at a time it names is the one it points to; once chords start
// later, it can point to none.
void Flattening::resolve_pending(std::uint32_t chord) {
  const std::int64_t start = chart_.chords[chord].onset;
  // Each pending arrow leaves the list either once resolved or once it can no longer be.
  std::erase_if(pending_, [&](PendingArrow& arrow) {
    if (!arrow.passing && arrow.passing_time == start) arrow.passing = chord;
    if (!arrow.target && arrow.target_time == start) arrow.target = chord;
    if (arrow.target && arrow.passing) {
      chart_.chords[arrow.source].arrow = arrow.through_passing ? Arrow{arrow::ThroughPassing{*arrow.passing, *arrow.target}}
                                          : arrow.by_fifth      ? Arrow{arrow::Resolve{*arrow.target}}
                                                                : Arrow{arrow::Substitute{*arrow.target}};
      return true;
    }
    // With a target at beat 8 and no chord starting there, the first chord starting at beat 10
    // drops the arrow.
    return start > arrow.target_time || start > arrow.passing_time;
  });
}

}  // namespace sorvo::analysis
