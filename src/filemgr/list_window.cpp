// Placeholder until this part is written.
#include "filemgr/list_window.h"

namespace tolv {
void ListWindow(ProgramState&, EntryList&, int&, int, int, KeyText&, int&) {}
}  // namespace tolv
