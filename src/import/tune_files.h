// Tunes written one file each into an output folder, and the report line
// said of each: the file and its bars, or why the tune was skipped. The
// importer's charts and the exported scores are written alike.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "import/titles.h"
#include "report/output_folder.h"

namespace sorvo::import {

// The name a tune's file was written under, the names it passed over
// because they hold something else, and whether the name held nothing.
struct TuneFile {
  std::string name;
  std::vector<std::string> kept;
  bool added = false;
};

// Puts the draft of content in place under a new name made from the title:
// with force, replacing what the name holds; else a name that holds
// something else is left alone and the tune takes the next free one. The
// folder is synced later, by its sync(). Throws std::system_error as the
// folder does.
TuneFile place_tune_file(const report::OutputFolder& folder, report::OutputFolder::Draft& draft, FileNames& names,
                         std::string_view title, const std::string& content, bool force);

// The tune's notes followed, when names were kept, by one saying which.
std::vector<std::string> with_kept_names(std::vector<std::string> notes, const TuneFile& file);

// "charts/bolivia.vrel: 48 bars; notes", escaped, with its newline.
std::string written_line(const report::OutputFolder& folder, const std::string& name, std::size_t bars,
                         const std::vector<std::string>& notes);

// "skipped \"Title\" (input): reason; notes", escaped, with its newline; the
// reason is escaped already.
std::string skipped_line(std::string_view title, std::string_view input, std::string_view escaped_reason,
                         const std::vector<std::string>& notes);

}  // namespace sorvo::import
