/*
 * Turns a read Score into a Tune, walking the measures in the order that play derives from their
 * form marks. TuneBuilder reads each written measure's chord symbols once, as cells with
 * whole-number lengths, however often the measure is played. score_tune then turns each played
 * measure's cells into bar chords through chords_of, passing along the symbol still sounding, and
 * feeds PlayedSections along the same order. Whatever was dropped or changed is counted in Losses,
 * which add_notes writes into the tune's notes at the end.
 */
#include "import/musicxml/tune.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <optional>

#include "import/distinct_texts.h"
#include "import/held_chords.h"
#include "import/played_sections.h"

namespace sorvo::import::musicxml {

namespace {

// What could not be carried over, counted for the report.
struct Losses {
  bool pickup = false;
  int chordless_bars = 0;
  int no_chords = 0;
  int partial_bars = 0;
  int past_the_end = 0;
  std::vector<std::string> readings;
  std::optional<std::size_t> form_cut;  // the written bars of a form cut short
  std::vector<UnplayedBar> unplayed;
};

struct TimedCell {
  std::string symbol;
  Rational length;
};

// Lengths in quarter notes as whole numbers of one common unit. Lengths too
// fine for a common unit of a million are rounded to millionths of the bar.
std::vector<int> whole_lengths(const std::vector<TimedCell>& cells, Rational bar_length) {
  // Past this unit the lengths are no longer scaled exactly but taken as shares of the bar.
  constexpr std::int64_t finest = 1'000'000;
  std::int64_t unit = 1;
  for (const TimedCell& cell : cells) {
    // A denominator above a million, or a running least common multiple that grows past it, sets
    // unit to finest + 1. That value ends the loop and selects the bar-share branch below.
    unit = cell.length.den() > finest ? finest + 1 : std::lcm(unit, cell.length.den());
    if (unit > finest) break;
  }
  auto value = [](Rational r) { return static_cast<double>(r.num()) / static_cast<double>(r.den()); };
  std::vector<int> lengths;
  for (const TimedCell& cell : cells) {
    // Example: lengths 3/2 and 1/2 give unit 2 and whole lengths 3 and 1. In the fallback a length
    // of 1 in a bar of 4 gives 250000, and the clamp keeps every result between 0 and a billion.
    double scaled = unit <= finest ? value(cell.length) * static_cast<double>(unit)
                                   : value(cell.length) / value(bar_length) * static_cast<double>(finest);
    lengths.push_back(static_cast<int>(std::clamp(std::round(scaled), 0.0, 1e9)));
  }
  return lengths;
}

class TuneBuilder {
 public:
  TuneBuilder(const Score& score, Tune& tune) : score_(score), tune_(tune) {}

  // Each written measure's cells, read once however often it is played.
  std::vector<std::vector<Cell>> measure_cells() {
    std::vector<std::vector<Cell>> cells;
    for (const Measure& measure : score_.measures) cells.push_back(cells_of(measure));
    tune_.unwritable = unwritable_.texts();
    return cells;
  }

  Losses& losses() { return losses_; }

 private:
  std::vector<Cell> cells_of(const Measure& measure) {
    std::vector<TimedHarmony> harmonies;
    for (const TimedHarmony& timed : measure.harmonies) {
      // A harmony at or after the measure's end has no time left in it, so it is dropped and only
      // counted.
      if (timed.onset >= measure.length) {
        ++losses_.past_the_end;
        continue;
      }
      harmonies.push_back(timed);
    }
    // The sort is stable, so symbols sharing an onset keep their order in the score.
    std::ranges::stable_sort(harmonies, {}, &TimedHarmony::onset);
    std::vector<TimedCell> timed;
    // Time before the first symbol, or the whole measure when it has none, becomes a cell with an
    // empty symbol.
    if (harmonies.empty() || harmonies.front().onset > Rational()) {
      timed.push_back({"", harmonies.empty() ? measure.length : harmonies.front().onset});
    }
    for (std::size_t first = 0; first < harmonies.size();) {
      std::size_t last = first;
      while (last < harmonies.size() && harmonies[last].onset == harmonies[first].onset) ++last;
      Rational next = last < harmonies.size() ? harmonies[last].onset : measure.length;
      // Symbols at one onset split the time to the next onset evenly. Example: two symbols at 0
      // and the next at 2 each get 1.
      Rational share = (next - harmonies[first].onset) / static_cast<std::int64_t>(last - first);
      for (std::size_t i = first; i < last; ++i) timed.push_back({symbol_of(harmonies[i].harmony), share});
      first = last;
    }
    // The bar length is passed only for the case where the lengths are too fine for a common unit.
    std::vector<int> lengths = whole_lengths(timed, measure.length);
    std::vector<Cell> cells;
    for (std::size_t i = 0; i < timed.size(); ++i) cells.push_back({timed[i].symbol, lengths[i]});
    return cells;
  }

