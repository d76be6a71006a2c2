#pragma once
// Keys that terminals and desktops tend to swallow (F10, F11, Alt-F4) get
// alternates that always arrive: Alt-1 ... Alt-9, Alt-0, Alt-minus and
// Alt-equals give F1 ... F12, Alt-D gives Alt-F4, Alt-X gives Ctrl-F4, Alt-R
// gives Shift-F4 (rename) and Alt-L gives Shift-F5 (find a description).
// Every front end passes its keys through here.
#include "console/keys.h"

namespace tolv {

// The scan code an extended key is delivered as.
int AlternateScanCode(int scanCode);
// The key as delivered: extended keys through AlternateScanCode, others as
// they are.
KeyText WithAlternates(KeyText key);

}  // namespace tolv
