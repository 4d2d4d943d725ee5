// Chord symbols such as Bb7, F#m7b5 or C7/E: a root, a chord type and a bass.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "chords/interval_list.h"
#include "theory/errors.h"
#include "theory/note.h"

namespace sorvo {

class Chord {
 public:
  // The chord the text names, or the failure "Invalid chord: " + text,
  // "Invalid interval: " + item, "Unknown chord type: " + suffix, or the
  // note-addition message.
  static Outcome<Chord> read(std::string_view text);
  // The same, throwing the failure.
  static Chord of_string(std::string_view text);

  const Note& root() const { return root_; }
  const IntervalList& intervals() const { return notes_->intervals; }  // the type above the root
  // The type as printed after the root: "m7", "" for a major triad, ":3.#5"
  // for one written as a list of intervals.
  const std::string& type_name() const { return notes_->type_name; }
  const Note& bass() const { return bass_; }
  const std::vector<Note>& upper_notes() const { return notes_->upper_notes; }
  std::vector<Note> notes() const;  // the root, then the upper notes
  // Canonical text: root, type name, then "/" and the bass if it differs.
  std::string to_string() const;

  // By root, then chord type; the bass is not compared (C and C/E are equal).
  static int compare(const Chord& a, const Chord& b);

 private:
  Chord(Note root, IntervalList chord_type, Note bass, std::vector<Note> upper_notes);
  // The notes above the root, shared by every copy: a chord is copied into
  // every stage's record, and a long explicit interval list must not be.
  struct UpperNotes {
    IntervalList intervals;
    std::vector<Note> upper_notes;
    std::string type_name;  // the chord type as printed: "m7", ":3.#5"
  };
  Note root_;
  Note bass_;
  std::shared_ptr<const UpperNotes> notes_;
};

}  // namespace sorvo
