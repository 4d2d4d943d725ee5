// The program's entry: runs the analysis of each chart file named on the
// command line, in order, and reports the first error.
#pragma once

#include <cstdio>
#include <string>

#include "analysis/analyser.h"

namespace sorvo::driver {

// Runs the whole program on the argument vector and returns the exit status.
int main(int argc, char** argv);

// Analyses one chart file and writes its analysis to out.
void process_file(const std::string& filename, std::FILE* out, analysis::Analyser& analyser);

}  // namespace sorvo::driver
