// Placeholder until this part is written.
#include "model/directory_log.h"

namespace tolv {
void LogFileName(std::string&, std::string_view) {}
std::string ColourLine(const ColourScheme&) { return {}; }
void ReadColourLine(std::string_view, ColourScheme&) {}
void SaveColours(ProgramState&) {}
bool LogCreationStep(ProgramState&, LogLoad&) { return true; }
void LogMergeStep(ProgramState&, LogLoad&, int, int) {}
}  // namespace tolv
