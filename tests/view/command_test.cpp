// The sorvo-view command as a whole: arguments, inputs of every kind, tunes
// that fail, where the page goes and the exit statuses.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "import/ireal/unscramble.h"
#include "support/command.h"

namespace sorvo::testing {
namespace {

// Runs the sorvo-view binary with the given arguments, standard input and working directory,
// returning its output, error text and status.
CommandResult run_view(const std::vector<std::string>& args, const std::string& input = "",
                       const std::string& cwd = "") {
  return run_command(SORVO_VIEW_BINARY, args, input, cwd);
}

// The number of times a text occurs in another.
std::size_t count(const std::string& text, const std::string& part) {
  std::size_t found = 0;
  // The search resumes one past each match, so overlapping matches count: "aa" occurs twice in
  // "aaa".
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++found;
  return found;
}

// Each usage error prints its own first line, then this tail.
const std::string usage_error_tail = "Usage: sorvo-view [-o FILE] INPUT...\nTry 'sorvo-view --help'.\n";
const std::string blues = "Name: Blues\nKey: F\nStyle: Swing\n|F7 | Bb7 | F7 | Cm7 F7 |\n";

TEST(ViewCommand, VersionHelpAndUsageErrors) {
  // SORVO_VERSION is joined to the literals at compile time, so the printed version must match the
  // build's.
  EXPECT_EQ(run_view({"--version"}).out, "sorvo-view " SORVO_VERSION "\n");
  const CommandResult help = run_view({"--help"});
  EXPECT_TRUE(help.out.starts_with("Usage: sorvo-view [-o FILE] INPUT...\n\n"));
  EXPECT_EQ(help.status, 0);
  struct Case {
    std::vector<std::string> args;
    std::string first_line;
  };
  for (const Case& c : {Case{{}, "sorvo-view: no input given\n"}, Case{{"-x", "a"}, "sorvo-view: unknown option -x\n"},
                        Case{{"a", "-o"}, "sorvo-view: option -o needs a file\n"}}) {
    const CommandResult result = run_view(c.args);
    // Each usage error exits with status 2 and writes nothing to standard output.
    EXPECT_EQ(result.err, c.first_line + usage_error_tail);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.status, 2);
  }
}

TEST(ViewCommand, TheTempoShownOnlyWhereTheSourceWritesOne) {
  TempDir dir;
  dir.write("fast.vrel", "Name: Fast\nTempo: 240\n|C | F |\n");
  dir.write("plain.vrel", "Name: Plain\n|C | F |\n");
  dir.write("tune.jazz", "!!!OTL: Tune\n**jazz\n*M4/4\n*C:\n1C:maj7\n=\n1F:maj7\n==\n*-\n");
  const CommandResult result = run_view({"-o", "-", "fast.vrel", "plain.vrel", "tune.jazz"}, "", dir.path());
  EXPECT_EQ(result.status, 0);
  // All three inputs become tune sections, yet only one shows a tempo, the one whose source gave
  // 240.
  EXPECT_EQ(count(result.out, "<section class=\"tune\""), 3u);
  EXPECT_EQ(count(result.out, "Tempo <b>"), 1u);
  EXPECT_NE(result.out.find("<span>Tempo <b>240</b></span>"), std::string::npos);
}

TEST(ViewCommand, WritesRoadmapsHtmlByDefaultAndStandardOutputWithADash) {
  TempDir dir;
  dir.write("blues.vrel", blues);
  // With no -o, the page goes to roadmaps.html in the working directory and nothing is printed.
  const CommandResult to_file = run_view({"blues.vrel"}, "", dir.path());
  EXPECT_EQ(to_file.out, "");
  EXPECT_EQ(to_file.err, "");
  EXPECT_EQ(to_file.status, 0);
  const std::string page = dir.read("roadmaps.html");
  EXPECT_TRUE(page.starts_with("<!DOCTYPE html>\n"));
  EXPECT_TRUE(page.ends_with("</html>\n"));
  EXPECT_EQ(count(page, "<section class=\"tune\""), 1u);
  EXPECT_NE(page.find("<span>Style <b>Swing</b></span>"), std::string::npos);

  // "-o -" writes to standard output and the input "-" reads standard input; the page must equal
  // the file byte for byte.
  const CommandResult to_output = run_view({"-o", "-", "-"}, blues);
  EXPECT_EQ(to_output.out, page);
  EXPECT_EQ(to_output.status, 0);
}

TEST(ViewCommand, ATuneThatFailsIsACardAndTheOthersAreDrawn) {
  TempDir dir;
  dir.write("blues.vrel", blues);
  dir.write("bad.vrel", "Name: <b>Bad</b>\nTempo: fast\n|C |\n");
  dir.write("short.vrel", "Meter: 3/4\n|C |\n");
  const CommandResult result = run_view({"-o", "page.html", "bad.vrel", "blues.vrel", "missing.vrel", "short.vrel"},
                                        "", dir.path());
  // Errors appear in argument order, each prefixed with the input name, and a parse error also
  // gives the line.
  EXPECT_EQ(result.err,
            "sorvo-view: bad.vrel:2: Failure(\"int_of_string\")\n"
            "sorvo-view: missing.vrel: Sys_error(\"missing.vrel: No such file or directory\")\n"
            "sorvo-view: short.vrel: Failure(\"Chart is shorter than one 4-beat bar\")\n");
  // Status 1 means some tunes failed while the page was still written; usage and output errors use
  // 2.
  EXPECT_EQ(result.status, 1);
  const std::string page = dir.read("page.html");
  EXPECT_EQ(count(page, "<section class=\"tune failed\""), 3u);
  EXPECT_EQ(count(page, "<section class=\"tune\""), 1u);
  // A failed tune's card is headed by its file name, not its Name field, and the error text is
  // HTML-escaped there.
  EXPECT_NE(page.find("<h2>bad.vrel</h2>\n<p class=\"error\">bad.vrel:2: Failure(&quot;int_of_string&quot;)</p>"),
            std::string::npos);
  EXPECT_NE(page.find("<h2>Blues</h2>"), std::string::npos);
}

TEST(ViewCommand, ImportsPlaylistsInMemory) {
  // A song of a link, blanks percent-encoded as links carry them.
  const auto song = [](const std::string& title, const std::string& music) {
    std::string encoded;
    // Fields are joined by '=', the music is passed through import::unscramble, and only spaces
    // are percent-encoded.
    for (const char c : title + "=Walton Cedar==Medium Swing=F==1r34LbKcu7" + import::unscramble(music) + "==120=0") {
      encoded += c == ' ' ? std::string("%20") : std::string(1, c);
    }
    return encoded;
  };
  // Songs are joined by "===" and the playlist's name ends the link.
  const std::string playlist = "<a href=\"irealb://" + song("Blues", "{*AT44F7XyQ|Bb7XyQ|F7XyQ|C7XyQ}") + "===" +
                               song("Empty", "T44 |") + "===" + song("Waltz", "*iT34C^7XyQ|D-7 G7|*AC^7XyQ|C^7XyQ|") +
                               "===My List\">My List</a>";
  TempDir dir;
  dir.write("list.html", playlist);
  const CommandResult result = run_view({"-o", "-", "list.html"}, "", dir.path());
  // The title quote ends at position 30 of the text, so the comparison keeps the prefix and the
  // quoted title and ignores the rest of the message.
  EXPECT_EQ(result.err.substr(0, result.err.find(':', 30)), "sorvo-view: list.html: \"Empty\"");
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(count(result.out, "<section class=\"tune\""), 2u);
  EXPECT_EQ(count(result.out, "<section class=\"tune failed\""), 1u);
  // Waltz is the third song, so the failed second song still takes an anchor number.
  EXPECT_NE(result.out.find("<a href=\"#tune-3\">Waltz</a>"), std::string::npos);
  EXPECT_NE(result.out.find("<span>Meter <b>3/4</b></span>"), std::string::npos);
  // The composer as the app shows it, given name first.
  EXPECT_NE(result.out.find("<span>by <b>Cedar Walton</b></span>"), std::string::npos);
  // The sections the songs mark, whatever their labels, as played.
  EXPECT_NE(result.out.find("{\"key\":\"F\",\"sections\":[[4,\"A\"],[4,\"A\"]],"), std::string::npos);
  // Waltz marks its sections "i" and "A", two bars each.
  EXPECT_NE(result.out.find("\"sections\":[[2,\"i\"],[2,\"A\"]],"), std::string::npos);
}

TEST(ViewCommand, TitlesAndNamesReachTheTerminalEscaped) {
  // The title carries an escape byte once %1B is decoded, and the file name carries a bell
  // character.
  const std::string link = "<a href=\"irealb://Evil%1B[2J=Me==Swing=C==1r34LbKcu7==120=0\">x</a>";
  TempDir dir;
  dir.write("list\a.html", link);
  const CommandResult result = run_view({"-o", "-", "list\a.html"}, "", dir.path());
  // Control characters are written as a backslash with their decimal code, both in the name and in
  // the title.
  EXPECT_EQ(result.err, "sorvo-view: list\\007.html: \"Evil\\027[2J\": empty chart\n");
  EXPECT_EQ(result.status, 1);
  // The card says what standard error says.
  EXPECT_NE(result.out.find("<p class=\"error\">list\\007.html: &quot;Evil\\027[2J&quot;: empty chart</p>"),
            std::string::npos);
}

TEST(ViewCommand, ImportsMusicxmlScoresInMemory) {
  // Dm7 G7 | CMaj7 |, written as a notation program writes chord symbols.
  const auto harmony = [](const std::string& step, const std::string& kind, int beats) {
    // A rest follows each chord so the chord lasts that many beats, at one division per quarter
    // note.
    return "<harmony><root><root-step>" + step + "</root-step></root><kind>" + kind +
           "</kind></harmony><note><rest/><duration>" + std::to_string(beats) + "</duration></note>";
  };
  const std::string score =
      "<?xml version=\"1.0\"?><score-partwise><movement-title>Short Cadence</movement-title>"
      "<part-list><score-part id=\"P1\"/></part-list><part id=\"P1\"><measure number=\"1\"><attributes>"
      "<divisions>1</divisions><time><beats>4</beats><beat-type>4</beat-type></time></attributes>" +
      harmony("D", "minor-seventh", 2) + harmony("G", "dominant", 2) + "</measure><measure number=\"2\">" +
      harmony("C", "major-seventh", 4) + "</measure></part></score-partwise>";
  TempDir dir;
  dir.write("cadence.musicxml", score);
  dir.write("broken.mxl", "PK\x03\x04 cut off");
  const CommandResult result = run_view({"-o", "-", "broken.mxl", "cadence.musicxml"}, "", dir.path());
  // broken.mxl is rejected as a zip archive, while the other score in the same run is still drawn.
  EXPECT_EQ(result.err, "sorvo-view: broken.mxl: not a readable zip archive (Not a zip archive)\n");
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(count(result.out, "<section class=\"tune failed\""), 1u);
  EXPECT_EQ(count(result.out, "<section class=\"tune\""), 1u);
  EXPECT_NE(result.out.find("<h2>Short Cadence</h2>"), std::string::npos);
  EXPECT_NE(result.out.find("\"symbols\":[\"Dm7\",\"G7\",\"CMaj7\"]"), std::string::npos);
  // In C, Dm7 reads as IIm7 and G7 as V7.
  EXPECT_NE(result.out.find("[0,\"IIm7\",0,0],[1,\"V7\""), std::string::npos);
  // Standard input is taken for a score by its content.
  const CommandResult piped = run_view({"-o", "-", "-"}, score);
  EXPECT_EQ(piped.status, 0);
  EXPECT_NE(piped.out.find("<h2>Short Cadence</h2>"), std::string::npos);
}

TEST(ViewCommand, AnOutputThatCannotBeWrittenIsAnError) {
  TempDir dir;
  dir.write("blues.vrel", blues);
  // A failure to write the page exits with status 2, unlike tune failures.
  const CommandResult result = run_view({"-o", "no/such/dir/page.html", "blues.vrel"}, "", dir.path());
  EXPECT_EQ(result.err, "sorvo-view: cannot write no/such/dir/page.html: No such file or directory\n");
  EXPECT_EQ(result.status, 2);
  // Writes to /dev/full fail with no space, so this failure comes while writing rather than when
  // opening the file.
  const CommandResult full = run_command("/bin/sh", {"-c", std::string(SORVO_VIEW_BINARY) + " -o /dev/full blues.vrel"},
                                         "", dir.path());
  EXPECT_EQ(full.err, "sorvo-view: cannot write /dev/full: No space left on device\n");
  EXPECT_EQ(full.status, 2);
  // A page never takes the place of a chart it was to draw.
  const CommandResult over_input = run_view({"-o", "./blues.vrel", "blues.vrel"}, "", dir.path());
  // "./blues.vrel" is written differently from the input name but is still refused as the same
  // file.
  EXPECT_EQ(over_input.err, "sorvo-view: cannot write ./blues.vrel: it is also an input to read\n");
  EXPECT_EQ(over_input.status, 2);
  // The input is left as it was after the refusal.
  EXPECT_EQ(dir.read("blues.vrel"), blues);
}

}  // namespace
}  // namespace sorvo::testing
