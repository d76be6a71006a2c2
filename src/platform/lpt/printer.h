#pragma once
// LPT1: TOLV_PRINTER names a file (bytes appended) or "|command" (bytes
// piped to it); default "|lpr" when lpr is on PATH, else ~/LPT1.PRN. Bytes go
// out unchanged.
#include <memory>
#include <string>
#include <string_view>

namespace tolv::platform {

class Printer {
 public:
  virtual ~Printer() = default;
  // false when the printer cannot be opened or written (a device fault).
  virtual bool Write(std::string_view bytes) = 0;
  // Ends a print job (closes the pipe or file); false on failure.
  virtual bool Finish() = 0;
};

// The printer named by the environment.
std::unique_ptr<Printer> PrinterFromEnvironment();
// A printer that writes to `target` ("file" or "|command"); an empty target
// is the default printer.
std::unique_ptr<Printer> MakePrinter(std::string target);
// The default target from PATH and HOME: "|lpr" or "<home>/LPT1.PRN".
std::string DefaultPrinterTarget();

}  // namespace tolv::platform
