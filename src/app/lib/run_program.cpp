// Placeholder until this part is written.
#include "app/lib/run_program.h"

namespace tolv {
int RunProgram(Console&, DosServices&, platform::Interpreter&, platform::Printer&) { return 0; }
}  // namespace tolv
