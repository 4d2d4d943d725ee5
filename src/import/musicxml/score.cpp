/*
 * Reads a MusicXML document into a Score of measures carrying chord symbols, form marks, meter and
 * length. read_score parses with pugixml, checks that the root is partwise or timewise, and picks
 * one part's measures. It passes them in order through a single MeasureReader, whose state runs
 * across measures: divisions, meter, the first key and tempo, the open numbered ending and the
 * measure-repeat in force. Measures must therefore be read in score order. Title and composer come
 * from the score's header, while key and tempo come from the reader once every measure is read.
 */
#include "import/musicxml/score.h"

#include <algorithm>
#include <optional>
#include <pugixml.hpp>

#include "import/form_words.h"
#include "import/musicxml/error.h"
#include "import/musicxml/numbers.h"
#include "theory/errors.h"
#include "theory/utils.h"

namespace sorvo::import::musicxml {

namespace {

std::string text_of(pugi::xml_node node) { return std::string(utils::trimmed(node.child_value())); }

// "3+2" beats count as five.
std::optional<Meter> meter_of(pugi::xml_node time) {
  int count = 0;
  // Beats are summed across '+': "3+2" gives 3, then 2, so 5. Each part must be 1 to 99, and an
  // empty part after a '+' fails whole_number.
  for (std::string_view part = time.child_value("beats"); !part.empty();) {
    std::size_t plus = std::min(part.find('+'), part.size());
    std::optional<int> beats = whole_number(part.substr(0, plus));
    if (!beats || *beats <= 0 || *beats > 99) return std::nullopt;
    count += *beats;
    part = plus < part.size() ? part.substr(plus + 1) : std::string_view();
  }
  std::optional<int> unit = whole_number(time.child_value("beat-type"));
  // x & (x - 1) clears the lowest set bit, so it is zero only for powers of two: 8 & 7 = 0 passes,
  // 6 & 5 = 4 fails. A missing <beats> leaves count 0 and yields nothing.
  if (count <= 0 || count > 99 || !unit || *unit <= 0 || *unit > 64 || (*unit & (*unit - 1)) != 0) return std::nullopt;
  return Meter{count, *unit};
}

WrittenHarmony written_harmony(pugi::xml_node harmony) {
  WrittenHarmony written;
  pugi::xml_node root = harmony.child("root");
  written.root_step = text_of(root.child("root-step"));
  written.root_alter = text_of(root.child("root-alter"));
  written.kind = text_of(harmony.child("kind"));
  // The printed text is the kind's text attribute, not the element's content.
  written.kind_text = utils::trimmed(harmony.child("kind").attribute("text").value());
  for (pugi::xml_node degree : harmony.children("degree")) {
    written.degrees.push_back(
        {text_of(degree.child("degree-value")), text_of(degree.child("degree-alter")), text_of(degree.child("degree-type"))});
  }
  pugi::xml_node bass = harmony.child("bass");
  written.bass_step = text_of(bass.child("bass-step"));
  written.bass_alter = text_of(bass.child("bass-alter"));
  written.inversion = text_of(harmony.child("inversion"));
  return written;
}

// The key a signature of sharps (fifths above zero) or flats stands for, in
// its mode: major unless the mode is minor; empty for no signature.
std::string key_of(pugi::xml_node key) {
  // Both tables are indexed by fifths + 7: -7 gives "Cb", 0 gives "C", and 2 gives "D", or "Bm" in
  // minor.
  static constexpr std::string_view majors[] = {"Cb", "Gb", "Db", "Ab", "Eb", "Bb", "F", "C",
                                                "G",  "D",  "A",  "E",  "B",  "F#", "C#"};
  static constexpr std::string_view minors[] = {"Ab", "Eb", "Bb", "F",  "C",  "G",  "D", "A",
                                                "E",  "B",  "F#", "C#", "G#", "D#", "A#"};
  std::optional<int> fifths = whole_number(key.child_value("fifths"));
  if (!fifths || *fifths < -7 || *fifths > 7) return "";
  std::size_t index = static_cast<std::size_t>(*fifths + 7);
  // Any mode other than "minor" reads as major.
  if (utils::trimmed(key.child_value("mode")) == "minor") return std::string(minors[index]) + "m";
  return std::string(majors[index]);
}

// "1, 2", "1 2" or "1,2"; passes out of any sensible range are dropped.
std::vector<int> ending_passes(std::string_view text) {
  std::vector<int> passes;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = text.find_first_of(", ", at);
    if (end == std::string_view::npos) end = text.size();
    // With "1, 2", the empty piece between the comma and the blank fails whole_number and is
    // skipped.
    std::optional<int> pass = whole_number(text.substr(at, end - at));
    if (pass && *pass >= 1 && *pass <= 1000) passes.push_back(*pass);
    at = end + 1;
  }
  return passes;
}

// The state that runs on from measure to measure: the meter, the divisions
// of a quarter note, and the numbered ending open at the end of a measure.
class MeasureReader {
 public:
  const std::string& key() const { return key_; }
  std::optional<int> tempo() const { return tempo_; }

