#include "viewer/viewer_print.h"

#include <string>
#include <string_view>

#include "console/line_editor.h"
#include "console/screen_model.h"
#include "program/file_statements.h"
#include "viewer/viewer_screen.h"

namespace tolv {

namespace {

// One print job. The first failed write goes to the error trap; the job
// then sends nothing more, since every further byte would fail and wait for
// its own key.
class PrintJob {
 public:
  explicit PrintJob(ProgramState& state)
      : state_(state), utf8_(state.platform.printer.Charset() == platform::PrinterCharset::Utf8) {}

  // Sends code page 437 text, as UTF-8 where the printer wants it.
  bool Send(std::string_view text) {
    if (failed_) return false;
    failed_ = !state_.Trap(utf8_ ? PrintBytes(state_, Utf8FromCp437(text)) : PrintBytes(state_, text));
    return !failed_;
  }
  // Hands the job to the printer (closes the spool pipe or the file).
  void Finish() {
    if (failed_) return;
    failed_ = !state_.Trap(FinishPrinting(state_));
  }

 private:
  ProgramState& state_;
  bool utf8_;
  bool failed_ = false;
};

bool EscapeWaiting(Console& console) {
  if (console.KeyWaiting() == 0) return false;
  return console.PollKey() == Key::Esc();  // any other key is dropped
}

}  // namespace

void PrintTextLines(ProgramState& state, Viewer& viewer) {
  Console& console = state.console;
  viewer.searchOffset = 0;
  ClearStatusRow(console);
  std::string answer;
  const LineEnd end =
      EditLine(console,
               {.attr = state.colours.statusColour,
                .row = console.Rows(),
                .column = 2,
                .prompt = std::string("PRESS ANY KEY TO PRINT THE ") + (viewer.EditMode() ? "LOG " : "FILE "),
                .maximumLength = 0},
               answer);
  if (end == LineEnd::Escaped) return;

  ClearStatusRow(console);
  console.PrintAt("PRINTING ...", console.Rows(), 2, kViewerBarColour);

  PrintJob job(state);
  if (viewer.EditMode()) job.Send("  DIRECTORY: " + viewer.dirText + "\r\n");
  const std::string_view margin = viewer.EditMode() ? "  " : "";
  // A line longer than the printer's 80 columns is sent whole; the printer
  // continues it on the next printed line.
  for (int n = 1; n <= viewer.LineCount(); ++n) {
    const std::string line = viewer.Text(n);
    std::string printed;
    printed.reserve(margin.size() + line.size() + 2);
    printed.append(margin).append(line).append("\r\n");
    if (!job.Send(printed)) break;
    if (EscapeWaiting(console)) break;
  }
  ClearStatusRow(console);
  job.Send("\f");
  job.Send("\x1b<");
  job.Finish();
}

}  // namespace tolv
