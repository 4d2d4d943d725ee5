// How the importer's report shows what it prints: texts from the inputs with
// their control characters escaped, so that no title can forge a report line
// or reach the terminal as a command, and long lists cut short.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace sorvo::import {

// Backslashes and control characters escaped as \\, \n, \t and \ddd (the
// byte's decimal value), the control characters of UTF-8 (U+0080 to U+009F)
// included; everything else as it is.
std::string escaped(std::string_view text);

// 1234567 as "1,234,567".
std::string with_thousands(std::size_t number);

// A report line lists at most this many items of one kind.
constexpr std::size_t most_listed = 10;

// The first items, as text_of writes them, joined by separator, and after the
// first ten "… and 99,990 more".
template <typename Item, typename TextOf>
std::string capped_list(const std::vector<Item>& items, std::string_view separator, TextOf text_of) {
  std::string text;
  for (std::size_t i = 0; i < items.size() && i < most_listed; ++i) {
    if (i > 0) text += separator;
    text += text_of(items[i]);
  }
  if (items.size() > most_listed) {
    text.append(separator).append("\xE2\x80\xA6 and ").append(with_thousands(items.size() - most_listed)).append(" more");
  }
  return text;
}

inline std::string capped_list(const std::vector<std::string>& items, std::string_view separator) {
  return capped_list(items, separator, [](const std::string& item) { return item; });
}

}  // namespace sorvo::import