  // read_music runs first, so attributes met in this measure set the meter and divisions its
  // length and offsets use. Sounds are read whether they stand alone or sit in a direction, and
  // the first non-empty rehearsal mark is kept.
  Measure read(pugi::xml_node measure, pugi::xml_node content) {
    Measure result;
    result.implicit = std::string_view(measure.attribute("implicit").value()) == "yes";
    read_music(content, result);
    read_barlines(content, result.marks);
    for (pugi::xml_node sound : content.children("sound")) read_sound(sound, result.marks);
    for (pugi::xml_node direction : content.children("direction")) {
      for (pugi::xml_node sound : direction.children("sound")) read_sound(sound, result.marks);
      for (pugi::xml_node type : direction.children("direction-type")) {
        if (result.rehearsal.empty()) result.rehearsal = text_of(type.child("rehearsal"));
      }
    }
    return result;
  }

 private:
  void read_music(pugi::xml_node content, Measure& result) {
    Rational position;
    Rational end;
    // Children are walked in document order so that backup and forward move the position between
    // voices.
    for (pugi::xml_node child : content.children()) {
      std::string_view name = child.name();
      if (name == "attributes") {
        read_attributes(child);
      } else if (name == "note") {
        // A chord note shares the previous note's onset, and a grace note takes no time, so
        // neither advances the position.
        if (!child.child("chord") && !child.child("grace")) position += duration(child);
      } else if (name == "forward") {
        position += duration(child);
      } else if (name == "backup") {
        // A backup past the measure's start is clamped to zero.
        position = std::max(Rational(), position - duration(child));
      } else if (name == "harmony" && child.child("root")) {
        // (A harmony without a root names a function, a roman numeral, not a chord.)
        result.harmonies.push_back({onset(child, position), written_harmony(child)});
      } else if (name == "direction") {
        read_words(child, position, result);
      }
      // end is the furthest point any voice reached. After a backup to 0 for a second voice, it
      // keeps the first voice's end.
      end = std::max(end, position);
    }
    // The meter in force after the measure's attributes applies to the whole measure.
    result.meter = meter_;
    result.repeated_bars = repeated_bars_;
    // Voices that stop short of the meter leave the rest of the bar silent;
    // only a measure not counted as a bar is as short as its music.
    Rational meter_length = Rational::of_fraction(4 * meter_.count, meter_.unit);
    // An implicit pickup holding one quarter in 4/4 is 1 long. An implicit measure with no music,
    // or any other measure, is at least the meter's length.
    result.length = result.implicit && end > Rational() ? end : std::max(end, meter_length);
  }

  // Where an element with an <offset> takes effect.
  Rational onset(pugi::xml_node element, Rational position) const {
    // The offset is also in divisions and may be negative; a result before the measure's start is
    // clamped to zero.
    if (std::optional<Rational> offset = decimal(element.child_value("offset"))) position += *offset / divisions_;
    return std::max(Rational(), position);
  }

  // Jumps, Fine, to-coda, coda and no-chord marks written in words; other
  // words are the score's text.
  void read_words(pugi::xml_node direction, Rational position, Measure& result) {
    for (pugi::xml_node type : direction.children("direction-type")) {
      for (pugi::xml_node words : type.children("words")) {
        // In one measure, a later jump overwrites an earlier one, while Fine and the coda marks
        // accumulate.
        const FormWords said = form_words(words.child_value());
        if (said.jump.jump != Jump::none) {
          result.marks.jump = said.jump.jump;
          result.marks.jump_end = said.jump.end;
          result.marks.jump_ending = static_cast<std::uint8_t>(said.jump.ending);
        }
        result.marks.fine = result.marks.fine || said.fine;
        result.marks.to_coda = result.marks.to_coda || said.to_coda;
        result.marks.coda = result.marks.coda || said.coda;
        if (said.no_chord) {
          WrittenHarmony none;
          none.kind = "none";
          // Words meaning no chord become a harmony of kind "none" at the direction's onset.
          result.harmonies.push_back({onset(direction, position), none});
        }
      }
    }
  }

