// Placeholder until this part is written.
#include "filemgr/commands.h"

namespace tolv {
void ShowFunctionBox(ProgramState&, int&, int&, bool) {}
}  // namespace tolv
