#include "util/locale.h"

#include <langinfo.h>
#include <locale.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <string>

namespace tolv {
namespace {

bool NamesUtf8(std::string name) {
  std::transform(name.begin(), name.end(), name.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return name.find("utf-8") != std::string::npos || name.find("utf8") != std::string::npos;
}

}  // namespace

bool LocaleIsUtf8() {
  // The environment's locale, read without changing the process's own.
  if (locale_t locale = newlocale(LC_CTYPE_MASK, "", locale_t{})) {
    const char* codeset = nl_langinfo_l(CODESET, locale);
    const bool utf8 = codeset != nullptr && NamesUtf8(codeset);
    freelocale(locale);
    return utf8;
  }
  // A locale that is not installed here: its name still says what the
  // user's programs expect.
  for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    const char* value = std::getenv(variable);
    if (value != nullptr && *value != '\0') return NamesUtf8(value);
  }
  return false;
}

}  // namespace tolv
