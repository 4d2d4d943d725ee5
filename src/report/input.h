// The bytes of one input of a companion command, read whole but never beyond
// a limit, so that an endless or huge input (/dev/zero, a runaway pipe) ends
// in an error instead of exhausting memory.
#pragma once

#include <cstddef>
#include <string>

#include "theory/errors.h"

namespace sorvo::report {

// The most one input may hold: 16 MiB, over twenty times the largest real
// playlist (a playlist of 1,460 tunes takes 650 KB), yet a bound on what a
// hostile input can make the importer take: memory grows linearly with the
// input, by up to about 110 times its size for the worst shapes known.
constexpr std::size_t input_limit = std::size_t{16} << 20;

// Thrown for an input of more than the limit.
struct InputTooLarge : Error {
  InputTooLarge()
      : Error(ErrorKind::InputTooLarge,
              "larger than " + std::to_string(input_limit >> 20) + " MiB, the most one input may hold") {}
};

// How messages name an input: "standard input" for "-", else the name given.
std::string input_name(const std::string& input);

// The whole content of the file, or of standard input for "-". Throws
// SystemError "<name>: <cause>" when it cannot be read, InputTooLarge past
// the limit.
std::string read_input(const std::string& input, std::size_t limit = input_limit);

}  // namespace sorvo::report
