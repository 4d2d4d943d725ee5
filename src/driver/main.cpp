#include <clocale>

#include "driver/command.h"

int main(int argc, char** argv) {
  // Which bytes above 127 count as printable in the error report follows the
  // user's locale.
  std::setlocale(LC_CTYPE, "");
  return sorvo::driver::main(argc, argv);
}
