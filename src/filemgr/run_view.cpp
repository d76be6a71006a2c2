// Placeholder until this part is written.
#include "filemgr/commands.h"

namespace tolv {
Next RunOrView(ProgramState&, FileManagerState&) { return Next::Continue; }
Next EditLog(ProgramState&, FileManagerState&) { return Next::Continue; }
}  // namespace tolv
