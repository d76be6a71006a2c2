#include "model/directory_log.h"
#include "model/log_host_field.h"
#include "program/file_statements.h"
#include "viewer/edit_keys.h"

namespace tolv {

void SaveLog(ProgramState& state, Viewer& viewer) {
  ProgramFile file =
      OpenFile(state, viewer.openName.empty() ? viewer.fileName : viewer.openName, FileMode::Output);
  if (!file.IsOpen()) return;
  WriteText(state, file, ColourLine(state.colours));
  // A log line's host-name field is written back as it was read: edit
  // mode never shows or changes it.
  std::string withField;
  for (int n = 1; n <= viewer.LineCount(); ++n) {
    const std::string field = viewer.lines.HostField(n);
    if (field.empty()) {
      WriteText(state, file, viewer.Text(n));
      continue;
    }
    withField = viewer.Text(n);
    AppendEscapedLogHostField(withField, field);
    WriteText(state, file, withField);
  }
  // The new log replaces the old one only when every write succeeded.
  CloseFile(state, file);
}

}  // namespace tolv
