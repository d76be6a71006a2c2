#pragma once
// Opening a text file (or a directory log without its colour line) in the
// viewer: the file is indexed into the viewer's line store.
#include "program/program_state.h"
#include "viewer/viewer.h"

namespace tolv {

enum class LoadResult {
  Loaded,
  Failed,   // a file statement failed; the error trap reported it
  Refused,  // no memory for the index of its lines
};

// Opens viewer.fileName and indexes its lines into viewer.lines. Edit mode
// drops the first line (the log's colour line). View mode shows a UTF-8
// text file decoded; the log is the program's own code page 437 file and is
// never decoded. Lines are shown with their control codes masked
// (MaskControls). A file longer than the viewer reads is cut (viewer.cut).
LoadResult LoadTextLines(ProgramState& state, Viewer& viewer);

}  // namespace tolv
