#include "platform/dos/own_descriptors.h"

#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

#include <atomic>
#include <charconv>

namespace tolv::platform {

namespace {

constexpr int kNotOpened = -2;
// The open directory, -1 without /proc, kNotOpened before the first use.
std::atomic<int> gOwnDir{kNotOpened};
std::atomic<bool> gForkWatched{false};

// A child made by fork has the parent's directory: it opens its own.
void ForgetInChild() {
  const int inherited = gOwnDir.exchange(kNotOpened);
  if (inherited >= 0) close(inherited);
}

}  // namespace

int OwnDescriptorDir() {
  const int known = gOwnDir.load(std::memory_order_acquire);
  if (known != kNotOpened) return known;
  if (!gForkWatched.exchange(true)) pthread_atfork(nullptr, nullptr, ForgetInChild);
  const int opened = open("/proc/self/fd", O_PATH | O_DIRECTORY | O_CLOEXEC);
  int expected = kNotOpened;
  if (gOwnDir.compare_exchange_strong(expected, opened)) return opened;
  // Another thread opened it meanwhile.
  if (opened >= 0) close(opened);
  return expected;
}

DescriptorName NameOfDescriptor(int fd) {
  DescriptorName name{};
  auto [end, ec] = std::to_chars(name.text, name.text + sizeof name.text - 1, fd);
  *end = '\0';
  return name;
}

}  // namespace tolv::platform
