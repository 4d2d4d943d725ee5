/*
 * Turns an analysis into read-only Python objects. Plain structs (ChordValue, RegionValue,
 * WrittenValue and the three arrow values) are filled from an Analysis by the *_objects functions
 * and cast to Python. value_class registers each struct as a class with read-only properties,
 * equality, hashing, repr and __match_args__, all built from one list of Field getters.
 * bind_values must have registered the classes before any *_objects call, because pybind11 cannot
 * cast an unregistered type. text_object turns the library's byte strings into str.
 */
#include "python/values.h"

#include <pybind11/stl.h>

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <sorvo/patterns.h>
#include <sorvo/reading.h>

#include "theory/utf8.h"
#include "theory/visitor.h"

namespace sorvo::python {
namespace {

// A chord as the analysis hears it, with what the analysis found around it.
struct ChordValue {
  std::uint32_t index;
  std::string symbol;
  std::string root;
  // None when the analysis's bass string is empty, that is, when the bass is the root.
  std::optional<std::string> bass;
  // None when the analysis gives the chord no kind; otherwise kind_name's text.
  std::optional<std::string> kind;
  std::int64_t onset;
  std::int64_t beats;
  std::uint32_t bar;
  std::string label;
  // Cast to whichever registered reading class the variant holds.
  Function reading;
  bool silent;
  // An index into region_objects' tuple, whose region supplies key below.
  std::uint32_t region;
  std::string key;
  // Filled from the group order in chord_objects, outer groups first.
  std::vector<Group> groups;
  // The library's arrow carries no source; arrow_object adds this chord's index when it is read.
  std::optional<Arrow> arrow;
  // An index into written_objects' tuple; bar is taken from that written chord.
  std::uint32_t written;
};

// index is the region's place in analysis.regions(); first and last are copied from its chord
// span.
struct RegionValue {
  std::uint32_t index;
  std::string key;
  std::string tonic;
  bool minor;
  std::uint32_t first;
  std::uint32_t last;
};

// position counts from 0 within bar; chord points back into chord_objects' tuple.
struct WrittenValue {
  std::uint32_t index;
  std::uint32_t bar;
  std::uint32_t position;
  std::int64_t onset;
  std::int64_t beats;
  std::string symbol;
  std::uint32_t chord;
};

// Arrows as Python sees them: each knows the dominant it starts at.
struct ResolveValue {
  // source is the index of the chord holding the arrow; arrow() rebuilds the library's Arrow so
  // arrow_name can name it.
  std::uint32_t source;
  std::uint32_t target;
  Arrow arrow() const { return arrow::Resolve{target}; }
};
struct SubstituteValue {
  std::uint32_t source;
  std::uint32_t target;
  Arrow arrow() const { return arrow::Substitute{target}; }
};
struct ThroughPassingValue {
  std::uint32_t source;
  std::uint32_t passing;
  std::uint32_t target;
  Arrow arrow() const { return arrow::ThroughPassing{passing, target}; }
};

// Picks the Python class by the variant's alternative: chord 5 holding Resolve{7} becomes
// Resolve(source=5, target=7).
py::object arrow_object(const Arrow& arrow, std::uint32_t source) {
  return std::visit(overloaded{
                        [&](const arrow::Resolve& a) { return py::cast(ResolveValue{source, a.target}); },
                        [&](const arrow::Substitute& a) { return py::cast(SubstituteValue{source, a.target}); },
                        [&](const arrow::ThroughPassing& a) {
                          return py::cast(ThroughPassingValue{source, a.passing, a.target});
                        },
                    },
                    arrow);
}

// A tuple of what make gives for each item and its index.
template <typename Item, typename Make>
py::tuple tuple_of(const std::vector<Item>& items, Make make) {
  // Sized up front and filled in place, so tuple position i always holds make's result for
  // items[i].
  py::tuple objects(items.size());
  // make receives the same i as the position, which is how each index field matches the object's
  // place in its tuple.
  for (std::uint32_t i = 0; i < items.size(); ++i) objects[i] = make(i, items[i]);
  return objects;
}

// get is a plain function pointer, so every getter passed in must be captureless; the unary +
// converts each lambda.
template <typename T>
struct Field {
  const char* name;
  py::object (*get)(const T&);
  const char* doc;
};

// A class of read-only values: a property per field, and equality, hashing,
// printing and pattern matching by the fields in their order.
template <typename T>
py::class_<T> value_class(py::module_& module, const char* name, const char* doc, std::vector<Field<T>> fields) {
  // Every property, __match_args__, equality, hash and repr reads the fields through the same
  // getters, in list order.
  py::class_<T> cls(module, name, doc);
  py::tuple names(fields.size());
  for (std::size_t i = 0; i < fields.size(); ++i) {
    cls.def_property_readonly(fields[i].name, fields[i].get, fields[i].doc);
    names[i] = py::str(fields[i].name);
  }
  // Positional patterns follow field order: case Numeral(3, -1) matches degree 3, alteration -1.
  cls.attr("__match_args__") = names;
  // Captures fields by copy, so the registered methods keep their own list after the argument goes
  // away.
  const auto values = [fields](const T& value) {
    py::tuple tuple(fields.size());
    for (std::size_t i = 0; i < fields.size(); ++i) tuple[i] = fields[i].get(value);
    return tuple;
  };
  cls.def(
      "__eq__",
      [values](const T& self, const py::object& other) -> py::object {
        // NotImplemented lets Python try the other operand, so comparing with another type gives
        // False instead of raising.
        if (!py::isinstance<T>(other)) return py::reinterpret_borrow<py::object>(Py_NotImplemented);
        // Tuple equality compares field by field. Two classes with the same fields, such as
        // Resolve and Substitute, never compare equal because of the isinstance check above.
        return py::bool_(values(self).equal(values(other.cast<const T&>())));
      },
      py::is_operator());
  // Hashing the same tuple that __eq__ compares keeps equal values hashing equal.
  cls.def("__hash__", [values](const T& self) { return py::hash(values(self)); });
  // name is copied into a std::string so the lambda owns its text.
  cls.def("__repr__", [values, names, name = std::string(name)](const T& self) {
    const py::tuple shown = values(self);
    std::string text = name + "(";
    for (std::size_t i = 0; i < shown.size(); ++i) {
      if (i > 0) text += ", ";
      // py::repr quotes strings and nests the reprs of value fields, e.g. Numeral(degree=3,
      // alteration=-1).
      text += names[i].cast<std::string>() + "=" + py::repr(shown[i]).cast<std::string>();
    }
    return text + ")";
  });
  return cls;
}

// first and last lead the fields and the extras follow. TwoFive's match arguments are (first,
// last, substitute_five).
template <typename T>
void add_group_class(py::module_& module, const char* name, const char* doc, std::vector<Field<T>> extra) {
  std::vector<Field<T>> fields = {
      {"first", +[](const T& g) { return py::cast(g.chords.first); }, "The group's first chord, by index."},
      {"last", +[](const T& g) { return py::cast(g.chords.last); }, "The group's last chord, by index."},
  };
  fields.insert(fields.end(), extra.begin(), extra.end());
  // name is added after value_class, so it is a property only: it takes no part in equality,
  // hashing, repr or matching.
  value_class<T>(module, name, doc, std::move(fields))
      .def_property_readonly(
          "name", [](const T& g) { return group_name(g); },
          "The group's name as sorvo-export writes it: 'turnaround', 'ii-v', 'dominant-chain', 'passing-chord'.");
}

// Fields run source, then the extras, then target, so ThroughPassing matches as (source, passing,
// target).
template <typename T>
void add_arrow_class(py::module_& module, const char* name, const char* doc, std::vector<Field<T>> extra) {
  std::vector<Field<T>> fields = {
      {"source", +[](const T& a) { return py::cast(a.source); }, "The dominant the arrow starts at, by index."},
  };
  fields.insert(fields.end(), extra.begin(), extra.end());
  fields.push_back({"target", +[](const T& a) { return py::cast(a.target); }, "The chord it resolves to, by index."});
  // As with groups, name stays outside the fields and out of equality and matching.
  value_class<T>(module, name, doc, std::move(fields))
      .def_property_readonly(
          "name", [](const T& a) { return arrow_name(a.arrow()); },
          "The arrow's name as sorvo-export writes it: 'resolve', 'subresolve', 'passing'.");
}
}  // namespace

// Python's decoder rejects invalid UTF-8; only then is the slower as_utf8 conversion run.
py::str text_object(std::string_view text) {
  // Nearly all text is valid UTF-8 already, which Python's own decoder checks
  // fastest.
  if (PyObject* decoded = PyUnicode_DecodeUTF8(text.data(), static_cast<Py_ssize_t>(text.size()), nullptr)) {
    // PyUnicode_DecodeUTF8 returns a new reference; stealing it avoids a leak that borrowing would
    // cause.
    return py::reinterpret_steal<py::str>(decoded);
  }
  // The failed decode left a Python error set; clearing it keeps that error from surfacing at a
  // later, unrelated Python call.
  PyErr_Clear();
  return py::str(as_utf8(text));
}

void bind_values(py::module_& module) {
  // Numeral's __str__ is its label text, while repr still shows the fields.
  value_class<Numeral>(
      module, "Numeral", "A degree of the key as a roman numeral with its alteration: bIII is Numeral(3, -1).",
      {
          {"degree", +[](const Numeral& n) { return py::cast(n.degree); }, "1 (I) to 7 (VII)."},
          {"alteration", +[](const Numeral& n) { return py::cast(n.alteration); },
           "-2 (bb) to 2 (##): the flats or sharps before the numeral."},
      })
      .def("__str__", &Numeral::text, "The numeral as labels write it: 'I', 'bIII', '#IV'.");

  // kind goes through kind_name, so a reading's kind is a string, as on Chord.
  value_class<reading::OnDegree>(
      module, "OnDegree", "A chord read as the degree of its root with its kind: IIm7, IMaj, bVII7.",
      {
          {"numeral", +[](const reading::OnDegree& r) { return py::cast(r.numeral); }, "The root's degree."},
          {"kind", +[](const reading::OnDegree& r) { return py::cast(kind_name(r.kind)); },
           "The chord's kind: '7', 'Maj', 'm6', 'm7', 'mMaj7', 'm', 'm7b5' or 'dim'."},
      });
  // One field only: an unresolved dominant has a root degree and no target.
  value_class<reading::UnresolvedDominant>(
      module, "UnresolvedDominant", "A dominant seventh that resolves to nothing that follows it: (II7).",
      {
          {"numeral", +[](const reading::UnresolvedDominant& r) { return py::cast(r.numeral); }, "The root's degree."},
      });
  // Dominant and TritoneSubstitute have the same fields but stay unequal to each other, since
  // __eq__ checks the class.
  value_class<reading::Dominant>(
      module, "Dominant",
      "A dominant seventh falling a fifth to the chord on the target degree: V7/II, or V7 when the target is the "
      "tonic; (V7/VI) at the head of a chain of dominants.",
      {
          {"target", +[](const reading::Dominant& r) { return py::cast(r.target); }, "The degree it resolves to."},
          {"heads_chain", +[](const reading::Dominant& r) { return py::cast(r.heads_chain); },
           "Whether it heads a chain of dominants (its label is in parentheses)."},
      });
  value_class<reading::TritoneSubstitute>(
      module, "TritoneSubstitute",
      "A dominant seventh falling a semitone to the chord on the target degree, a tritone substitute for that "
      "degree's dominant: subV7/V, or subV7 when the target is the tonic.",
      {
          {"target", +[](const reading::TritoneSubstitute& r) { return py::cast(r.target); },
           "The degree it resolves to."},
          {"heads_chain", +[](const reading::TritoneSubstitute& r) { return py::cast(r.heads_chain); },
           "Whether it heads a chain of dominants (its label is in parentheses)."},
      });
  // With no fields, every NoReading has an empty value tuple, so all instances are equal and share
  // one hash and the repr NoReading().
  value_class<reading::NoReading>(
      module, "NoReading",
      "A chord the key gives no reading of (its root cannot be spelled as a degree, or it is of no kind): ?.", {});

  // Matches on first and last only; two turnarounds over the same chords are equal.
  add_group_class<group::Turnaround>(module, "Turnaround",
                                     "Four chords leading back to the start of a phrase: I VI II V and its kin.", {});
  // substitute_five is the only extra field, and the only one that tells the two bracket styles
  // apart.
  add_group_class<group::TwoFive>(
      module, "TwoFive",
      "A II and the V it leads to: the dominant a fifth below the II, or a tritone substitute a semitone below it.",
      {
          {"substitute_five", +[](const group::TwoFive& g) { return py::cast(g.substitute_five); },
           "Whether the V is a tritone substitute (the text output draws its bracket dotted)."},
      });
  // No extra fields: a chain's members are not exposed, only its span.
  add_group_class<group::DominantChain>(module, "DominantChain",
                                        "Dominants each resolving to the next, II-Vs among them.", {});
  // Its span covers the passing chord and the target.
  add_group_class<group::PassingChord>(
      module, "PassingChord", "A dominant reaching its target through a passing chord: the passing chord and the target.",
      {});

  // Match arguments (source, target); the source is always the dominant's own chord index.
  add_arrow_class<ResolveValue>(module, "Resolve", "A dominant falling a fifth to its target.", {});
  add_arrow_class<SubstituteValue>(module, "Substitute", "A tritone substitute falling a semitone to its target.", {});
  // passing sits between source and target, in time order.
  add_arrow_class<ThroughPassingValue>(
      module, "ThroughPassing", "A dominant reaching its target through the passing chord between them.",
      {
          {"passing", +[](const ThroughPassingValue& a) { return py::cast(a.passing); }, "The passing chord, by index."},
      });

  // Each field lambda below casts one ChordValue member; reading and groups cast to the registered
  // reading and group classes.
  value_class<ChordValue>(
      module, "Chord",
      "A chord as the analysis hears it (neighbouring equal chords, C | C/E, are one), with its reading in its "
      "key region. Chords, regions and written chords are numbered from 0, in the analysis's order.",
      {
          {"index", +[](const ChordValue& c) { return py::cast(c.index); }, "Its place among the analysis's chords."},
          {"symbol", +[](const ChordValue& c) { return py::cast(c.symbol); },
           "As its first written chord writes it: 'C7/E'."},
          {"root", +[](const ChordValue& c) { return py::cast(c.root); }, "Its root: 'Bb'."},
          {"bass", +[](const ChordValue& c) { return py::cast(c.bass); },
           "Its bass note when it is not the root ('E' for C/E), else None."},
          {"kind", +[](const ChordValue& c) { return py::cast(c.kind); },
           "Its kind as the analysis reads it: '7', 'Maj', 'm6', 'm7', 'mMaj7', 'm', 'm7b5', 'dim'; None for a chord "
           "of none of these (a sus chord, an augmented triad; sorvo-export writes 'other')."},
          {"onset", +[](const ChordValue& c) { return py::cast(c.onset); }, "Beats from the start of the chart."},
          {"beats", +[](const ChordValue& c) { return py::cast(c.beats); }, "How many beats it lasts."},
          {"bar", +[](const ChordValue& c) { return py::cast(c.bar); },
           "The bar it starts in, from 0 (sorvo-export's rows count bars from 1)."},
          {"label", +[](const ChordValue& c) { return py::cast(c.label); },
           "Its reading as the text output prints it: 'IIm7', 'V7/II', '(subV7/V)', '?'; empty when the group it "
           "stands in shows its role."},
          {"reading", +[](const ChordValue& c) { return py::cast(c.reading); },
           "What it is in its key: OnDegree, UnresolvedDominant, Dominant, TritoneSubstitute or NoReading."},
          {"silent", +[](const ChordValue& c) { return py::cast(c.silent); },
           "Whether its label is left out because the group it stands in shows its role."},
          {"region", +[](const ChordValue& c) { return py::cast(c.region); }, "Its key region, by index."},
          {"key", +[](const ChordValue& c) { return py::cast(c.key); }, "Its region's key: 'Bb', 'F#m'."},
          {"groups",
           +[](const ChordValue& c) {
             // Each Group is cast on its own, so each element becomes the registered class of the
             // group it holds.
             py::tuple groups(c.groups.size());
             for (std::size_t i = 0; i < c.groups.size(); ++i) groups[i] = py::cast(c.groups[i]);
             return py::object(groups);
           },
           "The groups it stands in, outer first."},
          {"arrow", +[](const ChordValue& c) { return c.arrow ? arrow_object(*c.arrow, c.index) : py::object(py::none()); },
           "The resolution that starts at it (Resolve, Substitute or ThroughPassing), or None."},
          {"written", +[](const ChordValue& c) { return py::cast(c.written); }, "Its first written chord, by index."},
      });

  // Region objects carry chord indices only; a region's chords are read from the chords tuple.
  value_class<RegionValue>(
      module, "Region", "A stretch of chords read in one key.",
      {
          {"index", +[](const RegionValue& r) { return py::cast(r.index); }, "Its place among the key regions."},
          {"key", +[](const RegionValue& r) { return py::cast(r.key); }, "Its key: 'Bb', 'F#m' (m for minor)."},
          {"tonic", +[](const RegionValue& r) { return py::cast(r.tonic); }, "The key's tonic: 'Bb', 'F#'."},
          {"minor", +[](const RegionValue& r) { return py::cast(r.minor); }, "Whether the key is minor."},
          {"first", +[](const RegionValue& r) { return py::cast(r.first); }, "Its first chord, by index."},
          {"last", +[](const RegionValue& r) { return py::cast(r.last); }, "Its last chord, by index."},
      });

  // Written chords keep the chart's bars and positions; chord links each one to the analysis's
  // merged chords.
  value_class<WrittenValue>(
      module, "Written", "A chord as the chart writes it: one chord of a bar.",
      {
          {"index", +[](const WrittenValue& w) { return py::cast(w.index); }, "Its place among the written chords."},
          {"bar", +[](const WrittenValue& w) { return py::cast(w.bar); }, "The chart's bar, from 0."},
          {"position", +[](const WrittenValue& w) { return py::cast(w.position); },
           "Its place among the bar's chords, from 0."},
          {"onset", +[](const WrittenValue& w) { return py::cast(w.onset); }, "Beats from the start of the chart."},
          {"beats", +[](const WrittenValue& w) { return py::cast(w.beats); }, "How many beats it lasts."},
          {"symbol", +[](const WrittenValue& w) { return py::cast(w.symbol); },
           "As written: 'C7/E'; a bar-start '_' gives the chord it repeats."},
          {"chord", +[](const WrittenValue& w) { return py::cast(w.chord); },
           "The analysed chord sounding at its onset, by index."},
      });
}

// The three vectors are held locally so that the lambda below can index written and regions by
// each chord's fields.
py::tuple chord_objects(const Analysis& analysis) {
  const std::vector<Analysis::Written> written = analysis.written();
  const std::vector<Analysis::Region> regions = analysis.regions();
  const std::vector<Analysis::Chord> chords = analysis.chords();
  // Groups come outer first, so each chord's list does too.
  std::vector<std::vector<Group>> standing_in(chords.size());
  for (const Group& group : analysis.groups()) {
    const ChordSpan span = chords_of(group);
    // The span is inclusive: a group over chords 2 to 5 is pushed onto chords 2, 3, 4 and 5.
    for (std::uint32_t c = span.first; c <= span.last; ++c) standing_in[c].push_back(group);
  }
  // Each i is visited once, so moving out of standing_in[i] below leaves nothing that is read
  // again.
  return tuple_of(chords, [&](std::uint32_t i, const Analysis::Chord& chord) {
    return py::cast(ChordValue{
        i,
        as_utf8(chord.symbol),
        chord.root,
        chord.bass.empty() ? std::nullopt : std::optional<std::string>(chord.bass),
        chord.kind ? std::optional<std::string>(kind_name(*chord.kind)) : std::nullopt,
        chord.onset,
        chord.duration,
        written[chord.written].bar,
        std::string(chord.label),
        chord.reading.function,
        chord.reading.silent,
        chord.region,
        regions[chord.region].key,
        std::move(standing_in[i]),
        chord.arrow,
        chord.written,
    });
  });
}

// Region i of the tuple is analysis.regions()[i], matching the indices Chord.region refers to.
py::tuple region_objects(const Analysis& analysis) {
  return tuple_of(analysis.regions(), [](std::uint32_t i, const Analysis::Region& r) {
    return py::cast(RegionValue{i, r.key, r.tonic, r.minor, r.chords.first, r.chords.last});
  });
}

// Written symbols go through as_utf8, the same as chord symbols.
py::tuple written_objects(const Analysis& analysis) {
  return tuple_of(analysis.written(), [](std::uint32_t i, const Analysis::Written& w) {
    return py::cast(WrittenValue{i, w.bar, w.position, w.onset, w.duration, as_utf8(w.symbol), w.chord});
  });
}

// The index is unused: a group's place is given by its first and last chords, not by an index
// field.
py::tuple group_objects(const Analysis& analysis) {
  return tuple_of(analysis.groups(), [](std::uint32_t, const Group& group) { return py::cast(group); });
}

// Only chords with an arrow contribute, so position k in this tuple is not chord k; source gives
// the chord.
py::tuple arrow_objects(const Analysis& analysis) {
  std::vector<py::object> arrows;
  const std::vector<Analysis::Chord> chords = analysis.chords();
  for (std::uint32_t i = 0; i < chords.size(); ++i) {
    if (chords[i].arrow) arrows.push_back(arrow_object(*chords[i].arrow, i));
  }
  // tuple_of is reused with an identity make to turn the vector into a tuple.
  return tuple_of(arrows, [](std::uint32_t, const py::object& arrow) { return arrow; });
}

}  // namespace sorvo::python
