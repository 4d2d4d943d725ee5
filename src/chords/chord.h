// Chord symbols such as Bb7, F#m7b5 or C7/E: a root, a chord type and a bass.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "chords/interval_list.h"
#include "theory/note.h"

namespace sorvo {

class Chord {
 public:
  // Throws Failure "Invalid chord: " + text, "Invalid interval: " + item,
  // "Unknown chord type: " + suffix, or the note-addition message.
  static Chord of_string(std::string_view text);

  const Note& root() const { return root_; }
  const IntervalList& intervals() const { return intervals_; }  // the chord type above the root
  const Note& bass() const { return bass_; }
  const std::vector<Note>& upper_notes() const { return upper_notes_; }
  std::vector<Note> notes() const;  // the root, then the upper notes
  // Canonical text: root, type name, then "/" and the bass if it differs.
  std::string to_string() const;

  // By root, then chord type; the bass is not compared (C and C/E are equal).
  static int compare(const Chord& a, const Chord& b);

 private:
  Chord(Note root, IntervalList chord_type, Note bass, std::vector<Note> upper_notes);
  Note root_;
  IntervalList intervals_;
  Note bass_;
  std::vector<Note> upper_notes_;
};

}  // namespace sorvo
