// Placeholder until this part is written.
#include "filemgr/commands.h"

namespace tolv {
Next StepColours(ProgramState&, FileManagerState&, bool) { return Next::Continue; }
}  // namespace tolv
