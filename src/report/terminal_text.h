// Text for the terminal. Whatever an input holds (a file name, a title, a
// chord symbol) is escaped before it is shown, so that no input can forge a
// line of a report or reach the terminal as a command.
#pragma once

#include <string>
#include <string_view>

namespace sorvo::report {

// Backslashes and control characters escaped as \\, \n, \t and \ddd (the
// byte's decimal value), the control characters of UTF-8 (U+0080 to U+009F)
// included; everything else as it is.
std::string escaped(std::string_view text);

// Writes "COMMAND: MESSAGE" and a newline on standard error. The message is
// shown as it is: whatever in it comes from an input is escaped already.
void complain(std::string_view command, std::string_view message);

}  // namespace sorvo::report
