// Tunes imported from the lead sheets musicians and researchers already
// have: iReal Pro playlists and links, Humdrum **jazz files and MusicXML
// scores. Each tune comes with what its source tells of it besides its
// chords, the chart made of it, ready to analyse, and the text of the chart
// file `sorvo-import` writes for it.
//
//   for (const sorvo::ImportedTune& tune : sorvo::import_file("Jazz Combo.html"))
//     if (tune.chart) std::cout << sorvo::analysis_text(sorvo::analyse(*tune.chart));
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <sorvo/chart.h>

namespace sorvo {

// What the source tells of a tune besides its chords, as the metadata table
// `sorvo-import` writes holds it.
struct TuneFacts {
  std::string composer;     // in reading order ("John Coltrane" for "Coltrane, John"); may be empty
  std::optional<int> year;  // of composition, when the source gives it
  std::string style;        // as the source names it; may be empty
  std::string key;          // "Bb", "Am"; may be empty
  std::string meter;        // the meters as written, in the order first played: "4/4", "5/4, 4/4"
  std::optional<int> tempo;  // when the source writes one
  std::string source;  // the input the tune was read from: its name, "standard input" for "-"
  int index = 1;       // the tune's place in that input, from 1
};

struct ImportedTune {
  std::string name;  // the title, in natural order ("The Gentle Rain")
  int bars = 0;      // the bars played once through; the chart writes each as one bar
  TuneFacts facts;
  std::optional<Chart> chart;  // the chart to analyse; none when the tune is skipped
  std::string chart_text;      // the chart file's text, which reads as that chart; empty when skipped
  std::vector<std::string> notes;      // what could not be carried over: "F7u read as F7"
  std::optional<std::string> skipped;  // why the tune has no chart
  // The sections the source marks (iReal Pro's *A, *i ..., **jazz's *>A,
  // MusicXML's rehearsal marks), in the order played, each with its bars:
  // an A played twice is two sections. Bars before the first mark make a
  // first section with an empty label; none when the source marks none.
  std::vector<Section> sections;
};

// The tunes of the file at path, "-" for standard input: each tune of an
// iReal Pro playlist exported as HTML or of a text holding irealb:// or
// irealbook:// links, or the one tune of a **jazz file or of a MusicXML
// score (.musicxml, .xml or compressed .mxl; a score read from standard input
// is told by its content). Throws Error naming the file (Error::file): a
// SystemError when it cannot be read, InputTooLarge for more than 16 MiB,
// UnknownInput for an input of none of these formats, UnreadableScore for a
// score that cannot be read, with the reason.
std::vector<ImportedTune> import_file(const std::string& path);

// The same for the bytes of a file read elsewhere; name is the file's, which
// tells a score by its extension and names a score that has no title.
std::vector<ImportedTune> import_bytes(std::string_view bytes, const std::string& name);

// The sections as the metadata table writes them: "i:4 A:8 A:8 B:8 A:8",
// each label (blanks and control characters in it written as "_") and its
// bars; empty for none.
std::string sections_text(const std::vector<Section>& sections);

// The names `sorvo-import` gives the chart files of the tunes when it writes
// them into an empty folder, in order: made from the title
// ("the-gentle-rain.vrel"), a name already given numbered ("blues-2.vrel");
// empty for a skipped tune, which gets no file.
std::vector<std::string> chart_file_names(const std::vector<ImportedTune>& tunes);

}  // namespace sorvo
