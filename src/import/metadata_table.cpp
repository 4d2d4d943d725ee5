/*
 * Keeps the rows of metadata.tsv as finished text lines, one per chart file, with a map from each
 * row's first cell to its position, so that setting a file again rewrites its row in place and new
 * files go at the end. read splits the text into lines, checks the header and passes each row
 * through add. set builds a row from a tune and does the same. text puts the header back in front
 * of the rows.
 */
#include "import/metadata_table.h"

#include <algorithm>

#include "import/played_sections.h"

namespace sorvo::import {

namespace {

constexpr std::string_view header =
    "file\ttitle\tcomposer\tyear\tstyle\tkey\tmeter\ttempo\tsource\tindex\tbars\tnotes\tsections";
// The header of tables written before the sections column was added: their
// rows gain an empty one.
constexpr std::string_view header_without_sections = header.substr(0, header.rfind('\t'));

std::string cell(std::string_view value) {
  std::string text(value);
  // A tab or line break left in a value would split its cell or its row when the table is read
  // back.
  std::ranges::replace_if(text, [](char c) { return c == '\t' || c == '\n' || c == '\r'; }, ' ');
  return text;
}

std::string cell(const std::optional<int>& value) { return value ? std::to_string(*value) : ""; }

std::string joined(const std::vector<std::string>& notes) {
  std::string text;
  // Example: {"a", "b"} gives "a; b"; no notes give an empty cell.
  for (const std::string& note : notes) text += (text.empty() ? "" : "; ") + note;
  return text;
}

}  // namespace

std::optional<MetadataTable> MetadataTable::read(std::string_view text) {
  MetadataTable table;
  bool old_header = false;
  // end is clamped to the text's size, so a last line without a line break is still read; a text
  // ending in "\n" yields no extra empty line.
  for (std::size_t at = 0, number = 0; at < text.size(); ++number) {
    std::size_t end = std::min(text.find('\n', at), text.size());
    std::string_view line = text.substr(at, end - at);
    if (line.ends_with('\r')) line.remove_suffix(1);
    at = end + 1;
    if (number == 0) {
      old_header = line == header_without_sections;
      // Empty text never reaches this check and reads as an empty table, not as nothing.
      if (line != header && !old_header) return std::nullopt;
    } else if (!line.empty()) {
      // A row of an older table gains a trailing tab so that it has as many cells as a new one. A
      // file listed twice keeps the later row in the earlier one's place.
      table.add(std::string(line.substr(0, line.find('\t'))), std::string(line) + (old_header ? "\t" : ""));
    }
  }
  return table;
}

void MetadataTable::set(const std::string& file, const ImportedTune& tune, const std::vector<std::string>& notes) {
  const TuneFacts& facts = tune.facts;
  std::string line = cell(file);
  for (const std::string& value :
       {cell(tune.name), cell(facts.composer), cell(facts.year), cell(facts.style), cell(facts.key), cell(facts.meter),
        cell(facts.tempo), cell(facts.source), std::to_string(facts.index), std::to_string(tune.bars),
        cell(joined(notes)), cell(sections_text(tune.sections))}) {
    line += "\t" + value;
  }
  // The key is the cleaned cell, so it matches the first cell that read finds when this row is
  // read back.
  add(cell(file), std::move(line));
}

void MetadataTable::add(const std::string& file, std::string line) {
  // try_emplace inserts only for a new file, and lines_.size() is the index the pushed row will
  // take.
  auto [row, added] = row_of_file_.try_emplace(file, lines_.size());
  if (added) {
    lines_.push_back(std::move(line));
  } else {
    lines_[row->second] = std::move(line);
  }
}

std::string MetadataTable::text() const {
  std::string text(header);
  text += "\n";
  for (const std::string& line : lines_) text += line + "\n";
  return text;
}

}  // namespace sorvo::import
