// One line per chart for corpus statistics: its size, its key regions and
// how many of each pattern and dominant function the analysis found, with a
// closing line of totals.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "analysis/analysed_chart.h"
#include "exporting/table.h"
#include "theory/rational.h"

namespace sorvo::exporting {

struct ChartSummary {
  std::string file;
  std::string tune;
  std::int64_t chords = 0;   // rows of the chord table
  std::int64_t bars = 0;
  std::int64_t regions = 0;
  // Regions in another key than the region before them: a region can follow
  // one in the same key (where the analysis finds no reading to join them).
  std::int64_t key_changes = 0;
  std::string keys;          // the regions' keys in order, separated by blanks
  Rational home_beats = 0;   // beats in the key that holds the most of them
  Rational beats = 0;
  // Every pattern counts, also one inside another (a II-V within a chain).
  std::int64_t two_fives = 0;
  std::int64_t dominant_chains = 0;
  std::int64_t turnarounds = 0;
  std::int64_t passing_chords = 0;
  // Analysed chords labelled V7/x, and subV7 or subV7/x, in parentheses or not.
  std::int64_t secondary_dominants = 0;
  std::int64_t substitute_dominants = 0;
};

ChartSummary summarise(const std::string& file, const AnalysedChart& chart);

// The totals of the charts summed so far, named TOTAL: counts and beats add
// up, so the home share of the total is that of all beats together.
void add_to_total(ChartSummary& total, const ChartSummary& chart);
ChartSummary empty_total();

// The columns of the summary table, and the values of one line in that order.
extern const std::array<Column, 14> summary_columns;
std::vector<std::string> summary_values(const ChartSummary& summary);

}  // namespace sorvo::exporting
