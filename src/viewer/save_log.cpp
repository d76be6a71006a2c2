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
  std::string withField;
  for (std::size_t i = 0; i < viewer.textLines.size(); ++i) {
    const std::string& line = viewer.textLines[i];
    if (i >= viewer.logHostFields.size() || viewer.logHostFields[i].empty()) {
      WriteText(state, file, line);
      continue;
    }
    withField = line;
    AppendEscapedLogHostField(withField, viewer.logHostFields[i]);
    WriteText(state, file, withField);
  }
  // The new log replaces the old one only when every write succeeded.
  CloseFile(state, file);
}

}  // namespace tolv
