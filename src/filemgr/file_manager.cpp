// Placeholder until this part is written.
#include "filemgr/file_manager.h"

namespace tolv {
void FileManager(ProgramState&) {}
}  // namespace tolv
