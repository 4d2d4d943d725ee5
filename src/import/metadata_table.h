// The table of the charts in a folder, "metadata.tsv": one row per chart
// file, with what its source tells of the tune besides its chords, as
// research corpora of chord annotations keep it. The columns are file,
// title, composer, year, style, key, meter, tempo, source, index, bars,
// notes and sections (last, so that readers of the older table by position
// still find every column where it was); values are tab-separated, an
// unknown one is empty, and tabs and line breaks within a value become
// blanks.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "import/importer.h"

namespace sorvo::import {

inline constexpr std::string_view metadata_file_name = "metadata.tsv";

class MetadataTable {
 public:
  // The table in a folder that holds none yet.
  MetadataTable() = default;

  // The table as a folder holds it; nothing when the text is not such a
  // table (its first line is not the header), which is then best left alone.
  // A table written before the sections column was added is read with that
  // column empty.
  static std::optional<MetadataTable> read(std::string_view text);

  // The row of a chart file just written, replacing the file's row if the
  // table has one, else added at the end. Notes are the report's remarks.
  void set(const std::string& file, const ImportedTune& tune, const std::vector<std::string>& notes);

  // The whole table, header first.
  std::string text() const;

 private:
  // Sets the row of the file: in its place when the table has one.
  void add(const std::string& file, std::string line);

  std::vector<std::string> lines_;  // the rows, without their line breaks
  std::map<std::string, std::size_t> row_of_file_;
};

}  // namespace sorvo::import
