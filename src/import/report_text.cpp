#include "import/report_text.h"

namespace sorvo::import {

namespace {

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

std::string with_thousands(std::size_t number) {
  std::string digits = std::to_string(number);
  for (std::size_t at = digits.size(); at > 3; at -= 3) digits.insert(at - 3, ",");
  return digits;
}

}  // namespace sorvo::import
