#pragma once
// The main loop: creates the program-wide state afresh at every restart and
// runs the file manager until the user quits or an error ends the program.
#include "console/console.h"
#include "fs/dos_services.h"
#include "platform/interpreter/interpreter.h"
#include "platform/lpt/printer.h"
#include "util/activity.h"

namespace tolv {

// Runs the program on the platform (`activity` is the output count that the
// console's back end watches); returns the exit code (0).
int RunProgram(Console& console, DosServices& dos, platform::Interpreter& interpreter,
               platform::Printer& printer, OutputActivity& activity);

// Whether an error that ended the file manager restarts the program (device
// and file errors, 24 and above, except 53 and 62) instead of ending it.
bool RestartsAfter(int errorCode);

}  // namespace tolv
