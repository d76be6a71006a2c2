#pragma once
// The host behind the DOS services, for the fs functions that ask it
// directly. Only fs itself can include this header: it includes the
// platform's, which the layers above do not reach.
#include "fs/dos_services.h"
#include "platform/dos/host_dos.h"

namespace tolv {

struct HostAccess {
  static platform::HostDos& Of(DosServices& dos) { return dos.host_; }
  static const platform::HostDos& Of(const DosServices& dos) { return dos.host_; }
};

}  // namespace tolv