  std::string symbol_of(const WrittenHarmony& harmony) {
    std::optional<HarmonyReading> reading = read_harmony(harmony);
    if (!reading) {
      // An unreadable harmony gives an empty symbol; its written name is kept once per distinct
      // text and copied into tune.unwritable by measure_cells.
      unwritable_.add(written_name(harmony));
      return "";
    }
    // A reading with an empty symbol is a no-chord mark.
    if (reading->symbol.empty()) ++losses_.no_chords;
    if (reading->note) losses_.readings.push_back(*reading->note);
    return reading->symbol;
  }

  const Score& score_;
  Tune& tune_;
  Losses losses_;
  DistinctTexts unwritable_;
};

// Each measure's section: a rehearsal mark starts one, which runs to the
// next.
std::vector<BarSection> sections_of(const std::vector<Measure>& measures) {
  std::vector<BarSection> sections;
  std::string label;
  for (const Measure& measure : measures) {
    // The label carries on from the last mark, but only the measure bearing the mark is flagged as
    // a start.
    if (!measure.rehearsal.empty()) label = measure.rehearsal;
    sections.push_back({label, !measure.rehearsal.empty()});
  }
  return sections;
}

void add_notes(const Losses& losses, Tune& tune) {
  if (losses.pickup) tune.notes.push_back("pickup bar left out");
  if (losses.chordless_bars > 0) {
    tune.notes.push_back(counted(losses.chordless_bars, "bar", "bars") + " without a chord left out");
  }
  if (losses.no_chords > 0) {
    tune.notes.push_back(counted(losses.no_chords, "no-chord mark", "no-chord marks") + " held the chord before");
  }
  if (losses.partial_bars > 0) {
    tune.notes.push_back(counted(losses.partial_bars, "partial bar", "partial bars") + " stretched to the meter");
  }
  if (losses.past_the_end > 0) {
    tune.notes.push_back(counted(losses.past_the_end, "chord", "chords") + " after the end of their bar left out");
  }
  for (const std::string& reading : losses.readings) tune.notes.push_back(reading);
  for (std::string& note : unplayed_notes(losses.unplayed)) tune.notes.push_back(std::move(note));
  if (losses.form_cut) tune.notes.push_back(form_cut_note(*losses.form_cut));
}

}  // namespace

Tune score_tune(const Score& score) {
  Tune tune;
  tune.name = score.title;
  tune.composer = score.composer;
  tune.key = score.key;
  tune.tempo = score.tempo;
  if (!score.has_harmonies) {
    tune.skipped = "no chord symbols";
    return tune;
  }
  TuneBuilder builder(score, tune);
  Losses& losses = builder.losses();
  const std::vector<std::vector<Cell>> cells = builder.measure_cells();
  std::vector<FormMarks> marks;
  for (const Measure& measure : score.measures) marks.push_back(measure.marks);
  PlayOrder order = play(marks);
  // The note about the cut form is given the number of written measures.
  if (order.cut_short) losses.form_cut = score.measures.size();
  losses.unplayed = std::move(order.unplayed);

  // An implicit first measure of a whole bar's length is numbered apart, not
  // a pickup. The pickup that opens the tune is left out, its chord sounding
  // on into the first bar; where the form comes back to it, it is played.
  const bool pickup = !score.measures.empty() && score.measures.front().implicit && score.measures.front().partial();
  losses.pickup = pickup;
  const std::vector<BarSection> measure_sections = sections_of(score.measures);
  PlayedSections sections;
  std::string sounding;
  for (std::size_t played = 0; played < order.bars.size(); ++played) {
    const std::size_t at = order.bars[played];
    const Measure& measure = score.measures[at];
    // sounding is the last symbol kept so far, so chords_of can carry it into this bar; for the
    // first bar it is empty.
    std::vector<BarChord> chords = chords_of(cells[at], sounding);
    const std::size_t back = static_cast<std::size_t>(measure.repeated_bars);
    // A measure-repeat sign is used only when the measure has no chord symbols of its own. back
    // counts bars already kept in tune.bars, not written measures, and a sign reaching further
    // back than that is ignored.
    if (measure.harmonies.empty() && back > 0 && back <= tune.bars.size()) {
      chords = tune.bars[tune.bars.size() - back].chords;
    }
    // sounding is updated before the pickup is skipped, so the pickup's last chord sounds on into
    // the next bar.
    if (!chords.empty()) sounding = chords.back().symbol;
    const bool left_out = pickup && played == 0;
    // The section is told about the bar before any skip, so a mark on a bar that is left out still
    // passes to the next bar kept.
    sections.play(measure_sections[at], !chords.empty() && !left_out);
    if (left_out) continue;
    if (chords.empty()) {
      ++losses.chordless_bars;
      continue;
    }
    // A partial bar is kept under its full meter and only counted.
    if (measure.partial()) ++losses.partial_bars;
    tune.bars.push_back({measure.meter, std::move(chords)});
  }
  tune.sections = sections.sections();
  add_notes(losses, tune);
  // A tune whose every bar was dropped is marked skipped, but it still carries its notes.
  if (tune.bars.empty()) tune.skipped = "empty chart";
  return tune;
}

}  // namespace sorvo::import::musicxml
