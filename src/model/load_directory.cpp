// Placeholder until this part is written.
#include "model/load_directory.h"

namespace tolv {
void LoadDirectory(ProgramState&, int, std::string&, int& d, int& f) { d = 0; f = 0; }
int CheckDrive(ProgramState&, std::string_view, int) { return -1; }
void StripWildcard(std::string&) {}
}  // namespace tolv