  void read_attributes(pugi::xml_node attributes) {
    std::optional<Rational> divisions = decimal(attributes.child_value("divisions"));
    // A missing, zero or negative value keeps the previous divisions, which start at 1.
    if (divisions && *divisions > Rational()) divisions_ = *divisions;
    if (std::optional<Meter> meter = meter_of(attributes.child("time"))) meter_ = *meter;
    // Only the first key signature of the score is kept.
    if (key_.empty() && attributes.child("key")) key_ = key_of(attributes.child("key"));
    for (pugi::xml_node style : attributes.children("measure-style")) {
      pugi::xml_node repeat = style.child("measure-repeat");
      if (!repeat) continue;
      // The sign's number is the bars it repeats, one where it gives none.
      std::optional<int> bars = whole_number(repeat.child_value());
      const bool starts = std::string_view(repeat.attribute("type").value()) == "start";
      // A start with a number from 1 to 16 repeats that many bars, any other start repeats 1, and
      // every other type, such as "stop", ends the sign.
      repeated_bars_ = starts ? (bars && *bars >= 1 && *bars <= 16 ? *bars : 1) : 0;
    }
  }

  Rational duration(pugi::xml_node element) const {
    std::optional<Rational> length = decimal(element.child_value("duration"));
    // An unreadable, zero or negative duration counts as no time.
    return length && *length > Rational() ? *length / divisions_ : Rational();
  }

  void read_barlines(pugi::xml_node content, FormMarks& marks) {
    bool ending_closes = false;
    for (pugi::xml_node barline : content.children("barline")) {
      for (pugi::xml_node repeat : barline.children("repeat")) {
        std::string_view direction = repeat.attribute("direction").value();
        if (direction == "forward") marks.repeat_start = true;
        if (direction == "backward") {
          std::optional<int> times = whole_number(repeat.attribute("times").value());
          // A missing or non-positive times means two passes; larger values are capped at 100.
          marks.repeat_end = times && *times >= 1 ? std::min(*times, 100) : 2;
        }
      }
      for (pugi::xml_node ending : barline.children("ending")) {
        std::string_view type = ending.attribute("type").value();
        if (type == "start") {
          open_ending_ = ending_passes(ending.attribute("number").value());
          // Endings without numbers count on from the one before.
          if (open_ending_.empty()) open_ending_ = {last_pass_ + 1};
          marks.ending_start = true;
        } else if (type == "stop" || type == "discontinue") {
          ending_closes = true;
        }
      }
    }
    // Every measure while an ending is open carries its passes, the closing measure included,
    // since the ending is cleared only afterwards.
    marks.ending = open_ending_;
    // A measure with no open ending resets this to 0, so unnumbered endings count on only when the
    // next one starts in the very next measure.
    last_pass_ = open_ending_.empty() ? 0 : std::ranges::max(open_ending_);
    if (ending_closes) open_ending_.clear();
  }

  void read_sound(pugi::xml_node sound, FormMarks& marks) {
    // The first tempo, in quarter notes a minute, rounded to a whole number.
    std::optional<Rational> tempo = decimal(sound.attribute("tempo").value());
    // Only the first tempo from 1 up to below 1000 is kept.
    if (!tempo_ && tempo && *tempo >= Rational(1) && *tempo < Rational(1000)) {
      Rational rounded = *tempo + Rational::of_fraction(1, 2);
      // Adding one half and dividing the positive fraction rounds half up: 99.6 + 0.5 = 100.1
      // gives 100, and 120.5 gives 121.
      tempo_ = static_cast<int>(rounded.num() / rounded.den());
    }
    if (sound.attribute("segno")) marks.segno = true;
    if (sound.attribute("coda")) marks.coda = true;
    if (sound.attribute("tocoda")) marks.to_coda = true;
    if (sound.attribute("fine")) marks.fine = true;
    // Da capo needs the value "yes", while any dalsegno attribute counts; the dal segno test runs
    // second, so it wins when both are present.
    if (std::string_view(sound.attribute("dacapo").value()) == "yes") marks.jump = Jump::da_capo;
    if (sound.attribute("dalsegno")) marks.jump = Jump::dal_segno;
  }

