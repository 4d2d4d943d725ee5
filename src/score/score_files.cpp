/*
 * Reads every tune of an input, analyses its chart, and turns it into a lead sheet, compressed
 * with an inner name of "score.musicxml" when the form asks for it. Each finished score goes into
 * the current batch with a callback that places the file, reports it and counts it once the batch
 * ends. Failures of reading, analysis or writing print a "skipped" line or a complaint and set the
 * status to 1. A stop signal is checked before each tune, and finish() ends the last batch, syncs
 * the folder and reports the stop.
 */
#include "score/score_files.h"

#include <exception>
#include <system_error>
#include <utility>

#include "import/tune_files.h"
#include "import/tune_sources.h"
#include "report/error_text.h"
#include "report/input.h"
#include "report/terminal_text.h"
#include "score/compressed_score.h"
#include "score/lead_sheet.h"

namespace sorvo::score {

ScoreFiles::ScoreFiles(const std::filesystem::path& folder, ScoreForm form, bool force, report::Output& report,
                       const report::StopSignals& signals)
    : folder_(folder), form_(form), force_(force), report_(report),
      names_(form == ScoreForm::plain ? ".musicxml" : ".mxl"), signals_(signals) {}

// Without a signal, the status is 0 or the 1 that a failure set; with one, the last line reads,
// for instance, "stopped by" the signal's name, then "; 1 tune written".
int ScoreFiles::finish() {
  batch_.end();
  folder_.sync();
  if (!stop_signal_) return status_;
  report_.write(report::escaped("stopped by " + report::signal_name(*stop_signal_) + "; " + std::to_string(written_) +
                                (written_ == 1 ? " tune" : " tunes") + " written") +
                "\n");
  return report::stopped_status(*stop_signal_);
}

int ScoreFiles::write_input(const std::string& input, std::string_view command) {
  const std::string shown = report::input_name(input);
  // Standard input may keep the run waiting: the scores written so far are
  // put in place and reported first.
  if (input == "-") batch_.end();
  for (const import::TuneSource& source : import::tune_sources(input)) {
    // The first signal seen is kept, so later tunes of this input and every later input stop too.
    if (!stop_signal_) stop_signal_ = signals_.received();
    if (stop_signal_) break;
    if (!source.chart && !source.skipped) {
      // Ending the batch first puts earlier tunes' lines ahead of this complaint, so the report
      // keeps input order.
      batch_.end();
      report::complain(command, source.failure);
      status_ = 1;
      continue;
    }
    if (source.skipped) {
      batch_.end();
      report_.write(import::skipped_line(source.title, shown, report::escaped(*source.skipped), source.notes));
      status_ = 1;
      continue;
    }
    std::string content;
    try {
      const AnalysedChart chart = analyser_.analyse(*source.chart);
      content = lead_sheet(Heading{source.title, source.composer, source.tempo}, chart);
      if (form_ == ScoreForm::compressed) content = compressed_score(content, "score.musicxml");
    } catch (const std::exception& error) {
      batch_.end();
      report_.write(import::skipped_line(source.title, shown, report::format_escaped(error), source.notes));
      status_ = 1;
      continue;
    }
    // The score is written now and put in place, named and reported at the
    // end of its batch, so that the report keeps the tunes' order.
    batch_.add(content, [this, title = source.title, bars = source.chart->bars.size(), notes = source.notes, shown,
                         content](report::OutputFolder::Draft& draft) {
      try {
        const import::TuneFile file = import::place_tune_file(folder_, draft, names_, title, content, force_);
        report_.write(import::written_line(folder_, file.name, bars, import::with_kept_names(notes, file)));
        ++written_;
      } catch (const std::system_error& error) {
        report_.write(
            import::skipped_line(title, shown, report::escaped(std::string("cannot write ") + error.what()), notes));
        status_ = 1;
      }
      return true;
    });
  }
  return status_;
}

}  // namespace sorvo::score
