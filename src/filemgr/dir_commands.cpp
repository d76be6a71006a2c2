// Placeholder until this part is written.
#include "filemgr/commands.h"

namespace tolv {
Next EnterEntry(ProgramState&, FileManagerState&) { return Next::Continue; }
Next ChangeOrMakeDir(ProgramState&, FileManagerState&) { return Next::Continue; }
Next RemoveDirectory(ProgramState&, FileManagerState&) { return Next::Continue; }
}  // namespace tolv
