#include <clocale>

#include "driver/t2.h"

int main(int argc, char** argv) {
  // Which bytes above 127 count as printable in the error report follows the
  // user's locale.
  std::setlocale(LC_CTYPE, "");
  return sorvo::t2::main(argc, argv);
}