  Meter meter_;
  std::string key_;
  std::optional<int> tempo_;
  Rational divisions_ = 1;
  std::vector<int> open_ending_;
  int last_pass_ = 0;
  int repeated_bars_ = 0;  // the measure-repeat sign in force
};

bool holds_harmony(pugi::xml_node content) {
  for (pugi::xml_node harmony : content.children("harmony")) {
    // A harmony without a root names a function, so it does not make a part hold chords.
    if (harmony.child("root")) return true;
  }
  return false;
}

// Each measure of one part: the measure element and the element holding its
// music (the same in a partwise score; the part within the measure in a
// timewise one).
using PartMeasures = std::vector<std::pair<pugi::xml_node, pugi::xml_node>>;

PartMeasures partwise_measures(pugi::xml_node score) {
  PartMeasures first;
  // The first part holding a rooted harmony wins. Failing that, the first part with any measures
  // is used.
  for (pugi::xml_node part : score.children("part")) {
    PartMeasures measures;
    bool harmonies = false;
    for (pugi::xml_node measure : part.children("measure")) {
      measures.emplace_back(measure, measure);
      harmonies = harmonies || holds_harmony(measure);
    }
    if (harmonies) return measures;
    if (first.empty()) first = std::move(measures);
  }
  return first;
}

PartMeasures timewise_measures(pugi::xml_node score) {
  std::vector<std::string> ids;
  // Parts are taken in part-list order, and a measure lacking the part is skipped for it.
  for (pugi::xml_node part : score.child("part-list").children("score-part")) ids.emplace_back(part.attribute("id").value());
  PartMeasures first;
  for (const std::string& id : ids) {
    PartMeasures measures;
    bool harmonies = false;
    for (pugi::xml_node measure : score.children("measure")) {
      pugi::xml_node content = measure.find_child_by_attribute("part", "id", id.c_str());
      if (!content) continue;
      measures.emplace_back(measure, content);
      harmonies = harmonies || holds_harmony(content);
    }
    if (harmonies) return measures;
    if (first.empty()) first = std::move(measures);
  }
  return first;
}

std::string title_of(pugi::xml_node score) {
  std::string title = text_of(score.child("work").child("work-title"));
  // The work title is preferred; the movement title is used only when the work title is empty.
  return title.empty() ? text_of(score.child("movement-title")) : title;
}

std::string composer_of(pugi::xml_node score) {
  for (pugi::xml_node creator : score.child("identification").children("creator")) {
    // Only the first creator typed composer is used.
    if (std::string_view(creator.attribute("type").value()) == "composer") return text_of(creator);
  }
  return "";
}

}  // namespace

Score read_score(std::string_view xml) {
  pugi::xml_document document;
  // The default options leave a document type declaration unread: entities
  // it declares are never expanded.
  pugi::xml_parse_result parsed = document.load_buffer(xml.data(), xml.size());
  if (!parsed) {
    throw ScoreError("not XML (" + std::string(parsed.description()) + " at byte " + std::to_string(parsed.offset) + ")");
  }
  pugi::xml_node root = document.document_element();
  std::string_view kind = root.name();
  if (kind != "score-partwise" && kind != "score-timewise") {
    throw ScoreError("not a MusicXML score (the document is <" + std::string(kind) + ">)");
  }
  // Key and tempo start unknown and are filled from the reader once every measure is read.
  Score score{title_of(root), composer_of(root), "", std::nullopt, {}, false};
  PartMeasures measures = kind == "score-partwise" ? partwise_measures(root) : timewise_measures(root);
  MeasureReader reader;
  try {
    for (const auto& [measure, content] : measures) {
      score.measures.push_back(reader.read(measure, content));
      score.has_harmonies = score.has_harmonies || !score.measures.back().harmonies.empty();
    }
  } catch (const Error&) {
    throw ScoreError("durations too fine to count exactly");
  }
  score.key = reader.key();
  score.tempo = reader.tempo();
  return score;
}

}  // namespace sorvo::import::musicxml
