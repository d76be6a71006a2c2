#pragma once
// The viewer's screen: the set-up (title row, frame, status row), the text
// window and the status row written before every key wait.
#include <string>

#include "console/console.h"
#include "program/program_state.h"
#include "viewer/viewer.h"

namespace tolv {

// Clears the screen and draws the title row, the frame and the empty
// status row; takes the colours of the call from the ColourScheme.
void SetUpScreen(ProgramState& state, Viewer& viewer);
// Writes the lines from firstLine into rows 3 to 23 and blanks the rest.
void RedrawWindow(Console& console, Viewer& viewer);
// Writes one line (lineNumber from 1, past the end: blanks) into a row.
// The title row of a file longer than the viewer reads: how much of it is
// shown.
void ShowCutNotice(Console& console, const Viewer& viewer);
void ShowLine(Console& console, const Viewer& viewer, int row, int lineNumber);
// The status row of the mode (row 25), written over what is there.
void ShowStatusRow(Console& console, const Viewer& viewer);
// Row 25 all blanks in red on light grey.
void ClearStatusRow(Console& console);
// The cursor hidden at (1, 1), underline shape.
void HideViewerCursor(Console& console);

// The percentage of the view mode's status row: the smaller of the current
// line and the line count over the line count, rounded half to even; 100
// for a file without lines.
int ViewPercentage(int currentLine, int lineCount);
// A number as the status rows write it: sign position, digits, one blank.
std::string NumberText(long long number);

}  // namespace tolv
