// Placeholder until this part is written.
#include "filemgr/commands.h"

namespace tolv {
Next CopyOrMove(ProgramState&, FileManagerState&, bool) { return Next::Continue; }
}  // namespace tolv
