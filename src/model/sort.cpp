// Placeholder until this part is written.
#include "model/sort.h"

namespace tolv {
void SortEntries(EntryList&, int, int, int) {}
void SortByName(std::vector<std::string>&, int, int, int) {}
void SortByKey(std::vector<std::string>&, std::vector<std::int32_t>&, int, int) {}
std::string NameKey(const std::string&) { return {}; }
std::string ExtensionKey(const std::string&) { return {}; }
std::int32_t DateKey(const std::string&) { return 0; }
}  // namespace tolv
