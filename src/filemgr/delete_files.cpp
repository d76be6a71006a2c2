// Placeholder until this part is written.
#include "filemgr/commands.h"

namespace tolv {
Next DeleteMarked(ProgramState&, FileManagerState&) { return Next::Continue; }
}  // namespace tolv
