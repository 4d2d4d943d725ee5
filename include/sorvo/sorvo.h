// The sorvo library: jazz lead-sheet charts read, imported and analysed,
// with the analysis as typed values and as the commands write it.
//
//   sorvo::Analysis analysis = sorvo::analyse(sorvo::read_chart_file("tune.vrel"));
//   for (const sorvo::Analysis::Chord& chord : analysis.chords())
//     std::cout << chord.symbol << ' ' << chord.label << '\n';
//
// Every function reports bad input by throwing sorvo::Error.
#pragma once

#include <sorvo/analysis.h>
#include <sorvo/chart.h>
#include <sorvo/error.h>
#include <sorvo/import.h>
#include <sorvo/output.h>
#include <sorvo/patterns.h>
#include <sorvo/reading.h>
#include <sorvo/table.h>
#include <sorvo/version.h>
