#pragma once
// LPT1: TOLV_PRINTER names a file (bytes appended) or "|command" (bytes
// piped to it); default "|lpr" when lpr is on PATH, else ~/LPT1.PRN. Bytes go
// out as written; Charset says whether the writer should send characters
// 128-255 as code page 437 bytes or as UTF-8.
#include <memory>
#include <string>
#include <string_view>

namespace tolv::platform {

// What a printer takes for characters 128-255 of code page 437: the codes
// themselves, or their UTF-8 forms. Control bytes go out unchanged either way.
enum class PrinterCharset { Cp437, Utf8 };

// UTF-8 when the locale's character set (LC_ALL, LC_CTYPE, LANG) is UTF-8.
PrinterCharset LocaleCharset();

class Printer {
 public:
  virtual ~Printer() = default;
  // false when the printer cannot be opened or written (a device fault).
  virtual bool Write(std::string_view bytes) = 0;
  // Ends a print job (closes the pipe or file); false on failure.
  virtual bool Finish() = 0;
  // A device (a character special file) takes the codes unchanged; a pipe
  // or a regular file takes UTF-8 in a UTF-8 locale, so that spoolers and
  // editors read what the screen showed.
  virtual PrinterCharset Charset() { return LocaleCharset(); }
};

// The printer named by the environment.
std::unique_ptr<Printer> PrinterFromEnvironment();
// A printer that writes to `target` ("file" or "|command"); an empty target
// is the default printer.
std::unique_ptr<Printer> MakePrinter(std::string target);
// The default target from PATH and HOME: "|lpr" or "<home>/LPT1.PRN".
std::string DefaultPrinterTarget();

}  // namespace tolv::platform
