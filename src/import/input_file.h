// The bytes of one input of the importer, read whole but never beyond a
// limit, so that an endless or huge input (/dev/zero, a runaway pipe) ends
// in an error instead of exhausting memory.
#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>

namespace sorvo::import {

// The most one input may hold: 16 MiB, over twenty times the largest real
// playlist (a playlist of 1,460 tunes takes 650 KB), yet a bound on what a
// hostile input can make the importer take: memory grows linearly with the
// input, by up to about 110 times its size for the worst shapes known.
constexpr std::size_t input_limit = std::size_t{16} << 20;

// Thrown for an input of more than the limit.
struct InputTooLarge : std::runtime_error {
  InputTooLarge() : std::runtime_error("larger than " + std::to_string(input_limit >> 20) + " MiB, the most one input may hold") {}
};

// The whole content of the file, or of standard input for "-". Throws
// std::system_error when it cannot be read, InputTooLarge past the limit.
std::string read_input(const std::string& input, std::size_t limit = input_limit);

}  // namespace sorvo::import
