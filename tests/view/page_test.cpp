// The page writer: the tune data the script draws from, escaping, and the
// cards of tunes that could not be analysed.
#include <gtest/gtest.h>

#include <string>

#include "analysis/analyser.h"
#include "chart/chart_reader.h"
#include "view/page.h"
#include "view/tune_data.h"

namespace sorvo::view {
namespace {

AnalysedChart analysed(const std::string& text) {
  return analysis::Analyser{}.analyse(chart_reader::read_chart(text));
}

// The tune's data alone, with the explanations of its labels after it.
std::string tune_data(const AnalysedChart& chart) {
  Explanations explanations;
  const std::string data = view::tune_data(chart, explanations);
  return data + explanations.json();
}

TEST(TuneData, WrittenAndAnalysedChordsRegionsGroupsAndArrows) {
  // A II-V to C, then C held into a slash chord the analysis joins to it.
  EXPECT_EQ(tune_data(analysed("Key: C\nSections: 2A 1B\n|Dm7 G7 | CMaj7 | CMaj7/E |\n")),
            "{\"key\":\"C\",\"sections\":[[2,\"A\"],[1,\"B\"]],"
            "\"symbols\":[\"Dm7\",\"G7\",\"CMaj7\",\"CMaj7/E\"],"
            "\"written\":[[0,0,2,0,0],[0,2,2,1,1],[1,4,4,2,2],[2,8,4,3,2]],"
            "\"chords\":[[0,\"IIm7\",0,0],[1,\"V7\",0,1,\"resolve\",2],[2,\"IMaj\",0,2]],"
            "\"regions\":[[\"C\",0,2]],\"groups\":[[\"ii-v\",0,1]]}"
            "[\"a minor seventh chord on the II of {key}\","
            "\"a dominant seventh chord, the dominant of {key}, resolving to {target}\","
            "\"a major chord (major seventh) on the I of {key}\"]");
}

TEST(TuneData, ArrowsAndGroupsByName) {
  // A II-V whose V reaches C through a passing chord, then one whose V is a
  // tritone substitute.
  const std::string data = tune_data(analysed("Key: C\n|Dm7 G7 Db7 | CMaj7 | Dm7 Db7 | C |\n"));
  EXPECT_NE(data.find("\"groups\":[[\"ii-v\",0,1],[\"passing-chord\",2,3],[\"ii-v\",4,5,\"dotted\"]]"),
            std::string::npos)
      << data;
  EXPECT_NE(data.find("[1,\"V7\",0,1,\"passing\",3,2],[2,\"subV7\",0,2,\"subresolve\",3]"), std::string::npos) << data;
  EXPECT_NE(data.find("resolving to {target} through the passing chord {passing}"), std::string::npos) << data;
}

TEST(TuneData, LeavesOutTheUnfinishedLastBarAndWhatPointsIntoIt) {
  // Five 3/4 bars are fifteen beats: the fifth bar, from beat 12, is not
  // shown, nor the II-V and the arrow that reach into it.
  const std::string data = tune_data(analysed("Meter: 3/4\n|CMaj7 | Am7 | CMaj7 | Dm7 | G7 |\n"));
  EXPECT_NE(data.find("\"written\":[[0,0,3,0,0],[1,3,3,1,1],[2,6,3,0,2],[3,9,3,2,3]]"), std::string::npos) << data;
  EXPECT_EQ(data.find("[4,"), std::string::npos) << data;
  EXPECT_NE(data.find("\"groups\":[]"), std::string::npos) << data;
}

TEST(TuneData, TextCannotCloseTheScriptElement) {
  EXPECT_EQ(script_safe_string("</script><b>\"x\""), "\"\\u003c/script>\\u003cb>\\\"x\\\"\"");
  EXPECT_EQ(tune_data(analysed("Key: </script>\n|C | C |\n")).find("</"), std::string::npos);
}

TEST(Page, TitlesComposersAndMessagesAreText) {
  Page page;
  page.add_tune(CardFacts{.title = "</script><b>", .key = "C", .meter = "4/4", .style = "Bossa & <i>",
                          .tempo = 120, .composer = "A \"B\" 'C'"},
                analysed("|C | C |\n"));
  page.add_failure("<img src=x>", "bad.vrel: Failure(\"Invalid input line: <script>\")");
  const std::string html = page.html();
  for (const char* raw : {"</script><b>", "<img", "<script>\"", "<i>", "\"B\""}) {
    EXPECT_EQ(html.find(raw), std::string::npos) << raw;
  }
  for (const char* shown : {"<h2>&lt;/script&gt;&lt;b&gt;</h2>", "<b>Bossa &amp; &lt;i&gt;</b>",
                            "<b>A &quot;B&quot; &#39;C&#39;</b>", "<h2>&lt;img src=x&gt;</h2>",
                            "<p class=\"error\">bad.vrel: Failure(&quot;Invalid input line: &lt;script&gt;&quot;)</p>"}) {
    EXPECT_NE(html.find(shown), std::string::npos) << shown;
  }
}

TEST(Page, ContentsOnlyForSeveralTunesAndTheFirstDrawnTuneDrawnAtOnce) {
  Page one;
  one.add_tune(CardFacts{.title = "Alone", .meter = "4/4"}, analysed("|C | C |\n"));
  EXPECT_EQ(one.html().find("id=\"contents\""), std::string::npos);
  EXPECT_NE(one.html().find("<title>Roadmap: Alone</title>"), std::string::npos);

  Page two;
  two.add_failure("Broken", "x");
  two.add_tune(CardFacts{.title = "Fine", .meter = "3/4"}, analysed("|C | C |\n"));
  const std::string html = two.html();
  EXPECT_NE(html.find("<li class=\"failed\"><a href=\"#tune-1\">Broken</a>"), std::string::npos);
  EXPECT_NE(html.find("<section class=\"tune\" id=\"tune-2\">"), std::string::npos);
  EXPECT_NE(html.find("</section>\n<script>drawRoadmap(document.currentScript.previousElementSibling)</script>\n"
                      "</main>"),
            std::string::npos);
  EXPECT_NE(html.find("<title>Roadmaps</title>"), std::string::npos);
}

}  // namespace
}  // namespace sorvo::view
