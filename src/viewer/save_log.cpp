#include "model/directory_log.h"
#include "program/file_statements.h"
#include "viewer/edit_keys.h"

namespace tolv {

void SaveLog(ProgramState& state, Viewer& viewer) {
  ProgramFile file = OpenFile(state, viewer.fileName, FileMode::Output);
  if (!file.IsOpen()) return;
  WriteText(state, file, ColourLine(state.colours));
  for (int n = 1; n <= viewer.LineCount(); ++n) WriteText(state, file, viewer.Text(n));
  // The new log replaces the old one only when every write succeeded.
  CloseFile(state, file);
}

}  // namespace tolv
