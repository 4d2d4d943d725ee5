// What the commands make of an analysis: the text `sorvo` prints, and the
// rows and summary `sorvo-export` writes.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <sorvo/analysis.h>
#include <sorvo/table.h>

namespace sorvo {

// The analysis as `sorvo` prints it, byte for byte.
std::string analysis_text(const Analysis& analysis);

// One row a written chord, as `sorvo-export` writes them; file names the
// chart in the rows.
Table chord_rows(const Analysis& analysis, std::string_view file);
// The chart's line of `sorvo-export --summary`.
Table summary_row(const Analysis& analysis, std::string_view file);

// The columns of those tables, for a table of no chart.
std::span<const Column> chord_table_columns();
std::span<const Column> summary_table_columns();

}  // namespace sorvo
