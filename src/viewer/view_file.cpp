// Placeholder until this part is written.
#include "viewer/view_file.h"

namespace tolv {
void ViewFile(ProgramState&, std::string&, std::string&, int) {}
void MaskControls(std::string&) {}
}  // namespace tolv
