// Lead sheets written into a folder, one score file per tune of the inputs,
// with one report line per tune as the importer writes its charts.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "analysis/analyser.h"
#include "import/titles.h"
#include "report/output.h"
#include "report/output_folder.h"
#include "report/stop_signals.h"

namespace sorvo::score {

// Plain MusicXML (.musicxml) or its compressed form (.mxl).
enum class ScoreForm { plain, compressed };

class ScoreFiles {
 public:
  // Opens the folder, which must exist; throws std::system_error when it
  // cannot be.
  ScoreFiles(const std::filesystem::path& folder, ScoreForm form, bool force, report::Output& report,
             const report::StopSignals& signals);

  // Writes a score for every tune of the input: a chart file, or anything
  // the importer reads. An input that gives no tune is complained of on
  // standard error under the command's name; a tune that cannot be analysed
  // or written gets a "skipped" line. Scores are put in place in batches
  // (see OutputFolder::Batch), the last one by finish(). The exit status the
  // run calls for so far: 0, or 1 when anything failed.
  int write_input(const std::string& input, std::string_view command);

  // Puts the last batch in place and makes the files written last, and when
  // a stop signal came between two tunes, says so as the report's last
  // line. The exit status of the run: 128 and the signal's number after
  // one, else 1 when anything failed, else 0.
  int finish();

  // Whether a stop signal came: no more tunes are written.
  bool stopped() const { return stop_signal_.has_value(); }

 private:
  report::OutputFolder folder_;
  ScoreForm form_;
  bool force_;
  report::Output& report_;
  import::FileNames names_;
  const report::StopSignals& signals_;
  analysis::Analyser analyser_;
  report::OutputFolder::Batch batch_{folder_};
  std::size_t written_ = 0;
  int status_ = 0;
  std::optional<int> stop_signal_;
};

}  // namespace sorvo::score
