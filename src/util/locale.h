#pragma once
// Whether the user's locale (LC_ALL, LC_CTYPE, LANG) uses UTF-8, read
// without changing the process's own locale.

namespace tolv {

bool LocaleIsUtf8();

}  // namespace tolv
