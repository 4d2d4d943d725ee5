// The outputs of the commands, made from a public analysis.

#include <sorvo/output.h>

#include "analysis/analysed_chart.h"
#include "exporting/chord_rows.h"
#include "exporting/summary.h"
#include "exporting/table.h"
#include "render/layout.h"
#include "render/text_printer.h"

namespace sorvo {

std::string analysis_text(const Analysis& analysis) {
  std::string text;
  // The layout is printed block by block, and the blocks are concatenated in order.
  render::print_layout(render::lay_out(analysis.record()), [&](const std::string& block) { text += block; });
  return text;
}

std::span<const Column> chord_table_columns() { return exporting::chord_columns; }
std::span<const Column> summary_table_columns() { return exporting::summary_columns; }

Table chord_rows(const Analysis& analysis, std::string_view file) {
  // The record is turned into rows that match chord_table_columns, and file is the name those rows
  // give the chart.
  return Table{chord_table_columns(), exporting::chord_rows(std::string(file), analysis.record())};
}

Table summary_row(const Analysis& analysis, std::string_view file) {
  // The summary table always has exactly one row, built by summarise over the whole record.
  return Table{summary_table_columns(),
               {exporting::summary_values(exporting::summarise(std::string(file), analysis.record()))}};
}

}  // namespace sorvo
