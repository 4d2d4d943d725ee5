/*
 * Writes counts with a comma before each group of three digits.
 */
#include "import/report_text.h"

namespace sorvo::import {

std::string with_thousands(std::size_t number) {
  std::string digits = std::to_string(number);
  // Inserting from the right keeps earlier positions valid, so 1234567 gets commas at 4, then 1.
  for (std::size_t at = digits.size(); at > 3; at -= 3) digits.insert(at - 3, ",");
  return digits;
}

}  // namespace sorvo::import
