#include "platform/lpt/printer.h"

#include <langinfo.h>
#include <locale.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "platform/lpt/printer_devices.h"

namespace tolv::platform {
namespace {

bool OnPath(std::string_view program) {
  const char* path = std::getenv("PATH");
  if (!path) return false;
  std::string_view dirs = path;
  while (true) {
    std::size_t colon = dirs.find(':');
    std::string_view dir = dirs.substr(0, colon);
    HostPath candidate = HostPath(std::string(dir.empty() ? "." : dir)) / std::string(program);
    struct stat st {};
    if (stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(candidate.c_str(), X_OK) == 0)
      return true;
    if (colon == std::string_view::npos) return false;
    dirs.remove_prefix(colon + 1);
  }
}

HostPath HomeDirectory() {
  if (const char* home = std::getenv("HOME"); home && *home) return home;
  if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) return pw->pw_dir;
  return "/";
}

bool NamesUtf8(std::string name) {
  std::transform(name.begin(), name.end(), name.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return name.find("utf-8") != std::string::npos || name.find("utf8") != std::string::npos;
}

}  // namespace

PrinterCharset LocaleCharset() {
  // The environment's locale, read without changing the process's own.
  if (locale_t locale = newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(0))) {
    const char* codeset = nl_langinfo_l(CODESET, locale);
    const bool utf8 = codeset != nullptr && NamesUtf8(codeset);
    freelocale(locale);
    return utf8 ? PrinterCharset::Utf8 : PrinterCharset::Cp437;
  }
  // A locale that is not installed here: its name still says what the
  // user's programs expect.
  for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    const char* value = std::getenv(variable);
    if (value != nullptr && *value != '\0') return NamesUtf8(value) ? PrinterCharset::Utf8 : PrinterCharset::Cp437;
  }
  return PrinterCharset::Cp437;
}

std::string DefaultPrinterTarget() {
  if (OnPath("lpr")) return "|lpr";
  return (HomeDirectory() / "LPT1.PRN").string();
}

std::unique_ptr<Printer> MakePrinter(std::string target) {
  if (target.empty()) target = DefaultPrinterTarget();
  if (target.front() == '|') return std::make_unique<PipePrinter>(target.substr(1));
  return std::make_unique<FilePrinter>(HostPath(target));
}

std::unique_ptr<Printer> PrinterFromEnvironment() {
  const char* target = std::getenv("TOLV_PRINTER");
  return MakePrinter(target ? std::string(target) : std::string());
}

}  // namespace tolv::platform
