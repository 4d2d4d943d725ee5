// The version of the library and its commands.
#pragma once

#include <string_view>

namespace sorvo {

// "1.2.0": the same number the commands' --version print.
std::string_view version();

}  // namespace sorvo
