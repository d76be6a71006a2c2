// Placeholder until this part is written.
#include "filemgr/commands.h"

namespace tolv {
Next SearchCommand(ProgramState&, FileManagerState&) { return Next::Continue; }
}  // namespace tolv
