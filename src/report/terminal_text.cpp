/*
 * Makes input bytes fit to show on a terminal in one pass: backslashes, newlines, tabs, other
 * control bytes and the two-byte UTF-8 forms of U+0080 to U+009F are escaped. complain prints one
 * line to standard error.
 */
#include "report/terminal_text.h"

#include <cstdio>

namespace sorvo::report {
namespace {

// Always three digits, so the escape's end is plain: byte 7 gives \007.
void add_decimal_escape(std::string& text, unsigned char byte) {
  text += '\\';
  text += static_cast<char>('0' + byte / 100);
  text += static_cast<char>('0' + byte / 10 % 10);
  text += static_cast<char>('0' + byte % 10);
}

bool is_control(unsigned char byte) { return byte < 0x20 || byte == 0x7f; }

// The second byte of a UTF-8 character from U+0080 to U+009F after 0xC2.
bool is_utf8_control_tail(unsigned char byte) { return byte >= 0x80 && byte <= 0x9f; }

}  // namespace

std::string escaped(std::string_view text) {
  std::string shown;
  shown.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte == '\\') {
      shown += "\\\\";
    } else if (byte == '\n') {
      shown += "\\n";
    } else if (byte == '\t') {
      shown += "\\t";
    } else if (is_control(byte)) {
      add_decimal_escape(shown, byte);
    } else if (byte == 0xc2 && i + 1 < text.size() && is_utf8_control_tail(static_cast<unsigned char>(text[i + 1]))) {
      add_decimal_escape(shown, byte);
      add_decimal_escape(shown, static_cast<unsigned char>(text[++i]));
    } else {
      shown += text[i];
    }
  }
  return shown;
}

void complain(std::string_view command, std::string_view message) {
  // The precision prints exactly size bytes, so neither view needs a terminating null.
  std::fprintf(stderr, "%.*s: %.*s\n", static_cast<int>(command.size()), command.data(),
               static_cast<int>(message.size()), message.data());
}

}  // namespace sorvo::report
