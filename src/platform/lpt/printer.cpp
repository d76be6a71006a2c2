/*
 * Picks the printer for LPT1 from the environment. PrinterFromEnvironment passes on TOLV_PRINTER,
 * MakePrinter puts the default target in place of an empty one, and a leading '|' then selects a
 * PipePrinter instead of a FilePrinter. Nothing is opened here.
 */
#include "platform/lpt/printer.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/lpt/printer_devices.h"
#include "util/locale.h"

namespace tolv::platform {
namespace {

bool OnPath(std::string_view program) {
  const char* path = std::getenv("PATH");
  if (!path) return false;
  std::string_view dirs = path;
  while (true) {
    std::size_t colon = dirs.find(':');
    // With no colon left, npos makes this the whole remainder. An empty entry, as in
    // "/bin::/usr/bin", stands for the current directory.
    std::string_view dir = dirs.substr(0, colon);
    HostPath candidate = HostPath(std::string(dir.empty() ? "." : dir)) / std::string(program);
    struct stat st {};
    // Directories can carry execute permission too, hence the regular file test.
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

}  // namespace

PrinterCharset LocaleCharset() { return LocaleIsUtf8() ? PrinterCharset::Utf8 : PrinterCharset::Cp437; }

std::string DefaultPrinterTarget() {
  if (OnPath("lpr")) return "|lpr";
  return (HomeDirectory() / "LPT1.PRN").string();
}

std::unique_ptr<Printer> MakePrinter(std::string target) {
  // Must come first: front() needs a non-empty string.
  if (target.empty()) target = DefaultPrinterTarget();
  if (target.front() == '|') return std::make_unique<PipePrinter>(target.substr(1));
  return std::make_unique<FilePrinter>(HostPath(target));
}

std::unique_ptr<Printer> PrinterFromEnvironment() {
  const char* target = std::getenv("TOLV_PRINTER");
  return MakePrinter(target ? std::string(target) : std::string());
}

}  // namespace tolv::platform
