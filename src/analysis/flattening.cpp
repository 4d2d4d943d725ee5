#include "analysis/flattening.h"

#include <algorithm>
#include <optional>
#include <utility>
#include <variant>

#include "theory/visitor.h"

namespace sorvo::analysis {
namespace {

std::uint32_t index_of(std::size_t size) { return static_cast<std::uint32_t>(size); }

bool is_dominant_two_five(const Chord& two, const Chord& five) {
  return two.root().sub_note(five.root()).equiv(Interval::perfect_fifth());
}

// Lays the labelled tree out flat: its chords in time order, and its groups
// outer first. Arrows still name their targets by start time until every
// chord is in place (see resolve_arrows).
class Flattener {
 public:
  explicit Flattener(AnalysedChart& chart) : chart_(chart) {}

  void add_region(AnnotatedRegion region) {
    const std::uint32_t first = index_of(chart_.chords.size());
    const std::uint32_t number = index_of(chart_.regions.size());
    for (AnnotatedElement& element : region.elements) {
      add(element, number);
      // Labelled and laid out: the element can go.
      [[maybe_unused]] const AnnotatedElement done = std::move(element);
    }
    if (chart_.chords.size() > first) {
      chart_.regions.push_back(KeyArea{region.key, first, index_of(chart_.chords.size() - 1)});
    }
  }

  // The arrows as laid out, by start time, one per analysed chord.
  std::vector<Arrow> take_arrows() { return std::move(arrows_); }

 private:
  void add(const AnnotatedElement& element, std::uint32_t region) {
    std::visit(overloaded{
                   [&](const AnnotatedElement::Chord& c) { add_chord(c.chord, region); },
                   [&](const AnnotatedElement::Turnaround& g) {
                     add_group(GroupKind::Turnaround, TwoFiveKind::Dominant, [&] {
                       for (const AnnotatedElement& member : g.members) add(member, region);
                     });
                   },
                   [&](const AnnotatedElement::TwoFive& g) {
                     const TwoFiveKind kind = is_dominant_two_five(first_chord(g.two).chord, last_chord(g.five).chord)
                                                  ? TwoFiveKind::Dominant
                                                  : TwoFiveKind::Substitute;
                     add_group(GroupKind::TwoFive, kind, [&] {
                       add(g.two, region);
                       add(g.five, region);
                     });
                   },
                   [&](const AnnotatedElement::DominantChain& g) {
                     add_group(GroupKind::DominantChain, TwoFiveKind::Dominant, [&] {
                       for (const AnnotatedElement& member : g.members) add(member, region);
                     });
                   },
                   [&](const AnnotatedElement::PassingChord& g) {
                     add_group(GroupKind::PassingChord, TwoFiveKind::Dominant, [&] {
                       add(g.passing, region);
                       add(g.target, region);
                     });
                   },
               },
               element.node());
  }

  template <typename AddMembers>
  void add_group(GroupKind kind, TwoFiveKind two_five, AddMembers add_members) {
    const std::size_t group = chart_.groups.size();
    const std::uint32_t first = index_of(chart_.chords.size());
    chart_.groups.push_back(Group{kind, two_five, first, first});
    add_members();
    chart_.groups[group].last = index_of(chart_.chords.size() - 1);
  }

  void add_chord(const AnnotatedChord& chord, std::uint32_t region) {
    chart_.chords.push_back(
        AnalysedChord{chord.start, chord.duration, chord.chord, chord.written, region, chord.label, std::nullopt});
    arrows_.push_back(chord.arrow);
  }

  AnalysedChart& chart_;
  std::vector<Arrow> arrows_;
};

// The first analysed chord after the one at `from` that starts at the time.
// (A chord of no beats starts where the next one does, so the time alone can
// name two.)
std::optional<std::uint32_t> chord_at(const std::vector<AnalysedChord>& chords, std::size_t from,
                                      const Rational& time) {
  const auto after = chords.begin() + static_cast<std::ptrdiff_t>(from) + 1;
  const auto found =
      std::partition_point(after, chords.end(), [&](const AnalysedChord& c) { return c.start < time; });
  if (found == chords.end() || found->start != time) return std::nullopt;
  return index_of(static_cast<std::size_t>(found - chords.begin()));
}

void resolve_arrows(std::vector<AnalysedChord>& chords, const std::vector<Arrow>& arrows) {
  for (std::size_t i = 0; i < chords.size(); ++i) {
    const auto to = [&](ArrowKind kind, const Rational& target) -> std::optional<ChordArrow> {
      const auto index = chord_at(chords, i, target);
      if (!index) return std::nullopt;
      return ChordArrow{kind, *index, 0};
    };
    chords[i].arrow = std::visit(
        overloaded{
            [](const arrow::NoArrow&) -> std::optional<ChordArrow> { return std::nullopt; },
            [&](const arrow::Resolve& a) { return to(ArrowKind::Resolve, a.target); },
            [&](const arrow::SubResolve& a) { return to(ArrowKind::Substitute, a.target); },
            [&](const arrow::PassResolve& a) -> std::optional<ChordArrow> {
              const auto passing = chord_at(chords, i, a.passing);
              std::optional<ChordArrow> arrow = to(ArrowKind::ThroughPassing, a.target);
              if (!passing || !arrow) return std::nullopt;
              arrow->passing = *passing;
              return arrow;
            },
        },
        arrows[i]);
  }
}

}  // namespace

AnalysedChart flattened(std::vector<AnnotatedRegion> labelled) {
  AnalysedChart chart;
  Flattener flat(chart);
  for (AnnotatedRegion& region : labelled) flat.add_region(std::move(region));
  labelled = std::vector<AnnotatedRegion>();
  resolve_arrows(chart.chords, flat.take_arrows());
  return chart;
}

}  // namespace sorvo::analysis
