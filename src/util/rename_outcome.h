#pragma once
// How a move's rename of one file ended.
#include "util/dos_error.h"

namespace tolv {

enum class RenameKind {
  Renamed,   // the file has its new name
  MustCopy,  // the rename cannot do this move (see HostDos::RenameFile): copy instead
  Failed,    // the rename was refused; the file stays where it is
};

struct RenameOutcome {
  RenameKind kind = RenameKind::Renamed;
  DosError code = DosError::None;  // the failure's, for Failed
};

}  // namespace tolv
