#include "exporting/chord_rows.h"

#include <cstddef>

#include "chords/chord_qualities.h"

namespace sorvo::exporting {
namespace {

std::string count(std::size_t n) { return n == 0 ? std::string() : std::to_string(n); }

// Each group's number among the chart's outermost groups (groups come outer
// first, in time order), 0 for a group inside another.
std::vector<std::size_t> outermost_numbers(const std::vector<Group>& groups) {
  std::vector<std::size_t> numbers(groups.size(), 0);
  std::size_t outermost = 0;
  std::optional<std::uint32_t> outer_last;
  for (std::size_t g = 0; g < groups.size(); ++g) {
    if (outer_last && chords_of(groups[g]).first <= *outer_last) continue;
    numbers[g] = ++outermost;
    outer_last = chords_of(groups[g]).last;
  }
  return numbers;
}

// The groups holding each analysed chord in turn: since groups nest and come
// outer first in time order, the ones open at a chord form a stack.
class OpenGroups {
 public:
  explicit OpenGroups(const std::vector<Group>& groups) : groups_(groups) {}

  // Moves on to the analysed chord at this index; chords come in order.
  const std::vector<std::size_t>& at(std::uint32_t chord) {
    while (!open_.empty() && chords_of(groups_[open_.back()]).last < chord) open_.pop_back();
    for (; next_ < groups_.size() && chords_of(groups_[next_]).first <= chord; ++next_) {
      if (chords_of(groups_[next_]).last >= chord) open_.push_back(next_);
    }
    return open_;
  }

 private:
  const std::vector<Group>& groups_;
  std::vector<std::size_t> open_;  // outer first
  std::size_t next_ = 0;
};

// "dominant-chain:3 ii-v:4": every group holding the chord, outer first,
// each with its number among all the chart's groups.
std::string group_list(const std::vector<Group>& groups, const std::vector<std::size_t>& open) {
  std::string list;
  for (const std::size_t g : open) {
    if (!list.empty()) list += ' ';
    list += group_name(groups[g]);
    list += ':' + std::to_string(g + 1);
  }
  return list;
}

}  // namespace

const std::array<Column, 20> chord_columns = {{
    {"file", ColumnType::Text},       {"tune", ColumnType::Text},       {"chart_key", ColumnType::Text},
    {"bar", ColumnType::Number},      {"beat", ColumnType::Number},     {"onset", ColumnType::Number},
    {"duration", ColumnType::Number}, {"chord", ColumnType::Text},      {"root", ColumnType::Text},
    {"bass", ColumnType::Text},       {"kind", ColumnType::Text},       {"key", ColumnType::Text},
    {"region", ColumnType::Number},   {"numeral", ColumnType::Text},    {"label", ColumnType::Text},
    {"group", ColumnType::Text},      {"group_id", ColumnType::Number}, {"groups", ColumnType::Text},
    {"arrow", ColumnType::Text},      {"arrow_to", ColumnType::Number},
}};

std::string_view kind_word(const SimplifiedChord& chord) {
  return chord.kind() ? chord_kind::name(*chord.kind()) : "other";
}

std::vector<std::vector<std::string>> chord_rows(const std::string& file, const AnalysedChart& chart) {
  const std::vector<std::size_t> numbers = outermost_numbers(chart.groups);
  OpenGroups open_groups(chart.groups);
  std::vector<std::vector<std::string>> rows;
  rows.reserve(chart.written.size());
  std::int64_t bar_start = 0;
  for (std::size_t i = 0; i < chart.written.size(); ++i) {
    const WrittenChord& written = chart.written[i];
    const AnalysedChord& analysed = chart.chords[written.chord];
    const SimplifiedChord& parsed = chart.parsed_chord(written);
    const Key& key = chart.key_of(analysed);
    // The label and the arrow are printed once, on the analysed chord's first row.
    const bool first = analysed.written == i;
    const std::vector<std::size_t>& open = open_groups.at(written.chord);
    if (written.position == 0) bar_start = written.onset;
    const Note& bass = parsed.original().bass();
    const Arrow* arrow = first && analysed.arrow ? &*analysed.arrow : nullptr;
    rows.push_back({file,
                    chart.name,
                    chart.key.value_or(""),
                    std::to_string(written.bar + 1),
                    std::to_string(written.onset - bar_start + 1),
                    std::to_string(written.onset),
                    std::to_string(written.duration),
                    chord_qualities::shown_symbol(chart.symbol(written), parsed.original()),
                    parsed.root().to_string(),
                    bass == parsed.root() ? "" : bass.to_string(),
                    std::string(kind_word(parsed)),
                    key.name(),
                    std::to_string(analysed.region + 1),
                    numeral(key, parsed.root()),
                    std::string(first ? label(analysed.reading) : ""),
                    open.empty() ? "" : std::string(group_name(chart.groups[open.front()])),
                    open.empty() ? "" : count(numbers[open.front()]),
                    group_list(chart.groups, open),
                    arrow ? std::string(arrow_name(*arrow)) : "",
                    arrow ? std::to_string(chart.chords[target_of(*arrow)].written + 1) : ""});
  }
  return rows;
}

}  // namespace sorvo::exporting
