// How an error that ends the run is shown in the two lines of the report.
#pragma once

#include <exception>
#include <string>

namespace sorvo::driver {

// The kind alone ("Division_by_zero"), or the kind and its text argument in
// parentheses and double quotes ("Failure(\"...\")"). The first line's form
// escapes the argument; the second's is raw and cut to 255 characters.
// Memory exhaustion shows as Out_of_memory, any other foreign error as a
// Failure with its description.
std::string format_escaped(const std::exception& error);
std::string format_raw(const std::exception& error);

}  // namespace sorvo::driver
