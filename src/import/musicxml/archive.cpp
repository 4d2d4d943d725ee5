/*
 * Finds and unpacks the score of a compressed MusicXML archive held in memory. score_in_archive
 * opens the bytes with libzip, read-only and with consistency checks, and bounds the entry count.
 * It takes the score's name from META-INF/container.xml or, when that entry is missing, from the
 * first .xml or .musicxml entry outside META-INF. It then unpacks that entry under
 * max_entry_bytes. Each libzip failure becomes a ScoreError, and the archive handle is discarded
 * when it leaves scope, so nothing is written back.
 */
#include "import/musicxml/archive.h"

#include <zip.h>

#include <memory>
#include <optional>
#include <pugixml.hpp>

#include "import/musicxml/error.h"

namespace sorvo::import::musicxml {

namespace {

struct ArchiveCloser {
  // zip_discard closes the archive without writing changes, which fits an archive opened
  // read-only.
  void operator()(zip_t* archive) const { zip_discard(archive); }
};
struct EntryCloser {
  void operator()(zip_file_t* entry) const { zip_fclose(entry); }
};
using Archive = std::unique_ptr<zip_t, ArchiveCloser>;
using Entry = std::unique_ptr<zip_file_t, EntryCloser>;

Archive open_archive(std::string_view bytes) {
  zip_error_t error;
  zip_error_init(&error);
  // With freep 0, libzip does not free the buffer, so the caller's bytes must outlive the archive.
  zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
  zip_t* archive = source ? zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error) : nullptr;
  if (!archive) {
    // The reason is copied before zip_error_fini releases the error.
    std::string reason = zip_error_strerror(&error);
    // A source that failed to open is still the caller's to free; once the archive opens, the
    // archive owns it.
    if (source) zip_source_free(source);
    zip_error_fini(&error);
    throw ScoreError("not a readable zip archive (" + reason + ")");
  }
  zip_error_fini(&error);
  return Archive(archive);
}

// An entry's bytes, read up to the bound whatever size its header claims.
std::string entry_bytes(zip_t* archive, zip_uint64_t index, const std::string& name) {
  // The bound is shown in whole MiB, rounded down by the shift.
  const std::string too_large = "archive entry " + name + " unpacks to more than " +
                                std::to_string(max_entry_bytes >> 20) + " MiB";
  zip_stat_t stat;
  // The size the header claims rejects a large entry before unpacking. A failed stat or a missing
  // size falls through to the read loop, which counts the bytes actually produced.
  if (zip_stat_index(archive, index, 0, &stat) == 0 && (stat.valid & ZIP_STAT_SIZE) && stat.size > max_entry_bytes) {
    throw ScoreError(too_large);
  }
  Entry entry(zip_fopen_index(archive, index, 0));
  if (!entry) throw ScoreError("cannot unpack archive entry " + name + " (" + zip_strerror(archive) + ")");
  std::string bytes;
  char buffer[64 * 1024];
  for (;;) {
    zip_int64_t got = zip_fread(entry.get(), buffer, sizeof buffer);
    if (got < 0) throw ScoreError("cannot unpack archive entry " + name + " (" + zip_file_strerror(entry.get()) + ")");
    if (got == 0) return bytes;
    // The check comes before the append, so bytes never exceed the bound.
    if (bytes.size() + static_cast<std::size_t>(got) > max_entry_bytes) throw ScoreError(too_large);
    bytes.append(buffer, static_cast<std::size_t>(got));
  }
}

std::optional<zip_uint64_t> located(zip_t* archive, const std::string& name) {
  zip_int64_t index = zip_name_locate(archive, name.c_str(), 0);
  if (index < 0) return std::nullopt;
  return static_cast<zip_uint64_t>(index);
}

// The first rootfile the container names that is not of another media type
// (an archive may also hold a PDF of the score).
std::optional<std::string> container_score(zip_t* archive) {
  std::optional<zip_uint64_t> container = located(archive, "META-INF/container.xml");
  if (!container) return std::nullopt;
  std::string bytes = entry_bytes(archive, *container, "META-INF/container.xml");
  pugi::xml_document document;
  if (!document.load_buffer(bytes.data(), bytes.size())) throw ScoreError("META-INF/container.xml is not XML");
  for (pugi::xml_node rootfile : document.child("container").child("rootfiles").children("rootfile")) {
    std::string_view type = rootfile.attribute("media-type").value();
    // A rootfile without a media type counts as the score. A type containing "musicxml" or ending
    // in "/xml" is accepted; "application/pdf" is passed over.
    if (type.empty() || type.find("musicxml") != std::string_view::npos || type.ends_with("/xml")) {
      return rootfile.attribute("full-path").value();
    }
  }
  // A container that names no acceptable rootfile throws rather than falling back to scanning the
  // entries.
  throw ScoreError("META-INF/container.xml names no MusicXML score");
}

std::optional<std::string> first_score_entry(zip_t* archive, zip_int64_t entries) {
  for (zip_int64_t i = 0; i < entries; ++i) {
    const char* name = zip_get_name(archive, static_cast<zip_uint64_t>(i), 0);
    std::string_view text = name ? name : "";
    // An entry whose name cannot be read is treated as empty and skipped.
    if (!text.starts_with("META-INF/") && (text.ends_with(".xml") || text.ends_with(".musicxml"))) return name;
  }
  return std::nullopt;
}

}  // namespace

// Only the first four bytes are compared; the bytes may still fail to open in score_in_archive.
bool is_archive(std::string_view bytes) { return bytes.starts_with("PK\x03\x04"); }

std::string score_in_archive(std::string_view bytes) {
  Archive archive = open_archive(bytes);
  zip_int64_t entries = zip_get_num_entries(archive.get(), 0);
  // A negative count is libzip's error result; it is reported with the same message as too many
  // entries.
  if (entries < 0 || static_cast<std::size_t>(entries) > max_archive_entries) {
    throw ScoreError("the archive holds more than " + std::to_string(max_archive_entries) + " entries");
  }
  std::optional<std::string> name = container_score(archive.get());
  if (!name) name = first_score_entry(archive.get(), entries);
  if (!name) throw ScoreError("the archive holds no MusicXML score");
  std::optional<zip_uint64_t> index = located(archive.get(), *name);
  // A name taken from the container may point to no entry.
  if (!index) throw ScoreError("the archive lacks its score " + *name);
  return entry_bytes(archive.get(), *index, *name);
}

}  // namespace sorvo::import::musicxml
