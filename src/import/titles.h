// Tune titles: the natural word order, and the chart file name made from a
// title.
#pragma once

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>

namespace sorvo::import {

// "Gentle Rain, The" gives "The Gentle Rain" (also for "A" and "An"); blanks
// at either end are removed.
std::string natural_order(std::string_view title);

// Lower-case ASCII letters, digits and single '-' between words; accented
// Latin letters lose their accent, apostrophes vanish. At most 100
// characters; "untitled" when nothing is left.
std::string file_stem(std::string_view title);

// Hands out file names ending in an extension (".vrel" for charts), each
// name once: a repeated stem gets "-2", "-3" ...
class FileNames {
 public:
  explicit FileNames(std::string extension = ".vrel") : extension_(std::move(extension)) {}
  std::string unique(std::string_view title);

 private:
  std::string extension_;
  std::set<std::string> taken_;
  std::map<std::string, int> last_number_;
};

}  // namespace sorvo::import
