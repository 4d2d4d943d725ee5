/*
 * Reads the form marks that a text writes in words. form_words lowers each blank-separated word
 * and drops its dots. jump_of then takes the first D.C. or D.S. that stands first or is followed
 * by a word starting with "al". A single pass over the words sets Fine, To Coda and Coda from the
 * word before each. The no-chord test joins all the words, so "N. C." and "No Chord" both match.
 */
#include "import/form_words.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

namespace sorvo::import {

namespace {

// A word in lower case without its dots: "D.C." is "dc".
std::string letters_of(std::string_view word) {
  std::string letters;
  for (char c : word) {
    if (c != '.') letters += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return letters;
}

Jump jump_named(std::string_view word) {
  const std::string letters = letters_of(word);
  if (letters == "dc") return Jump::da_capo;
  if (letters == "ds") return Jump::dal_segno;
  return Jump::none;
}

JumpMark jump_of(const std::vector<std::string>& words) {
  for (std::size_t i = 0; i < words.size(); ++i) {
    Jump jump = jump_named(words[i]);
    bool then_al = i + 1 < words.size() && words[i + 1].starts_with("al");
    // A jump word counts only as the first word or just before an "al" word; the first one that
    // does is the only jump read.
    if (jump == Jump::none || !(i == 0 || then_al)) continue;
    JumpMark mark{jump};
    if (!then_al || i + 2 >= words.size()) return mark;
    const std::string& end = words[i + 2];
    if (end.starts_with("coda")) mark.end = JumpEnd::coda;
    if (end.starts_with("fine")) mark.end = JumpEnd::fine;
    // An ending is a digit followed by a letter, as "2nd" or "3rd": it ends the jump at the Fine
    // and names the ending, so "2nd" gives ending 2.
    if (end.size() >= 3 && end[0] >= '1' && end[0] <= '9' && std::isalpha(static_cast<unsigned char>(end[1]))) {
      mark.end = JumpEnd::fine;
      mark.ending = end[0] - '0';
    }
    return mark;
  }
  return {};
}

// The words of a text, split at blanks.
std::vector<std::string_view> words_of(std::string_view text) {
  std::vector<std::string_view> words;
  for (std::size_t at = text.find_first_not_of(' '); at != std::string_view::npos; at = text.find_first_not_of(' ', at)) {
    std::size_t end = std::min(text.find(' ', at), text.size());
    words.push_back(text.substr(at, end - at));
    at = end;
  }
  return words;
}

}  // namespace

FormWords form_words(std::string_view text) {
  std::vector<std::string> words;
  for (std::string_view word : words_of(text)) words.push_back(letters_of(word));
  FormWords said{jump_of(words)};
  for (std::size_t i = 0; i < words.size(); ++i) {
    // A word with none before it is never preceded by "to" or "al", so a text opening with "Fine"
    // or "Coda" sets that mark on its own.
    const std::string before = i > 0 ? words[i - 1] : "";
    if (words[i] == "fine" && before != "al") said.fine = true;
    if (words[i] == "coda" && before == "to") said.to_coda = true;
    if (words[i] == "coda" && before != "to" && before != "al") said.coda = true;
  }
  std::string whole;
  for (const std::string& word : words) whole += word;
  said.no_chord = whole == "nc" || whole == "nochord";
  return said;
}

}  // namespace sorvo::import
