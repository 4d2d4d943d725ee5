// Importing a thousand MusicXML lead sheets, from the bytes of each file to
// its chart text, as `sorvo-import *.musicxml` does; and the same sheets
// compressed as .mxl.
#include <benchmark/benchmark.h>

#include <zip.h>

#include <string>
#include <variant>
#include <vector>

#include "import/importer.h"

namespace {

// Builds one chord as a MusicXML harmony element: the root as a letter step with no alteration,
// and the kind, such as "minor-seventh" or "dominant".
std::string harmony(char step, const std::string& kind) {
  return std::string("<harmony print-frame=\"no\"><root><root-step>") + step + "</root-step></root><kind text=\"\">" +
         kind + "</kind></harmony>";
}

// A note written as notation programs write one, with its layout.
std::string note(int duration, const std::string& type) {
  // Every note is an E4 with one lyric syllable, and only its duration and type change. With the
  // two divisions to a quarter set in bar 1, a duration of 2 is one beat, so four such notes fill
  // a 4/4 bar.
  return "<note default-x=\"80.5\" default-y=\"-15.0\"><pitch><step>E</step><octave>4</octave></pitch><duration>" +
         std::to_string(duration) + "</duration><voice>1</voice><type>" + type +
         "</type><stem>up</stem><lyric number=\"1\"><syllabic>single</syllabic><text>la</text></lyric></note>";
}

// A 32-bar lead sheet of the size of a real one: two chords and four notes a
// bar, a repeat with two endings, a segno, a D.S. al Coda.
std::string lead_sheet(int tune) {
  // Roots are picked from these seven letters. For tune 0, bar 1 gives (0 + 1) % 7 = 1, D
  // minor-seventh, then (0 + 1 + 3) % 7 = 4, G dominant; each later bar moves both roots up one
  // letter.
  const std::string steps = "CDEFGAB";
  std::string text =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE score-partwise PUBLIC \"-//Recordare//DTD MusicXML 4.0 "
      "Partwise//EN\" \"http://www.musicxml.org/dtds/partwise.dtd\">\n<score-partwise version=\"4.0\"><work><work-title>Tune " +
      std::to_string(tune) +
      "</work-title></work><identification><creator type=\"composer\">Composer</creator></identification>"
      "<part-list><score-part id=\"P1\"><part-name>Lead</part-name></score-part></part-list><part id=\"P1\">";
  for (int bar = 1; bar <= 32; ++bar) {
    text += "<measure number=\"" + std::to_string(bar) + "\" width=\"200\">";
    // The attributes come once, in bar 1, and hold for the whole part: two divisions to a quarter,
    // no sharps or flats, 4/4, treble clef.
    if (bar == 1) {
      text += "<attributes><divisions>2</divisions><key><fifths>0</fifths></key><time><beats>4</beats>"
              "<beat-type>4</beat-type></time><clef><sign>G</sign><line>2</line></clef></attributes>";
    }
    // Bar 1 opens the repeat, the first ending covers bars 7 and 8 and closes the repeat at the
    // end of bar 8, and the second ending covers bars 9 and 10.
    if (bar == 1) text += "<barline location=\"left\"><repeat direction=\"forward\"/></barline>";
    if (bar == 7) text += "<barline location=\"left\"><ending number=\"1\" type=\"start\"/></barline>";
    if (bar == 9) text += "<barline location=\"left\"><ending number=\"2\" type=\"start\"/></barline>";
    // The jumps form a D.S. al Coda: the segno sits at bar 17, the to-coda at bar 24, the dal
    // segno at bar 28 and the coda at bar 29.
    if (bar == 17) text += "<direction placement=\"above\"><sound segno=\"s\"/></direction>";
    if (bar == 29) text += "<direction placement=\"above\"><sound coda=\"c\"/></direction>";
    // Each chord comes just before two quarter notes, so the first chord starts on beat 1 and the
    // second on beat 3.
    text += harmony(steps[(tune + bar) % 7], "minor-seventh") + note(2, "quarter") + note(2, "quarter");
    text += harmony(steps[(tune + bar + 3) % 7], "dominant") + note(2, "quarter") + note(2, "quarter");
    if (bar == 8) {
      text += "<barline location=\"right\"><ending number=\"1\" type=\"stop\"/><repeat direction=\"backward\"/></barline>";
    }
    if (bar == 10) text += "<barline location=\"right\"><ending number=\"2\" type=\"discontinue\"/></barline>";
    if (bar == 24) text += "<direction><sound tocoda=\"c\"/></direction>";
    if (bar == 28) text += "<direction><sound dalsegno=\"s\"/></direction>";
    text += "</measure>";
  }
  return text + "</part></score-partwise>\n";
}

// Packs a score as an .mxl archive in memory: META-INF/container.xml names score.xml as the root
// file. zip_source_keep holds the buffer source past zip_close, which writes the finished archive
// into that source, so it can then be measured with seek and tell and read back into a string.
std::string compressed(const std::string& score) {
  zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, nullptr);
  zip_source_keep(buffer);
  zip_t* archive = zip_open_from_source(buffer, ZIP_TRUNCATE, nullptr);
  std::string container =
      "<?xml version=\"1.0\"?><container><rootfiles><rootfile full-path=\"score.xml\"/></rootfiles></container>";
  // These buffers are not freed by the library (last argument 0), so container and score must
  // outlive zip_close, which they do here.
  zip_file_add(archive, "META-INF/container.xml", zip_source_buffer(archive, container.data(), container.size(), 0), 0);
  zip_file_add(archive, "score.xml", zip_source_buffer(archive, score.data(), score.size(), 0), 0);
  zip_close(archive);
  zip_source_open(buffer);
  zip_source_seek(buffer, 0, SEEK_END);
  std::string bytes(static_cast<std::size_t>(zip_source_tell(buffer)), '\0');
  zip_source_seek(buffer, 0, SEEK_SET);
  zip_source_read(buffer, bytes.data(), bytes.size());
  zip_source_close(buffer);
  zip_source_free(buffer);
  return bytes;
}

