// How the importer's report keeps its lines short: long lists cut, large
// counts written with thousands separators.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace sorvo::import {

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
