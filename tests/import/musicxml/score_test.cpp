// MusicXML scores from their bytes to the chart written: timing, meters,
// pickups, no-chord marks, the form, archives and broken input.
#include <zip.h>

#include <gtest/gtest.h>

#include "import/importer.h"
#include "import/musicxml/archive.h"
#include "import/played_sections.h"
#include "support/command.h"

namespace sorvo::import {
namespace {

// A harmony with only a root step and a kind; extra goes after the kind, such as an offset.
std::string harmony(const std::string& step, const std::string& kind, const std::string& extra = "") {
  return "<harmony><root><root-step>" + step + "</root-step></root><kind>" + kind + "</kind>" + extra + "</harmony>";
}
// A C4 note of the given duration in divisions. extra goes first inside the note, where "<chord/>"
// marks a further note of a chord.
std::string note(int duration, const std::string& extra = "") {
  return "<note>" + extra + "<pitch><step>C</step><octave>4</octave></pitch><duration>" + std::to_string(duration) +
         "</duration></note>";
}
// Divisions per quarter note, and the time signature.
std::string attributes(int divisions, int beats, int beat_type) {
  return "<attributes><divisions>" + std::to_string(divisions) + "</divisions><time><beats>" + std::to_string(beats) +
         "</beats><beat-type>" + std::to_string(beat_type) + "</beat-type></time></attributes>";
}
std::string barline(const std::string& location, const std::string& content) {
  return "<barline location=\"" + location + "\">" + content + "</barline>";
}

// A one-part score of the given measures; the first opens with divisions of
// one and 4/4 unless it sets its own.
std::string score(const std::vector<std::string>& measures, const std::string& head = "") {
  std::string text = "<?xml version=\"1.0\"?>\n<score-partwise version=\"4.0\">" + head +
                     "<part-list><score-part id=\"P1\"><part-name>Lead</part-name></score-part></part-list><part id=\"P1\">";
  for (std::size_t i = 0; i < measures.size(); ++i) {
    // A measure that brings its own attributes keeps them. Only a first measure without any gets
    // divisions 1 and 4/4, so note(4) fills a bar.
    bool own = measures[i].find("<attributes>") != std::string::npos;
    // Measures are numbered from 1. Tests that need a pickup or an implicit measure replace the
    // 20-character opening tag afterwards.
    text += "<measure number=\"" + std::to_string(i + 1) + "\">" + (i == 0 && !own ? attributes(1, 4, 4) : "") +
            measures[i] + "</measure>";
  }
  return text + "</part></score-partwise>\n";
}

ImportedTune imported(const std::string& bytes, const std::string& name = "tune.musicxml") {
  // An import error becomes a test failure plus an empty tune, so the checks that follow fail
  // without stopping the test.
  std::variant<ImportedTune, std::string> result = import_score(name, bytes);
  if (const std::string* error = std::get_if<std::string>(&result)) {
    ADD_FAILURE() << *error;
    return {};
  }
  return std::get<ImportedTune>(result);
}

std::string chord_lines(const std::string& bytes) {
  std::string chart = imported(bytes).chart_text;
  // The bars follow the chart's first blank line.
  return chart.substr(std::min(chart.size(), chart.find("\n\n") + 2));
}

std::string error_of(const std::string& bytes, const std::string& name = "tune.xml") {
  std::variant<ImportedTune, std::string> result = import_score(name, bytes);
  const std::string* error = std::get_if<std::string>(&result);
  // "(read)" when the import succeeded, so a test can compare the result either way.
  return error ? *error : "(read)";
}

TEST(Musicxml, ChordsAreTimedFromDurationsBackupForwardAndOffsets) {
  // Two voices: the harmony after the backup starts on beat 2, the one after
  // a chord note on beat 3 (a chord's further notes take no time), and the
  // offset moves the last to beat 4.
  std::string measure = harmony("C", "major") + note(4) + "<backup><duration>3</duration></backup>" +
                        harmony("D", "minor-seventh") + note(1) + note(1, "<chord/>") + harmony("G", "dominant") +
                        note(1) + harmony("C", "major-seventh", "<offset>-1</offset>") + "<forward><duration>1</duration></forward>";
  // Divisions change within the next bar.
  std::string divisions = harmony("F", "major") + note(2) + "<attributes><divisions>4</divisions></attributes>" +
                          harmony("E", "minor") + note(8);
  // In the second bar, F lasts 2 divisions of 1, that is two beats. Divisions then become 4, so
  // note(8) is also two beats, and F and Em share the bar.
  EXPECT_EQ(chord_lines(score({measure, divisions})), "|C Dm7 G7 CMaj7 |F Em |\n");
  // Harmonies at one onset share the time to the next.
  EXPECT_EQ(chord_lines(score({harmony("C", "major") + harmony("A", "minor") + note(2) + harmony("D", "minor") +
                               harmony("G", "dominant") + note(2)})),
            "|C Am Dm G7 |\n");
}

TEST(Musicxml, MetersPickupsAndBarsWithoutChords) {
  // A pickup is left out, its chord sounding on; a bar without a chord holds
  // the one before; 3/4 stays, 6/8 is fitted to four beats.
  std::string pickup = "<attributes><divisions>2</divisions><time><beats>3</beats><beat-type>4</beat-type></time></attributes>" +
                       harmony("G", "dominant") + note(2);
  // The pickup sets divisions 2 and 3/4, so note(2) is one beat and note(6) is the whole 3/4 bar,
  // which holds G7 on. The next bar holds C for two beats and A7 for one.
  std::string text = score({pickup, note(6), harmony("C", "major") + note(4) + harmony("A", "dominant") + note(2),
                            "<attributes><time><beats>6</beats><beat-type>8</beat-type></time></attributes>" +
                                harmony("D", "minor") + note(6)});
  // The first measure becomes an implicit measure 0, the pickup.
  text.replace(text.find("<measure number=\"1\">"), 20, "<measure number=\"0\" implicit=\"yes\">");
  ImportedTune tune = imported(text);
  // The 6/8 bar gets its own "Meter: 4/4" line after the 3/4 bars.
  EXPECT_EQ(tune.chart_text.substr(tune.chart_text.find("Meter")), "Meter: 3/4\n\n|G7 |C _ A7 |\nMeter: 4/4\n|Dm |\n");
  EXPECT_EQ(tune.notes, (std::vector<std::string>{"pickup bar left out", "1 bar in 6/8 written as 4/4"}));
  // An implicit first measure as long as its meter is a bar like the others.
  std::string whole = score({harmony("C", "major") + note(4), harmony("D", "minor") + note(4)});
  // Here measure 0 fills its 4/4 meter, so it stays as a bar.
  whole.replace(whole.find("<measure number=\"1\">"), 20, "<measure number=\"0\" implicit=\"yes\">");
  EXPECT_EQ(chord_lines(whole), "|C |Dm |\n");
}

TEST(Musicxml, NoChordHoldsTheChordBeforeAndBarsBeforeTheFirstChordAreLeftOut) {
  // The first measure has music but no harmony, so it is dropped. The "none" kind on beat 3 keeps
  // C7 for the whole bar.
  ImportedTune tune = imported(score({note(4), harmony("C", "dominant") + note(2) + harmony("C", "none") + note(2),
                                      harmony("F", "major") + note(4)}));
  EXPECT_EQ(tune.chart_text.substr(tune.chart_text.find("\n\n") + 2), "|C7 |F |\n");
  EXPECT_EQ(tune.notes, (std::vector<std::string>{"1 bar without a chord left out", "1 no-chord mark held the chord before"}));
}

TEST(Musicxml, RepeatsEndingsAndJumpsArePlayedThrough) {
  std::string forward = barline("left", "<repeat direction=\"forward\"/>");
  std::string backward = barline("right", "<repeat direction=\"backward\"/>");
  // Played order: C, then Dm and Em, back to the forward repeat for Dm, ending 2's F, G at the
  // segno, Am, and Bm with its dal segno. Then G and Am again, and Am's to-coda jumps to C7, whose
  // backward repeat is not taken.
  std::string form = score({harmony("C", "major") + note(4),
                            forward + harmony("D", "minor") + note(4),
                            barline("left", "<ending number=\"1\" type=\"start\"/>") + harmony("E", "minor") + note(4) +
                                barline("right", "<ending number=\"1\" type=\"stop\"/><repeat direction=\"backward\"/>"),
                            barline("left", "<ending number=\"2\" type=\"start\"/>") + harmony("F", "major") + note(4) +
                                barline("right", "<ending number=\"2\" type=\"discontinue\"/>"),
                            "<direction><sound segno=\"s\"/></direction>" + harmony("G", "major") + note(4),
                            harmony("A", "minor") + note(4) + "<sound tocoda=\"c\"/>",
                            harmony("B", "minor") + note(4) + "<direction><sound dalsegno=\"s\"/></direction>",
                            "<sound coda=\"c\"/>" + harmony("C", "dominant") + note(4) + backward});
  // After the jump, repeats are not taken again.
  EXPECT_EQ(chord_lines(form), "|C |Dm |Em |Dm |\n|F |G |Am |Bm |\n|G |Am |C7 |\n");
  // times="3" plays the bar three times in all.
  std::string three_times = barline("right", "<repeat direction=\"backward\" times=\"3\"/>");
  EXPECT_EQ(chord_lines(score({harmony("C", "major") + note(4) + three_times, harmony("D", "minor") + note(4)})),
            "|C |C |C |Dm |\n");
}

TEST(Musicxml, RehearsalMarksStartSectionsThatFollowTheRepeats) {
  // The label is padded with spaces, which are gone from the section names read.
  auto rehearsal = [](const std::string& label) {
    return "<direction placement=\"above\"><direction-type><rehearsal> " + label +
           " </rehearsal></direction-type></direction>";
  };
  std::string forward = barline("left", "<repeat direction=\"forward\"/>");
  std::string backward = barline("right", "<repeat direction=\"backward\"/>");
  // A pickup's mark passes to the first bar.
  std::string pickup = "<attributes><divisions>1</divisions><time><beats>4</beats><beat-type>4</beat-type></time></attributes>" +
                       rehearsal("A") + harmony("G", "dominant") + note(1);
  // The pickup's A passes to the first bar, and the repeated two bars give two A sections of 2.
  // Bridge is one bar.
  std::string text = score({pickup, forward + rehearsal("A") + harmony("C", "major") + note(4),
                            harmony("G", "dominant") + note(4) + backward,
                            rehearsal("Bridge") + harmony("F", "major") + note(4)});
  text.replace(text.find("<measure number=\"1\">"), 20, "<measure number=\"0\" implicit=\"yes\">");
  EXPECT_EQ(sections_text(imported(text).sections), "A:2 A:2 Bridge:1");
  // A score without rehearsal marks has no sections.
  EXPECT_TRUE(imported(score({harmony("C", "major") + note(4)})).sections.empty());
}

TEST(Musicxml, MeasuresNeverPlayedAreReported) {
  // D.C. after Em goes back to the start, and the Fine after Dm ends there: C Dm Em C Dm, five
  // bars. The F measure is never reached.
  std::string form = score({harmony("C", "major") + note(4),
                            harmony("D", "minor") + note(4) + "<direction><sound fine=\"yes\"/></direction>",
                            harmony("E", "minor") + note(4) + "<direction><sound dacapo=\"yes\"/></direction>",
                            harmony("F", "major") + note(4)});
  ImportedTune tune = imported(form);
  EXPECT_EQ(tune.bars, 5);
  EXPECT_EQ(tune.notes, std::vector<std::string>{"bar 4 never played: after the Fine"});
}

// A direction with words, placed where it stands among the notes.
std::string words(const std::string& text) {
  return "<direction><direction-type><words>" + text + "</words></direction-type></direction>";
}

TEST(Musicxml, ABarIsAsLongAsItsMeterWhereItsVoicesStopShort) {
  // Two voices end on beat 3 of a 4/4 bar: the chord on beat 3 stays there.
  std::string voices = harmony("C", "major") + note(1) + note(1) + "<backup><duration>1</duration></backup>" +
                       note(1) + harmony("G", "dominant") + note(1);
  ImportedTune tune = imported(score({voices, harmony("F", "major") + note(4)}));
  EXPECT_EQ(tune.chart_text.substr(tune.chart_text.find("\n\n") + 2), "|C G7 |F |\n");
  EXPECT_TRUE(tune.notes.empty());
  // Music that runs past the meter lengthens the bar.
  EXPECT_EQ(chord_lines(score({harmony("C", "major") + note(4) + harmony("G", "dominant") + note(4)})), "|C G7 |\n");
  // A short measure not counted as a bar stays as short as its music.
  std::string split = score({harmony("C", "major") + note(4), harmony("D", "minor") + note(3),
                             harmony("G", "dominant") + note(1), harmony("C", "major") + note(4)});
  // The third measure, one beat of G7, is made implicit and is not counted as a bar.
  split.replace(split.find("<measure number=\"3\">"), 20, "<measure number=\"X\" implicit=\"yes\">");
  ImportedTune parts = imported(split);
  EXPECT_EQ(parts.notes, std::vector<std::string>{"1 partial bar stretched to the meter"});
}

TEST(Musicxml, APickupIsPlayedWheneverARepeatComesBackToIt) {
  // There is no forward repeat, so the backward one returns to the start. There the pickup is
  // played as a bar of its own: C Dm G7 C Dm F. The three-beat Dm measure is the partial bar
  // stretched.
  std::string text = score({harmony("G", "dominant") + note(1), harmony("C", "major") + note(4),
                            harmony("D", "minor") + note(3) + barline("right", "<repeat direction=\"backward\"/>"),
                            harmony("F", "major") + note(4)});
  text.replace(text.find("<measure number=\"1\">"), 20, "<measure number=\"0\" implicit=\"yes\">");
  ImportedTune tune = imported(text);
  EXPECT_EQ(tune.chart_text.substr(tune.chart_text.find("\n\n") + 2), "|C |Dm |G7 |C |\n|Dm |F |\n");
  EXPECT_EQ(tune.notes, (std::vector<std::string>{"pickup bar left out", "1 partial bar stretched to the meter"}));
}

TEST(Musicxml, JumpsMarksAndNoChordsWrittenInWords) {
  struct Case {
    std::string name;
    std::vector<std::string> measures;
    std::string bars;
  };
  std::string c = harmony("C", "major") + note(4);
  std::string d = harmony("D", "minor") + note(4);
  std::string e = harmony("E", "minor") + note(4);
  std::string f = harmony("F", "major") + note(4);
  std::string segno = "<direction><sound segno=\"s\"/></direction>";
  // Words in directions are read as jumps, markers or no-chord marks whatever their case ("fine",
  // "dc al fine", "CODA"). Other words, such as "Swing", change nothing.
  for (const Case& k : {
           Case{"D.C. al Fine", {c, d + words("Fine"), e + words("D.C. al Fine"), f}, "|C |Dm |Em |C |\n|Dm |\n"},
           Case{"DC al fine in lower case", {c, d + words("fine"), e + words("dc al fine")}, "|C |Dm |Em |C |\n|Dm |\n"},
           Case{"D.S. al Coda", {c, segno + d + words("To Coda"), e + words("D.S. al Coda"), words("Coda") + f},
                "|C |Dm |Em |Dm |\n|F |\n"},
           Case{"D.C. al Coda", {c + words("To Coda"), d + words("D.C. al Coda"), words("CODA") + f},
                "|C |Dm |C |F |\n"},
           Case{"D.S. al Fine", {c, segno + d, e + words("Fine"), f + words("D.S. al Fine")},
                "|C |Dm |Em |F |\n|Dm |Em |\n"},
           Case{"other words stay text", {c + words("Swing"), d + words("rit.")}, "|C |Dm |\n"},
           Case{"N.C. holds the chord before", {c, harmony("G", "dominant") + note(2) + words("N.C.") + note(2)},
                "|C |G7 |\n"},
       }) {
    EXPECT_EQ(chord_lines(score(k.measures)), k.bars) << k.name;
  }
  ImportedTune tune =
      imported(score({c, words("N.C.") + note(4), harmony("D", "minor") + note(2) + words("n.c.") + note(2)}));
  EXPECT_EQ(chord_lines(score({c, words("N.C.") + note(4)})), "|C |C |\n");
  EXPECT_EQ(tune.notes, std::vector<std::string>{"2 no-chord marks held the chord before"});
}

TEST(Musicxml, AMeasureRepeatSignPlaysTheBarsItRepeats) {
  auto sign = [](const std::string& type, const std::string& bars) {
    return "<attributes><measure-style><measure-repeat type=\"" + type + "\">" + bars +
           "</measure-repeat></measure-style></attributes>";
  };
  // A whole-bar rest of four beats, so the repeated measures carry no chords of their own.
  std::string rest = "<note><rest measure=\"yes\"/><duration>4</duration></note>";
  // The sign repeats one bar, so each of the two rest measures plays C Am. The stop ends it, and
  // the F bar plays as written.
  EXPECT_EQ(chord_lines(score({harmony("C", "major") + note(2) + harmony("A", "minor") + note(2), sign("start", "1") + rest,
                               rest, sign("stop", "") + harmony("F", "major") + note(4)})),
            "|C Am |C Am |C Am |F |\n");
  // Two bars repeated by one sign.
  EXPECT_EQ(chord_lines(score({harmony("C", "major") + note(4), harmony("G", "dominant") + note(4),
                               sign("start", "2") + rest, rest, sign("stop", "") + harmony("F", "major") + note(4)})),
            "|C |G7 |C |G7 |\n|F |\n");
}

TEST(Musicxml, TitleKeyTempoTimewiseScoresAndTheFirstPartWithChords) {
  std::string head = "<work><work-title>Blue Day</work-title></work><movement-title>Other</movement-title>"
                     "<identification><creator type=\"lyricist\">A</creator><creator type=\"composer\">B. Writer</creator>"
                     "</identification>";
  // A timewise score of two parts. P1 has no harmonies, so the chords come from P2. Its key of -3
  // fifths in minor reads as Cm, its tempo 112.6 rounds to 113, and the work title is taken over
  // the movement title.
  std::string timewise =
      "<score-timewise>" + head +
      "<part-list><score-part id=\"P1\"/><score-part id=\"P2\"/></part-list>"
      "<measure number=\"1\"><part id=\"P1\">" + attributes(1, 4, 4) + note(4) + "</part><part id=\"P2\">" +
      "<attributes><key><fifths>-3</fifths><mode>minor</mode></key></attributes>" + attributes(1, 4, 4) +
      "<sound tempo=\"112.6\"/>" + harmony("E", "minor") + note(4) + "</part></measure>"
      "<measure number=\"2\"><part id=\"P1\">" + note(4) + "</part><part id=\"P2\">" + harmony("A", "dominant") + note(4) +
      "</part></measure></score-timewise>";
  ImportedTune tune = imported(timewise);
  EXPECT_EQ(tune.name, "Blue Day");
  EXPECT_EQ(tune.chart_text, "Name: Blue Day\nMeter: 4/4\nKey: Cm\nTempo: 113\n\n|Em |A7 |\n");
  // Without a title, the file names the tune.
  EXPECT_EQ(imported(score({harmony("C", "major") + note(4)}), "dir/My Song.mxl").name, "My Song");
}

TEST(Musicxml, BrokenInputIsReportedNotRead) {
  EXPECT_EQ(error_of("irealb://whatever"), "not XML (No document element found at byte 17)");
  EXPECT_EQ(error_of("<score-partwise><part>"), "not XML (Start-end tags mismatch at byte 21)");
  EXPECT_EQ(error_of("<html><body/></html>"), "not a MusicXML score (the document is <html>)");
  // A score without chord symbols is skipped with the reason.
  ImportedTune empty = imported(score({note(4)}));
  // The tune is returned with its skip reason, not as an error.
  EXPECT_EQ(empty.skipped, "no chord symbols");
  // A chord symbol whose root is no note cannot be written: the tune is skipped.
  EXPECT_EQ(imported(score({harmony("H", "major") + note(4)})).skipped, "cannot write H");
  // The document's own entities are never expanded.
  std::string laughs = "<?xml version=\"1.0\"?><!DOCTYPE score-partwise [<!ENTITY a \"aaaaaaaaaa\">"
                       "<!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\"><!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\">]>"
                       "<score-partwise><work><work-title>&c;</work-title></work><part-list/><part id=\"P1\">"
                       "<measure>" + attributes(1, 4, 4) + harmony("C", "major") + note(4) + "</measure></part></score-partwise>";
  // The entity reference stays in the title as it is written, so the nested definitions never grow
  // the text.
  EXPECT_EQ(imported(laughs).name, "&c;");
}

// A zip archive of the given entries, as an .mxl file holds them.
std::string archive(const std::vector<std::pair<std::string, std::string>>& entries) {
  // The archive is written to a temporary file by libzip and read back as bytes.
  testing::TempDir dir;
  std::string path = dir.path() + "/score.mxl";
  int error = 0;
  zip_t* zip = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  for (const auto& [name, bytes] : entries) {
    // With 0 as its last argument, libzip does not take ownership of the buffer. The bytes must
    // stay valid until zip_close writes the entries; the const references to entries keep them
    // alive until then.
    zip_source_t* source = zip_source_buffer(zip, bytes.data(), bytes.size(), 0);
    zip_file_add(zip, name.c_str(), source, ZIP_FL_OVERWRITE);
  }
  EXPECT_EQ(zip_close(zip), 0);
  return testing::read_file(path);
}

std::string container(const std::string& rootfiles) {
  return "<?xml version=\"1.0\"?><container><rootfiles>" + rootfiles + "</rootfiles></container>";
}

TEST(Musicxml, CompressedScoresAreReadThroughTheirContainer) {
  std::string lead = score({harmony("B", "minor-seventh") + note(4)}, "<movement-title>Packed</movement-title>");
  // The container lists a PDF first; the PDF is passed over and music/lead.xml is read.
  std::string mxl = archive({{"META-INF/container.xml",
                              container("<rootfile full-path=\"score.pdf\" media-type=\"application/pdf\"/>"
                                        "<rootfile full-path=\"music/lead.xml\"/>")},
                             {"score.pdf", "%PDF"},
                             {"music/lead.xml", lead}});
  // The name "-" shows that an archive is recognised by its bytes.
  EXPECT_EQ(imported(mxl, "-").chart_text, "Name: Packed\nMeter: 4/4\n\n|Bm7 |\n");
  // Without a container, the score entry is found by its name.
  EXPECT_EQ(imported(archive({{"lead.musicxml", lead}})).name, "Packed");
  // A container that names an entry the archive lacks is an error naming that path.
  EXPECT_EQ(error_of(archive({{"META-INF/container.xml", container("<rootfile full-path=\"gone.xml\"/>")}})),
            "the archive lacks its score gone.xml");
}

TEST(Musicxml, BrokenAndOversizedArchivesAreRefused) {
  std::string mxl = archive({{"score.xml", score({harmony("C", "major") + note(4)})}});
  // Half an archive cannot be opened by libzip.
  EXPECT_EQ(error_of(mxl.substr(0, mxl.size() / 2), "s.mxl"), "not a readable zip archive (Not a zip archive)");
  // An entry that unpacks past the bound, however small its packed form.
  std::string bomb = archive({{"score.xml", std::string(musicxml::max_entry_bytes + 1, ' ')}});
  EXPECT_LT(bomb.size(), 100'000u);
  EXPECT_EQ(error_of(bomb, "s.mxl"), "archive entry score.xml unpacks to more than 16 MiB");
}

TEST(Musicxml, InputsAreTakenForScoresByNameOrContent) {
  // A score is recognised by its extension, in any case, or by its content when the name is "-".
  // An XML declaration and doctype before a score root count, and so do a zip archive's opening
  // bytes. iReal HTML and jazz text do not.
  EXPECT_TRUE(is_score("a/Song.MusicXML", ""));
  EXPECT_TRUE(is_score("song.mxl", ""));
  EXPECT_TRUE(is_score("-", "<?xml version=\"1.0\"?>\n<!DOCTYPE x>\n<score-timewise>"));
  EXPECT_TRUE(is_score("-", "PK\x03\x04rest"));
  EXPECT_FALSE(is_score("list.html", "<html><a href=\"irealb://\">"));
  EXPECT_FALSE(is_score("-", "**jazz\n"));
}

}  // namespace
}  // namespace sorvo::import
