// Placeholder until this part is written.
#include "filemgr/commands.h"

namespace tolv {
void ShowHeader(ProgramState&, FileManagerState&) {}
Next Refuse(ProgramState&, FileManagerState&) { return Next::Reload; }
}  // namespace tolv
