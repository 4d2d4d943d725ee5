// sorvo-import on MusicXML files: the report line, the chart written and the
// exit status, as for the other inputs.
#include <gtest/gtest.h>

#include "support/command.h"

namespace sorvo::import {
namespace {

using testing::CommandResult;
using testing::TempDir;
using testing::run_command;

// A measure 0 marked implicit holds one beat of rest, which makes it a pickup. Then come two bars,
// each with a dominant harmony: F, and B with alter -1, written F7 and Bb7.
const std::string lead_sheet =
    "<?xml version=\"1.0\"?><score-partwise><movement-title>Short Blues</movement-title>"
    "<part-list><score-part id=\"P1\"/></part-list><part id=\"P1\">"
    "<measure number=\"0\" implicit=\"yes\"><attributes><divisions>1</divisions>"
    "<time><beats>4</beats><beat-type>4</beat-type></time></attributes><note><rest/><duration>1</duration></note></measure>"
    "<measure number=\"1\"><harmony><root><root-step>F</root-step></root><kind>dominant</kind></harmony>"
    "<note><rest/><duration>4</duration></note></measure>"
    "<measure number=\"2\"><harmony><root><root-step>B</root-step><root-alter>-1</root-alter></root><kind>dominant</kind>"
    "</harmony><note><rest/><duration>4</duration></note></measure></part></score-partwise>";

TEST(MusicxmlCommand, WritesTheTuneOfAScoreAndReportsWhatWasLeftOut) {
  TempDir dir;
  std::string input = dir.write("blues.musicxml", lead_sheet);
  CommandResult result = run_command(SORVO_IMPORT_BINARY, {"-o", dir.path(), input});
  // The file is named from the title, lower-cased with a hyphen for the space. The report line
  // gives the bar count and each note.
  EXPECT_EQ(result.out, dir.path() + "/short-blues.vrel: 2 bars; pickup bar left out\n");
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(dir.read("short-blues.vrel"), "Name: Short Blues\nMeter: 4/4\n\n|F7 |Bb7 |\n");
  // Standard input is taken for a score by its content.
  CommandResult piped = run_command(SORVO_IMPORT_BINARY, {"-o", dir.path() + "/piped", "-"}, lead_sheet);
  EXPECT_EQ(piped.out, dir.path() + "/piped/short-blues.vrel: 2 bars; pickup bar left out\n");
}

TEST(MusicxmlCommand, AScoreWithoutChordsIsSkippedAndABrokenOneReported) {
  TempDir dir;
  std::string bare = dir.write("bare.xml", "<score-partwise><movement-title>Bare</movement-title><part id=\"P1\"/></score-partwise>");
  std::string broken = dir.write("broken.mxl", "PK\x03\x04 cut off");
  // A score without chords is reported as skipped on standard output. The cut-off archive is an
  // error on standard error, and the run exits with status 1.
  CommandResult result = run_command(SORVO_IMPORT_BINARY, {"-o", dir.path(), bare, broken});
  EXPECT_EQ(result.out, "skipped \"Bare\" (" + bare + "): no chord symbols\n");
  EXPECT_EQ(result.err, "sorvo-import: " + broken + ": not a readable zip archive (Not a zip archive)\n");
  EXPECT_EQ(result.status, 1);
}

}  // namespace
}  // namespace sorvo::import
