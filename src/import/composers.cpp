/*
 * Rewrites composer names given name first, each trimmed at the start. ireal_composer swaps the
 * two words around the first space when both pass is_name_word. jazz_composer swaps the two parts
 * around a single comma. When its test fails, each returns the trimmed name unchanged.
 */
#include "import/composers.h"

#include <algorithm>

#include "theory/utils.h"

namespace sorvo::import {
namespace {

// Letters (any byte beyond ASCII counts as part of one), and the marks
// names are written with.
bool is_name_word(std::string_view word) {
  return !word.empty() && std::all_of(word.begin(), word.end(), [](char c) {
    const unsigned char byte = static_cast<unsigned char>(c);
    // A blank never passes, so with three words the rest "Monk, Kenny Clarke" fails as one word
    // and the name stays.
    return byte >= 0x80 || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '-' || c == '\'' || c == '.';
  });
}

}  // namespace

std::string ireal_composer(std::string_view name) {
  name = utils::trimmed(name);
  const std::size_t space = name.find(' ');
  if (space == std::string_view::npos) return std::string(name);
  const std::string_view surname = name.substr(0, space);
  // "Jobim Antonio-Carlos" gives surname "Jobim" and given "Antonio-Carlos", returned as
  // "Antonio-Carlos Jobim".
  const std::string_view given = utils::trimmed(name.substr(space + 1));
  if (!is_name_word(surname) || !is_name_word(given)) return std::string(name);
  return std::string(given).append(" ").append(surname);
}

std::string jazz_composer(std::string_view name) {
  name = utils::trimmed(name);
  const std::size_t comma = name.find(',');
  if (comma == std::string_view::npos || name.find(',', comma + 1) != std::string_view::npos ||
      name.find_first_of("()") != std::string_view::npos) {
    return std::string(name);
  }
  const std::string_view surname = utils::trimmed(name.substr(0, comma));
  const std::string_view given = utils::trimmed(name.substr(comma + 1));
  // A comma at either end, as in ", John", leaves one side empty, and the name is kept.
  if (surname.empty() || given.empty()) return std::string(name);
  return std::string(given).append(" ").append(surname);
}

}  // namespace sorvo::import
