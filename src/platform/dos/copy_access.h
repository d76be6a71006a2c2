#pragma once
// The access a copy is given: what the source gives and no more.
//
// A directory with a default ACL hands its entries to every file made in
// it, and setting the file's mode afterwards only narrows the ACL's mask:
// a user named there could still read a copy of a file that user may not
// read. So a copy's own ACL is removed, and its mode is the source's with
// the group bits the source's owning group really has (where the source
// has an ACL of its own, its mode's group bits are the mask, which may be
// more than that group's entry gives).
#include <sys/types.h>

namespace tolv::platform {

// The permission bits for the copy of the file open as `source`, whose
// mode is `mode`: owner-writable, without set-user-id, set-group-id and
// sticky.
mode_t CopyModeOf(int source, mode_t mode);

// Gives the new copy open as `copy` exactly `mode`, with no ACL entries
// inherited from its directory: 0, or the host's error number.
int SetCopyAccess(int copy, mode_t mode);

}  // namespace tolv::platform
