#include "chords/chord_type_definitions.h"

#include <array>

namespace sorvo::chord_type_definitions {

namespace {

// When two names share one list, the later is the one printed: dim7, 7+, 9+
// and aug. The diminished seventh is spelled as a 6.
constexpr std::array<Definition, 39> table = {{
    {"", "3.5"},
    {"Maj7", "3.5.7"},
    {"Maj9", "3.5.7.9"},
    {"6", "3.5.6"},
    {"69", "3.5.6.9"},
    {"Maj7#11", "3.5.7.#11"},
    {"sus", "4.5"},
    {"7sus", "4.5.b7"},
    {"9sus", "4.5.b7.9"},
    {"m", "b3.5"},
    {"m7", "b3.5.b7"},
    {"m9", "b3.5.b7.9"},
    {"m11", "b3.5.b7.9.11"},
    {"m6", "b3.5.6"},
    {"mMaj7", "b3.5.7"},
    {"7", "3.5.b7"},
    {"9", "3.5.b7.9"},
    {"13", "3.5.b7.9.11.13"},
    {"7b9", "3.5.b7.b9"},
    {"13b9", "3.5.b7.b9.11.13"},
    {"7#9", "3.5.b7.#9"},
    {"13#9", "3.5.b7.#9.11.13"},
    {"7b5", "3.b5.b7"},
    {"9b5", "3.b5.b7.9"},
    {"7#5", "3.#5.b7"},
    {"9#5", "3.#5.b7.9"},
    {"7+", "3.#5.b7"},
    {"9+", "3.#5.b7.9"},
    {"7#5#9", "3.#5.b7.#9"},
    {"7b5b9", "3.b5.b7.b9"},
    {"7#5b9", "3.#5.b7.b9"},
    {"7b5#9", "3.b5.b7.#9"},
    {"7#11", "3.5.b7.#11"},
    {"9#11", "3.5.b7.9.#11"},
    {"m7b5", "b3.b5.b7"},
    {"dim", "b3.b5.6"},
    {"dim7", "b3.b5.6"},
    {"+", "3.#5"},
    {"aug", "3.#5"},
}};

}  // namespace

std::span<const Definition> definitions() { return table; }

}  // namespace sorvo::chord_type_definitions