// Imports each file once before timing and stops the benchmark if any file fails or is skipped. It
// also sums the bytes of the input files, which for the .mxl run are the compressed sizes.
void import_all(benchmark::State& state, const std::vector<std::string>& files) {
  std::int64_t bytes = 0;
  for (const std::string& file : files) {
    bytes += static_cast<std::int64_t>(file.size());
    auto result = sorvo::import::import_score("tune.musicxml", file);
    if (!std::holds_alternative<sorvo::ImportedTune>(result) ||
        std::get<sorvo::ImportedTune>(result).skipped) {
      state.SkipWithError("a lead sheet was not imported");
      return;
    }
  }
  // Each timed iteration imports every file, so the item and byte rates count files and input
  // bytes.
  for (auto _ : state) {
    for (const std::string& file : files) benchmark::DoNotOptimize(sorvo::import::import_score("tune.musicxml", file));
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(files.size()));
  state.SetBytesProcessed(state.iterations() * bytes);
}

void ImportLeadSheets(benchmark::State& state) {
  std::vector<std::string> files;
  for (int tune = 0; tune < state.range(0); ++tune) files.push_back(lead_sheet(tune));
  import_all(state, files);
}
BENCHMARK(ImportLeadSheets)->Arg(1000)->Unit(benchmark::kMillisecond);

void ImportCompressedLeadSheets(benchmark::State& state) {
  std::vector<std::string> files;
  // The sheets are compressed before import_all, so the timed loop measures only the import.
  for (int tune = 0; tune < state.range(0); ++tune) files.push_back(compressed(lead_sheet(tune)));
  import_all(state, files);
}
BENCHMARK(ImportCompressedLeadSheets)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace
