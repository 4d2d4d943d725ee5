#include "score/compressed_score.h"

#include <zip.h>

#include <cstdio>
#include <ctime>
#include <memory>
#include <sstream>
#include <stdexcept>

#include <pugixml.hpp>

namespace sorvo::score {
namespace {

// The time every entry carries: the earliest a zip archive can say
// (1980-01-01 00:00, in local time as the format keeps it).
std::time_t entry_time() {
  std::tm earliest{};
  earliest.tm_year = 80;
  earliest.tm_mday = 1;
  earliest.tm_isdst = -1;
  return std::mktime(&earliest);
}

std::string container_xml(const std::string& score_name) {
  pugi::xml_document document;
  pugi::xml_node declaration = document.append_child(pugi::node_declaration);
  declaration.append_attribute("version") = "1.0";
  declaration.append_attribute("encoding") = "UTF-8";
  pugi::xml_node rootfile = document.append_child("container").append_child("rootfiles").append_child("rootfile");
  rootfile.append_attribute("full-path") = score_name.c_str();
  rootfile.append_attribute("media-type") = "application/vnd.recordare.musicxml+xml";
  std::ostringstream text;
  document.save(text, "  ", pugi::format_default, pugi::encoding_utf8);
  return text.str();
}

[[noreturn]] void fail(const char* reason) { throw std::runtime_error(std::string("cannot make the archive: ") + reason); }

// Adds an entry whose bytes stay alive until the archive is closed.
void add_entry(zip_t* archive, const char* name, std::string_view bytes, bool compressed) {
  zip_source_t* source = zip_source_buffer(archive, bytes.data(), bytes.size(), 0);
  if (source == nullptr) fail(zip_strerror(archive));
  const zip_int64_t index = zip_file_add(archive, name, source, ZIP_FL_ENC_UTF_8);
  if (index < 0) {
    zip_source_free(source);
    fail(zip_strerror(archive));
  }
  const auto entry = static_cast<zip_uint64_t>(index);
  if (zip_set_file_compression(archive, entry, compressed ? ZIP_CM_DEFLATE : ZIP_CM_STORE, 0) != 0 ||
      zip_file_set_mtime(archive, entry, entry_time(), 0) != 0) {
    fail(zip_strerror(archive));
  }
}

struct SourceFree {
  void operator()(zip_source_t* source) const { zip_source_free(source); }
};

std::string bytes_of(zip_source_t* source) {
  if (zip_source_open(source) != 0) fail("cannot read it back");
  std::string bytes;
  char buffer[65536];
  for (zip_int64_t got; (got = zip_source_read(source, buffer, sizeof buffer)) > 0;) {
    bytes.append(buffer, static_cast<std::size_t>(got));
  }
  zip_source_close(source);
  return bytes;
}

}  // namespace

std::string compressed_score(std::string_view document, const std::string& score_name) {
  zip_error_t error;
  zip_error_init(&error);
  std::unique_ptr<zip_source_t, SourceFree> buffer(zip_source_buffer_create(nullptr, 0, 0, &error));
  if (!buffer) fail(zip_error_strerror(&error));
  zip_t* archive = zip_open_from_source(buffer.get(), ZIP_TRUNCATE, &error);
  if (archive == nullptr) {
    const std::string reason = zip_error_strerror(&error);
    zip_error_fini(&error);
    fail(reason.c_str());
  }
  zip_error_fini(&error);
  // The archive frees the buffer when it is closed, unless kept for reading.
  zip_source_keep(buffer.get());
  const std::string container = container_xml(score_name);
  try {
    // The type comes first and uncompressed, so that it can be read at a
    // fixed place in the file.
    add_entry(archive, "mimetype", "application/vnd.recordare.musicxml", false);
    add_entry(archive, "META-INF/container.xml", container, true);
    add_entry(archive, score_name.c_str(), document, true);
  } catch (...) {
    zip_discard(archive);
    throw;
  }
  if (zip_close(archive) != 0) {
    const std::string reason = zip_strerror(archive);
    zip_discard(archive);
    fail(reason.c_str());
  }
  return bytes_of(buffer.get());
}

}  // namespace sorvo::score
