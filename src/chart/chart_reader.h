// Reads a chart file into a chart record: header lines, chord lines split
// into bars and bars into chords, each chord with its share of the bar.
// Chord symbols stay text here.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <sorvo/chart.h>

namespace sorvo::chart_reader {

// Reads the file at path. Throws SystemError "<path>: <cause>" when it cannot
// be opened or read, and Failure for an invalid chart.
Chart read(const std::string& path);

// Reads a chart from the whole content of a file (the chart keeps a copy).
// A chart that is not valid throws Failure, with the line it was found on.
Chart read_chart(std::string text);

// The beats of a bar under a Meter header: three for "3/4", four for any
// other value.
std::int64_t beats_per_bar(std::string_view meter);
Chorus parse_chorus(std::string_view value);
std::vector<Section> parse_sections(std::string_view value);
Section parse_section(std::string_view item);
// An optional '-' and decimal digits within 64 bits; else Failure "int_of_string".
std::int64_t parse_int(std::string_view text);

}  // namespace sorvo::chart_reader
