#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/interpreter/child_process.h"
#include "platform/lpt/printer_devices.h"

namespace tolv::platform {

FilePrinter::~FilePrinter() { Finish(); }

bool FilePrinter::Write(std::string_view bytes) {
  if (fd_ < 0) {
    // The printer file is the user's choice and may be a device (a printer
    // port), so links are followed and the file is created when missing.
    fd_ = open(path_.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
    if (fd_ < 0) return false;
  }
  if (!WriteAll(fd_, bytes)) return false;
  return true;
}

bool FilePrinter::Finish() {
  if (fd_ < 0) return true;
  int fd = fd_;
  fd_ = -1;
  return close(fd) == 0;
}

PrinterCharset FilePrinter::Charset() {
  // The file open for this job, else what its name leads to now (a missing
  // file becomes a regular one at the first write).
  struct stat st {};
  const bool known = fd_ >= 0 ? fstat(fd_, &st) == 0 : stat(path_.c_str(), &st) == 0;
  if (known && S_ISCHR(st.st_mode)) return PrinterCharset::Cp437;
  return LocaleCharset();
}

}  // namespace tolv::platform
