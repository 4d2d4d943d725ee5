/*
 * Tests compressed_score, which packs a MusicXML document into a zip archive, by opening the
 * returned bytes with libzip and checking the three entries in order, then by importing the
 * archive back as a chart. entries reads each entry whole into memory together with whether it was
 * stored without compression. document builds the score from a fixed blues chart by reading,
 * analysing and rendering it as a lead sheet, and is called again to compare. The container entry
 * is also validated against the MusicXML schema with xmllint when both are installed; otherwise
 * that part is skipped.
 */
#include "score/compressed_score.h"

#include <gtest/gtest.h>
#include <zip.h>

#include <filesystem>
#include <string>
#include <variant>

#include "analysis/analyser.h"
#include "chart/chart_reader.h"
#include "import/importer.h"
#include "score/lead_sheet.h"
#include "support/command.h"

namespace sorvo::score {
namespace {

// The archive's entries in order, each with its compression and bytes.
struct Entry {
  std::string name;
  bool stored;
  std::string bytes;
};

std::vector<Entry> entries(const std::string& archive_bytes) {
  zip_error_t error;
  zip_error_init(&error);
  // A freep of 0 tells libzip not to free the buffer, which archive_bytes owns and keeps alive
  // until zip_discard.
  zip_source_t* source = zip_source_buffer_create(archive_bytes.data(), archive_bytes.size(), 0, &error);
  zip_t* archive = zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error);
  zip_error_fini(&error);
  // A failed open is recorded and an empty list returned, so the size assertion in the test fails
  // instead of a null archive being used.
  EXPECT_NE(archive, nullptr);
  std::vector<Entry> found;
  if (archive == nullptr) return found;
  for (zip_int64_t i = 0; i < zip_get_num_entries(archive, 0); ++i) {
    zip_stat_t stat;
    zip_stat_index(archive, static_cast<zip_uint64_t>(i), 0, &stat);
    // stat.size is the uncompressed size, so the string holds the whole entry.
    std::string bytes(stat.size, '\0');
    zip_file_t* file = zip_fopen_index(archive, static_cast<zip_uint64_t>(i), 0);
    zip_fread(file, bytes.data(), bytes.size());
    zip_fclose(file);
    found.push_back({stat.name, stat.comp_method == ZIP_CM_STORE, bytes});
  }
  zip_discard(archive);
  return found;
}

const std::string chart = "Name: Blues\nKey: F\n|F7 | Bb7 | F7 | Cm7 F7 |\n";

std::string document() {
  return lead_sheet({"Blues", std::nullopt, std::nullopt}, analysis::Analyser{}.analyse(chart_reader::read_chart(chart)));
}

TEST(CompressedScore, TheTypeTheContainerAndTheScore) {
  const std::vector<Entry> found = entries(compressed_score(document(), "score.musicxml"));
  ASSERT_EQ(found.size(), 3u);
  EXPECT_EQ(found[0].name, "mimetype");
  // The mimetype entry comes first and is stored, not compressed, so the archive's type can be
  // read without unpacking it.
  EXPECT_TRUE(found[0].stored);
  EXPECT_EQ(found[0].bytes, "application/vnd.recordare.musicxml");
  EXPECT_EQ(found[1].name, "META-INF/container.xml");
  EXPECT_NE(found[1].bytes.find("<rootfile full-path=\"score.musicxml\""), std::string::npos);
  EXPECT_EQ(found[2].name, "score.musicxml");
  EXPECT_EQ(found[2].bytes, document());

  const std::string schema = SORVO_MUSICXML_SCHEMA;
  if (!std::filesystem::exists(schema + "/container.xsd") || !std::filesystem::exists("/usr/bin/xmllint")) {
    GTEST_SKIP() << "needs xmllint and the MusicXML schema in " << schema;
  }
  const testing::TempDir dir;
  const std::string container = dir.write("container.xml", found[1].bytes);
  const testing::CommandResult result =
      testing::run_command("/usr/bin/xmllint", {"--noout", "--nonet", "--schema", schema + "/container.xsd", container});
  EXPECT_EQ(result.status, 0) << result.err;
}

TEST(CompressedScore, ReadsBackAsTheSameChart) {
  const std::variant<ImportedTune, std::string> tune =
      import::import_score("blues.mxl", compressed_score(document(), "score.musicxml"));
  ASSERT_TRUE(std::holds_alternative<ImportedTune>(tune));
  // The imported text adds a meter line and closes up the bar spacing, so it is compared as full
  // text rather than with the input chart.
  EXPECT_EQ(std::get<ImportedTune>(tune).chart_text,
            "Name: Blues\nMeter: 4/4\nKey: F\n\n|F7 |Bb7 |F7 |Cm7 F7 |\n");
}

}  // namespace
}  // namespace sorvo::score
