#pragma once
// Threads that help the program's own thread with host work. Every signal
// that does not come from the helper's own fault is kept from them, so
// that the handlers run on the program's thread, as they would without
// helpers (never beside its output to the terminal, say).
#include <signal.h>

#include <thread>
#include <utility>

namespace tolv::platform {

template <class Work>
std::thread StartHelperThread(Work&& work) {
  sigset_t blocked, before;
  sigfillset(&blocked);
  for (int fault : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGTRAP, SIGSYS}) sigdelset(&blocked, fault);
  pthread_sigmask(SIG_BLOCK, &blocked, &before);
  struct Restore {
    sigset_t mask;
    ~Restore() { pthread_sigmask(SIG_SETMASK, &mask, nullptr); }
  } restore{before};
  // The new thread starts with the mask in force now.
  return std::thread(std::forward<Work>(work));
}

}  // namespace tolv::platform
