// Chart files analysed on several threads at once, each thread with an
// analyser of its own; the callers hold no Python lock while it runs.
#pragma once

#include <cstddef>
#include <string>
#include <variant>
#include <vector>

#include <sorvo/analysis.h>

#include "python/chart_error.h"

namespace sorvo::python {

// A chart's analysis, or why it has none.
using Outcome = std::variant<Analysis, ChartFailure>;

Outcome analyse_file(Analyser& analyser, const std::string& path);

// The outcomes in the order of the paths.
std::vector<Outcome> analyse_files(const std::vector<std::string>& paths, std::size_t threads);

}  // namespace sorvo::python
