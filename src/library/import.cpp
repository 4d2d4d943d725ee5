// Tunes imported from files and from bytes.

#include <sorvo/import.h>

#include "import/importer.h"
#include "import/titles.h"
#include "report/input.h"
#include "theory/errors.h"

namespace sorvo {

std::vector<ImportedTune> import_bytes(std::string_view bytes, const std::string& name) {
  try {
    // The size check sits inside the try, so an oversized input is also reported against name.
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
  // This call is outside the try because import_bytes already attaches the same path to its own
  // errors.
  return import_bytes(bytes, path);
}

std::vector<std::string> chart_file_names(const std::vector<ImportedTune>& tunes) {
  import::FileNames names;
  std::vector<std::string> files;
  files.reserve(tunes.size());
  // Skipped tunes get "" and never reach names.unique, so the numbering of repeated names counts
  // only tunes with charts.
  for (const ImportedTune& tune : tunes) files.push_back(tune.skipped ? "" : names.unique(tune.name));
  return files;
}

}  // namespace sorvo
