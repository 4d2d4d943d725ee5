// The program's entry: runs the analysis of each chart file named on the
// command line, in order, and reports the first error.
#pragma once

#include <cstdio>
#include <exception>
#include <string>

namespace sorvo::driver {

// Runs the whole program on the argument vector and returns the exit status.
int main(int argc, char** argv);

// Analyses one chart file and writes its analysis to out.
void process_file(const std::string& filename, std::FILE* out);

// The two forms of an error in the report: escaped for the first line, raw
// and cut to 255 characters for the second.
std::string format_escaped(const std::exception& error);
std::string format_raw(const std::exception& error);

}  // namespace sorvo::driver
