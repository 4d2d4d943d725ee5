/*
 * Writes an analysed chart as a MusicXML 4.0 partwise score of one part: a slash for every beat,
 * with chord symbols, key names, rehearsal marks, tempo, analysis labels and brackets under
 * patterns. marks_of gathers every mark with the bar and beat it belongs at and sorts them.
 * add_measures then walks the bars beat by beat, writing the marks due at or before each beat
 * ahead of its slash and the rest after the bar's last slash. One MarkWriter serves the whole
 * walk, so bracket numbers stay open from start to stop and each symbol's harmony parts are made
 * once.
 */
#include "score/lead_sheet.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include <pugixml.hpp>

#include "score/harmony_parts.h"
#include "score/key_colour.h"
#include "theory/utf8.h"
#include "theory/visitor.h"

namespace sorvo::score {
namespace {

// What stands at a beat of the score, besides the slash of the beat. At one
// beat they are written in the order of this list: a bracket ending there
// before anything starting there, a key's name before the chord symbol.
struct BracketStop {
  // An index into chart.groups; it closes the number that the same group's BracketStart opened.
  std::size_t group;
};
struct Rehearsal {
  std::string_view label;
};
struct Tempo {
  std::int64_t beats_a_minute;
};
struct KeyName {
  Key key;
};
struct Harmony {
  // An index into chart.written, so each written occurrence of a chord gets its own symbol.
  std::uint32_t written;
};
struct Label {
  std::string_view text;
};
struct BracketStart {
  std::size_t group;
  std::string_view words;  // the pattern's name, empty for a II-V
  // True only for a II-V whose five is a substitute; the bracket is then drawn dashed.
  bool dashed;
};
using Mark = std::variant<BracketStop, Rehearsal, Tempo, KeyName, Harmony, Label, BracketStart>;

// A mark in the bar it belongs to, at a beat from the start of the chart: a
// chord given no beats at the end of a bar stands after the bar's last beat.
struct Placed {
  std::size_t bar;
  // Counted from the chart's start, and compared only within one bar since sorting goes by bar
  // first, so a mark whose beat equals the next bar's start stays in its own bar.
  std::int64_t beat;
  Mark mark;
};

// The names the roadmap page prints under the other patterns.
std::string_view pattern_words(const Group& group) {
  // The empty view for a II-V leaves its bracket without words.
  return std::visit(overloaded{[](const group::Turnaround&) { return std::string_view("turnaround"); },
                               [](const group::TwoFive&) { return std::string_view(); },
                               [](const group::DominantChain&) { return std::string_view("chain of dominants"); },
                               [](const group::PassingChord&) { return std::string_view("passing chord"); }},
                    group);
}

// Where each bar starts, in beats, and how many beats it lasts.
struct BarTimes {
  // starts and lengths run in parallel, one entry a bar, in beats.
  std::vector<std::int64_t> starts;
  std::vector<std::int64_t> lengths;
  // The bar a beat falls in.
  std::size_t bar_at(std::int64_t beat) const {
    // The first start after beat; the bar before it holds the beat. With starts {0, 4, 8}, beat 5
    // finds 8 at index 2, so bar 1; a beat before the first start gives bar 0.
    const auto after = std::ranges::upper_bound(starts, beat);
    return after == starts.begin() ? 0 : static_cast<std::size_t>(after - starts.begin() - 1);
  }
};

// A bar starts at its first written chord's onset and lasts the sum of its chords' durations; the
// chords are read in order, and one whose bar is not yet listed opens an entry. Chords of 2 and 2
// beats in bar 0, then one at beat 4 in bar 1, give starts {0, 4}.
BarTimes bar_times(const AnalysedChart& chart) {
  BarTimes times;
  for (const WrittenChord& written : chart.written) {
    if (times.starts.size() <= written.bar) {
      times.starts.push_back(written.onset);
      times.lengths.push_back(0);
    }
    times.lengths.back() += written.duration;
  }
  return times;
}

// Gathers tempo, rehearsals, key names, one harmony per written chord, labels and both ends of
// each pattern's bracket, then sorts them into the order add_measures writes them in.
std::vector<Placed> marks_of(const Heading& heading, const AnalysedChart& chart, const BarTimes& bars) {
  std::vector<Placed> marks;
  // The tempo stands at the first bar's first beat.
  if (heading.tempo) marks.push_back({0, 0, Tempo{*heading.tempo}});
  std::size_t bar = 0;
  for (const Section& section : chart.sections) {
    // Sections past the last bar get no mark; a negative count moves on no bars.
    if (bar >= bars.starts.size()) break;
    if (!section.label.empty()) marks.push_back({bar, bars.starts[bar], Rehearsal{section.label}});
    bar += static_cast<std::size_t>(std::max<std::int64_t>(section.count, 0));
  }
  // Where an analysed chord starts: its first written chord's bar and onset.
  auto at = [&](std::uint32_t chord, Mark mark) {
    const WrittenChord& written = chart.written[chart.chords[chord].written];
    return Placed{written.bar, written.onset, std::move(mark)};
  };
  // A key name at the first chord of each key region.
  for (const KeyRegionSpan& region : chart.regions) marks.push_back(at(region.chords.first, KeyName{region.key}));
  for (std::uint32_t i = 0; i < chart.written.size(); ++i) {
    marks.push_back({chart.written[i].bar, chart.written[i].onset, Harmony{i}});
  }
  for (std::uint32_t i = 0; i < chart.chords.size(); ++i) {
    // Chords whose reading has no label get no mark.
    const std::string_view text = label(chart.chords[i].reading);
    if (!text.empty()) marks.push_back(at(i, Label{text}));
  }
  for (std::size_t g = 0; g < chart.groups.size(); ++g) {
    const Group& group = chart.groups[g];
    const ChordSpan span = chords_of(group);
    const auto* two_five = std::get_if<group::TwoFive>(&group);
    marks.push_back(at(span.first, BracketStart{g, pattern_words(group), two_five && two_five->substitute_five}));
    if (two_five) {
      // A II-V's bracket joins the two chords, as in the text output.
      marks.push_back(at(span.last, BracketStop{g}));
    } else {
      // The other patterns are marked under the whole of their chords, to
      // the last beat of the last one (notation programs place nothing
      // after a bar's last note).
      const AnalysedChord& last = chart.chords[span.last];
      // The chord's last beat, or its onset for one of no beats: onset 6 lasting 2 gives 7,
      // lasting 0 gives 6.
      const std::int64_t last_beat = std::max(last.onset, last.onset + last.duration - 1);
      // The bar is found from the beat, since the chord may run on past the bar it starts in.
      marks.push_back({bars.bar_at(last_beat), last_beat, BracketStop{g}});
    }
  }
  // Bar, then beat, then the mark's place in the variant's list. The sort is stable, so marks
  // equal in all three, such as brackets opening at one chord, keep the order they were added in.
  std::ranges::stable_sort(marks, [](const Placed& a, const Placed& b) {
    if (a.bar != b.bar) return a.bar < b.bar;
    return a.beat != b.beat ? a.beat < b.beat : a.mark.index() < b.mark.index();
  });
  return marks;
}

// Text as XML can hold it: valid UTF-8, control characters and the two
// non-characters U+FFFE and U+FFFF replaced.
std::string xml_text(std::string_view text) {
  std::string result = as_utf8(text);
  for (char& c : result) {
    // Changing single bytes is sound: in UTF-8 a byte below 0x80 is never part of a longer
    // character. Carriage returns become spaces too.
    if (static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\n') c = ' ';
  }
  for (const std::string_view non_character : {"\xEF\xBF\xBE", "\xEF\xBF\xBF"}) {
    // Each match becomes U+FFFD, three bytes like the match, so searching again from at passes
    // over what was just put there.
    for (std::size_t at = result.find(non_character); at != std::string::npos; at = result.find(non_character, at)) {
      result.replace(at, non_character.size(), "\xEF\xBF\xBD");
    }
  }
  return result;
}

void add_text(pugi::xml_node parent, const char* name, std::string_view text) {
  // Copied into a std::string so the text has a terminating null.
  parent.append_child(name).text().set(std::string(text).c_str());
}

void add_number(pugi::xml_node parent, const char* name, std::int64_t number) {
  parent.append_child(name).text().set(static_cast<long long>(number));
}

pugi::xml_node direction(pugi::xml_node measure, const char* placement) {
  pugi::xml_node node = measure.append_child("direction");
  node.append_attribute("placement") = placement;
  return node;
}

void add_words(pugi::xml_node direction, std::string_view text) {
  add_text(direction.append_child("direction-type"), "words", text);
}

// The key signature of a key as the chart's header writes it ("Bb", "F#m"),
// when it is one that has a signature.
std::optional<Key> signature_key(const std::optional<std::string>& written) {
  if (!written) return std::nullopt;
  std::string_view text = *written;
  // A trailing m marks a minor key; the rest must match a note.
  const bool minor = text.ends_with('m');
  if (minor) text.remove_suffix(1);
  const std::optional<Note> tonic = Note::match(text);
  if (!tonic) return std::nullopt;
  const Key key{*tonic, minor};
  // Beyond seven flats or sharps there is no key signature, so none is written.
  if (key.fifths() < -7 || key.fifths() > 7) return std::nullopt;
  return key;
}

// Called for the first bar and whenever a bar's length differs from the one before; the time
// signature then counts that many quarter notes. Divisions, key and clef go only in the first bar.
void add_attributes(pugi::xml_node measure, const AnalysedChart& chart, bool first, std::int64_t beats) {
  pugi::xml_node attributes = measure.append_child("attributes");
  if (first) {
    // One division a quarter, so the duration 1 that add_slash writes is one beat.
    add_number(attributes, "divisions", 1);
    if (const std::optional<Key> key = signature_key(chart.key)) {
      pugi::xml_node signature = attributes.append_child("key");
      add_number(signature, "fifths", key->fifths());
      add_text(signature, "mode", key->is_minor ? "minor" : "major");
    }
  }
  pugi::xml_node time = attributes.append_child("time");
  add_number(time, "beats", beats);
  add_number(time, "beat-type", 4);
  if (first) {
    pugi::xml_node clef = attributes.append_child("clef");
    add_text(clef, "sign", "G");
    add_number(clef, "line", 2);
  }
}

// The children follow the order the MusicXML schema gives harmony: root, kind, bass, then the
// degrees. An alteration of zero is left out.
void add_harmony(pugi::xml_node measure, const HarmonyParts& parts) {
  pugi::xml_node harmony = measure.append_child("harmony");
  pugi::xml_node root = harmony.append_child("root");
  add_text(root, "root-step", std::string(1, "CDEFGAB"[parts.root.n()]));
  if (parts.root.alt() != 0) add_number(root, "root-alter", parts.root.alt());
  pugi::xml_node kind = harmony.append_child("kind");
  kind.text().set(std::string(parts.kind).c_str());
  if (parts.text) kind.append_attribute("text") = parts.text->c_str();
  if (parts.bass) {
    pugi::xml_node bass = harmony.append_child("bass");
    add_text(bass, "bass-step", std::string(1, "CDEFGAB"[parts.bass->n()]));
    if (parts.bass->alt() != 0) add_number(bass, "bass-alter", parts.bass->alt());
  }
  for (const DegreeChange& change : parts.degrees) {
    pugi::xml_node degree = harmony.append_child("degree");
    add_number(degree, "degree-value", change.value);
    add_number(degree, "degree-alter", change.alter);
    add_text(degree, "degree-type", change.type);
  }
}

// The slashes stand on the middle line, a B, spelled as the key signature
// spells it so that no accidental is printed.
int middle_line_alter(const std::optional<Key>& signature) {
  if (!signature) return 0;
  // Every flat signature flats the B and only the seven-sharp one sharps it: F major (-1) gives
  // -1, E major (4) gives 0, C sharp major (7) gives +1.
  return signature->fifths() <= -1 ? -1 : signature->fifths() >= 7 ? 1 : 0;
}

// One beat: a quarter of duration 1 on B4 in voice 1, shown as a slash with no stem.
void add_slash(pugi::xml_node measure, int alter) {
  pugi::xml_node note = measure.append_child("note");
  pugi::xml_node pitch = note.append_child("pitch");
  add_text(pitch, "step", "B");
  if (alter != 0) add_number(pitch, "alter", alter);
  add_number(pitch, "octave", 4);
  add_number(note, "duration", 1);
  add_text(note, "voice", "1");
  add_text(note, "type", "quarter");
  add_text(note, "stem", "none");
  add_text(note, "notehead", "slash");
}

// Writes the marks of one beat into the measure. Brackets take the lowest
// number free while they are open.
class MarkWriter {
 public:
  // One empty slot per symbol of the chart, filled by parts_of.
  MarkWriter(const AnalysedChart& chart) : chart_(chart), harmonies_(chart.symbols.size()) {}

  void write(pugi::xml_node measure, const Mark& mark) {
    std::visit(overloaded{
                   [&](const BracketStop& stop) {
                     // at() needs the group's number to be open from its BracketStart; erasing it
                     // frees the number for later brackets.
                     const int number = numbers_.at(stop.group);
                     numbers_.erase(stop.group);
                     add_bracket(direction(measure, "below"), "stop", number, false);
                   },
                   [&](const Rehearsal& rehearsal) {
                     add_text(direction(measure, "above").append_child("direction-type"), "rehearsal",
                              std::string(rehearsal.label));
                   },
                   [&](const Tempo& tempo) {
                     pugi::xml_node node = direction(measure, "above");
                     pugi::xml_node metronome = node.append_child("direction-type").append_child("metronome");
                     add_text(metronome, "beat-unit", "quarter");
                     add_number(metronome, "per-minute", tempo.beats_a_minute);
                     // metronome shows the tempo; sound gives it for playback.
                     node.append_child("sound").append_attribute("tempo") = static_cast<long long>(tempo.beats_a_minute);
                   },
                   [&](const KeyName& key) {
                     pugi::xml_node words = direction(measure, "above").append_child("direction-type").append_child("words");
                     // The key's name and a colon, bold, in the colour key_colour gives the key.
                     words.text().set((key.key.name() + ":").c_str());
                     words.append_attribute("color") = key_colour(key.key).c_str();
                     words.append_attribute("font-weight") = "bold";
                   },
                   [&](const Harmony& harmony) { add_harmony(measure, parts_of(chart_.written[harmony.written])); },
                   [&](const Label& label) { add_words(direction(measure, "below"), label.text); },
                   [&](const BracketStart& start) {
                     // The number stays the group's until its BracketStop erases it.
                     const int number = free_number();
                     numbers_[start.group] = number;
                     pugi::xml_node node = direction(measure, "below");
                     if (!start.words.empty()) add_words(node, start.words);
                     add_bracket(node, "start", number, start.dashed);
                   },
               },
               mark);
  }

 private:
  const HarmonyParts& parts_of(const WrittenChord& written) {
    std::optional<HarmonyParts>& parts = harmonies_[written.symbol];
    // Made on first use of this symbol and kept; the vector is never resized, so the returned
    // reference stays valid.
    if (!parts) parts = harmony_parts(chart_.parsed_chord(written).original(), chart_.symbol(written));
    return *parts;
  }

  int free_number() const {
    // MusicXML numbers overlapping lines from 1 to 16.
    int number = 1;
    while (number < 16 && std::ranges::any_of(numbers_, [&](const auto& open) { return open.second == number; })) ++number;
    return number;
  }

  // Both ends turn up; line-type goes only on a start.
  static void add_bracket(pugi::xml_node direction, const char* type, int number, bool dashed) {
    pugi::xml_node bracket = direction.append_child("direction-type").append_child("bracket");
    bracket.append_attribute("type") = type;
    bracket.append_attribute("number") = number;
    bracket.append_attribute("line-end") = "up";
    if (std::string_view(type) == "start") bracket.append_attribute("line-type") = dashed ? "dashed" : "solid";
  }

  const AnalysedChart& chart_;
  std::vector<std::optional<HarmonyParts>> harmonies_;  // by symbol, made when first needed
  std::map<std::size_t, int> numbers_;                  // of the open brackets, by group
};

void add_heading(pugi::xml_node score, const Heading& heading) {
  add_text(score.append_child("work"), "work-title", xml_text(heading.title));
  if (heading.composer) {
    pugi::xml_node creator = score.append_child("identification").append_child("creator");
    creator.append_attribute("type") = "composer";
    creator.text().set(xml_text(*heading.composer).c_str());
  }
  // The id P1 is the one the part element in lead_sheet carries.
  pugi::xml_node part = score.append_child("part-list").append_child("score-part");
  part.append_attribute("id") = "P1";
  pugi::xml_node name = part.append_child("part-name");
  // The part's name is not printed.
  name.append_attribute("print-object") = "no";
  name.text().set("Chords");
  // Notation programs look for the part's instrument, even one of slashes.
  pugi::xml_node instrument = part.append_child("score-instrument");
  instrument.append_attribute("id") = "P1-I1";
  add_text(instrument, "instrument-name", "Chords");
}

void add_measures(pugi::xml_node part, const Heading& heading, const AnalysedChart& chart) {
  // Bars come from the written chords, so a chart without any has no measures.
  const BarTimes bars = bar_times(chart);
  const std::vector<Placed> marks = marks_of(heading, chart, bars);
  MarkWriter writer(chart);
  const int alter = middle_line_alter(signature_key(chart.key));
  std::size_t next = 0;
  for (std::size_t bar = 0; bar < bars.starts.size(); ++bar) {
    pugi::xml_node measure = part.append_child("measure");
    measure.append_attribute("number") = static_cast<unsigned long long>(bar + 1);
    // A time signature only on the first bar and where the length changes: lengths 4, 4, 3 give
    // one on measures 1 and 3.
    if (bar == 0 || bars.lengths[bar] != bars.lengths[bar - 1]) add_attributes(measure, chart, bar == 0, bars.lengths[bar]);
    for (std::int64_t beat = bars.starts[bar]; beat < bars.starts[bar] + bars.lengths[bar]; ++beat) {
      // Marks due at or before this beat go ahead of its slash; next only moves forward, which the
      // sort in marks_of makes right.
      for (; next < marks.size() && marks[next].bar == bar && marks[next].beat <= beat; ++next) {
        writer.write(measure, marks[next].mark);
      }
      add_slash(measure, alter);
    }
    // What the bar still holds, such as a chord given no beats at its end, follows its last slash.
    for (; next < marks.size() && marks[next].bar == bar; ++next) writer.write(measure, marks[next].mark);
    // Only the last bar ends with a light-heavy barline.
    if (bar + 1 == bars.starts.size()) {
      pugi::xml_node barline = measure.append_child("barline");
      barline.append_attribute("location") = "right";
      add_text(barline, "bar-style", "light-heavy");
    }
  }
}

}  // namespace

std::string lead_sheet(const Heading& heading, const AnalysedChart& chart) {
  pugi::xml_document document;
  pugi::xml_node declaration = document.append_child(pugi::node_declaration);
  declaration.append_attribute("version") = "1.0";
  declaration.append_attribute("encoding") = "UTF-8";
  // standalone is no because the doctype names an external DTD.
  declaration.append_attribute("standalone") = "no";
  document.append_child(pugi::node_doctype)
      .set_value("score-partwise PUBLIC \"-//Recordare//DTD MusicXML 4.0 Partwise//EN\" "
                 "\"http://www.musicxml.org/dtds/partwise.dtd\"");
  pugi::xml_node score = document.append_child("score-partwise");
  // The version matches the 4.0 DTD named in the doctype.
  score.append_attribute("version") = "4.0";
  add_heading(score, heading);
  pugi::xml_node part = score.append_child("part");
  part.append_attribute("id") = "P1";
  add_measures(part, heading, chart);
  std::ostringstream text;
  // Two spaces indent each level; the text is UTF-8.
  document.save(text, "  ", pugi::format_default, pugi::encoding_utf8);
  return text.str();
}

}  // namespace sorvo::score
