// Tunes imported from files and from bytes.

#include <sorvo/import.h>

#include "import/importer.h"
#include "report/input.h"
#include "theory/errors.h"

namespace sorvo {

std::vector<ImportedTune> import_bytes(std::string_view bytes, const std::string& name) {
  try {
    if (bytes.size() > report::input_limit) throw report::InputTooLarge();
    return import::import_input(name, bytes);
  } catch (const Error& error) {
    throw error.in_file(name);
  }
}

std::vector<ImportedTune> import_file(const std::string& path) {
  std::string bytes;
  try {
    bytes = report::read_input(path);
  } catch (const Error& error) {
    throw error.in_file(path);
  }
  return import_bytes(bytes, path);
}

}  // namespace sorvo
