#pragma once
// The directory log after an entry of its directory was renamed: the
// entry's line carries the new name, so that its description follows it.
#include <string>
#include <string_view>

#include "program/program_state.h"

namespace tolv {

struct RenamedEntry {
  std::string oldNameField;  // the 12-character name field the entry had
  std::string oldHostName;
  std::string newNameField;  // the 12-character name field it has now
  std::string newHostName;
  bool newAliased = false;  // the new host name goes by an alias
};

// Rewrites the log `logName` of the current directory: the entry's line
// (the one carrying its old host name, or, without a host name field, its
// old name field) gets the new name field and, for a new name that goes by
// an alias, the host name field; every other line stays as it is. The log
// is replaced whole, through a temporary, only when a line changes.
// False when a file statement failed (the error trap has shown it).
bool RenameInLog(ProgramState& state, std::string_view logName, const RenamedEntry& entry);

}  // namespace tolv
