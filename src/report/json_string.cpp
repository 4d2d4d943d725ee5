/*
 * Builds the literal in one pass: each step consumes either one byte, written as it is or escaped,
 * or, from byte 0x80 up, a whole UTF-8 sequence that utf8_sequence_length finds valid.
 */
#include "report/json_string.h"

#include <cstdio>

#include "theory/utf8.h"

namespace sorvo::report {
namespace {

std::string unicode_escape(unsigned code) {
  char text[7];
  std::snprintf(text, sizeof text, "\\u%04x", code);
  return text;
}

}  // namespace

std::string json_string(std::string_view value) {
  std::string out = "\"";
  // Room for the common case, where every byte is kept and only the two quotes are added.
  out.reserve(value.size() + 2);
  while (!value.empty()) {
    const char c = value.front();
    const auto code = static_cast<unsigned char>(c);
    std::size_t used = 1;
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\t') {
      out += "\\t";
    } else if (c == '\r') {
      out += "\\r";
    } else if (code < 0x20 || code == 0x7F) {
      out += unicode_escape(code);
    } else if (code < 0x80) {
      out += c;
    } else if ((used = utf8_sequence_length(value)) > 0) {
      out += value.substr(0, used);
    } else {
      used = 1;
      out += unicode_escape(code);
    }
    value.remove_prefix(used);
  }
  return out + "\"";
}

}  // namespace sorvo::report
