/*
 * Places a tune's draft in the output folder under a name FileNames makes from the title, asking
 * for another name while the folder says the name is taken. It also builds the report lines:
 * written_line for a placed file, and skipped_line for a tune not written. with_kept_names adds a
 * note listing the names passed over.
 */
#include "import/tune_files.h"

#include "import/report_text.h"
#include "report/terminal_text.h"

namespace sorvo::import {
namespace {

// Notes begin with "; " so they follow the bar count or reason directly; no notes add nothing.
std::string joined_notes(const std::vector<std::string>& notes) {
  return notes.empty() ? "" : "; " + capped_list(notes, "; ");
}

}  // namespace

std::vector<std::string> with_kept_names(std::vector<std::string> notes, const TuneFile& file) {
  if (!file.kept.empty()) {
    notes.push_back(capped_list(file.kept, ", ") +
                    (file.kept.size() == 1 ? " holds another file, kept" : " hold other files, kept"));
  }
  return notes;
}

TuneFile place_tune_file(const report::OutputFolder& folder, report::OutputFolder::Draft& draft, FileNames& names,
                         std::string_view title, const std::string& content, bool force) {
  TuneFile file{names.unique(title), {}};
  // With force the draft replaces whatever the name holds, so there is no retry, kept stays empty
  // and added stays false.
  if (force) {
    draft.replace(file.name);
    return file;
  }
  using NewFile = report::OutputFolder::NewFile;
  NewFile placed = folder.place_new(draft, file.name, content);
  // Each taken name goes into kept before a fresh one is asked for; FileNames hands each name out
  // once, so every try uses a new name.
  for (; placed == NewFile::name_taken; placed = folder.place_new(draft, file.name, content)) {
    file.kept.push_back(file.name);
    file.name = names.unique(title);
  }
  // added is true only when place_new reports written.
  file.added = placed == NewFile::written;
  return file;
}

std::string written_line(const report::OutputFolder& folder, const std::string& name, std::size_t bars,
                         const std::vector<std::string>& notes) {
  return report::escaped(folder.path_of(name).string() + ": " + std::to_string(bars) +
                         (bars == 1 ? " bar" : " bars") + joined_notes(notes)) +
         "\n";
}

std::string skipped_line(std::string_view title, std::string_view input, std::string_view escaped_reason,
                         const std::vector<std::string>& notes) {
  // The reason is appended as given because the caller has escaped it; the title, input and notes
  // are escaped here.
  return report::escaped("skipped \"" + std::string(title) + "\" (" + std::string(input) + "): ") +
         std::string(escaped_reason) + report::escaped(joined_notes(notes)) + "\n";
}

}  // namespace sorvo::import
