#pragma once
// The process's open files by their entries in /proc/self/fd, reached
// through that directory kept open: each use walks one name instead of the
// whole path from /proc. A process made by fork opens its own.
namespace tolv::platform {

// The directory /proc/self/fd of this process, open; -1 without /proc.
int OwnDescriptorDir();

// The name of the open file `fd` in that directory.
struct DescriptorName {
  char text[16];
};
DescriptorName NameOfDescriptor(int fd);

}  // namespace tolv::platform
