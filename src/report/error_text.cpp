/*
 * Turns an exception into the text sorvo reports. reported picks a kind and an optional argument.
 * format_escaped and format_raw build "Kind" or "Kind(\"arg\")" from these, and input_failure puts
 * the input's escaped name and line number in front. Only the escaped form passes the argument
 * through escaped_argument.
 */
#include "report/error_text.h"

#include <cctype>
#include <cstdio>
#include <new>
#include <optional>

#include "report/input.h"
#include "report/terminal_text.h"
#include "theory/errors.h"

namespace sorvo::report {
namespace {

// Bytes of 128 and up stay as they are where std::isprint, under the current C locale, counts them
// printable. Other unprintable bytes become a backslash and three decimal digits, so byte 27
// becomes \027 and byte 127 becomes \127.
std::string escaped_argument(const std::string& text) {
  std::string out;
  for (char c : text) {
    const auto code = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\t') {
      out += "\\t";
    } else if (code < 32 || code == 127 || (code > 127 && !std::isprint(code))) {
      char digits[5];
      std::snprintf(digits, sizeof digits, "\\%03u", static_cast<unsigned>(code));
      out += digits;
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace

Reported reported(const std::exception& error) {
  // Error is tested first, so sorvo's own errors keep their kind name and argument, which may be
  // none.
  if (const auto* e = dynamic_cast<const Error*>(&error)) return {std::string(e->kind_name()), e->argument()};
  if (dynamic_cast<const std::bad_alloc*>(&error)) return {"Out_of_memory", std::nullopt};
  return {"Failure", std::string(error.what())};
}

std::string format_escaped(const std::exception& error) {
  const Reported r = reported(error);
  return r.argument ? r.kind + "(\"" + escaped_argument(*r.argument) + "\")" : r.kind;
}

std::string format_raw(const std::exception& error) {
  const Reported r = reported(error);
  const std::string whole = r.argument ? r.kind + "(\"" + *r.argument + "\")" : r.kind;
  // The cut counts bytes of the whole text, kind, parentheses and quotes included, not of the
  // argument alone.
  return whole.substr(0, 255);
}

std::string input_failure(const std::string& input, const std::exception& error) {
  std::string text = escaped(input_name(input));
  const auto* known = dynamic_cast<const Error*>(&error);
  if (known && known->line()) text += ":" + std::to_string(*known->line());
  // An input over the limit is told in its own words, error.what(), instead of the Kind(...) form.
  if (known && known->kind() == ErrorKind::InputTooLarge) return text + ": " + error.what();
  return text + ": " + format_escaped(error);
}

}  // namespace sorvo::report
