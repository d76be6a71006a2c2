// Placeholder until this part is written.
#include "search/search_files.h"

namespace tolv {
SearchPattern PrepareSearchPattern(std::string_view) { return {}; }
void SearchFiles(ProgramState&, const std::string&, int, const std::string&, int, int, int&, int&) {}
std::string ReadDirLine(ProgramState&, ProgramFile&, int& k, std::string&) { k = 0; return {}; }
}  // namespace tolv
