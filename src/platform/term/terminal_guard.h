#pragma once
// Puts the terminal back in order on every way out: a normal end, exit(),
// every signal whose default action ends the process (SIGTERM, SIGHUP,
// SIGINT, SIGUSR1, the real-time signals, a crash such as SIGSEGV or
// SIGABRT ...: restore, then die of the signal as before), and a stop
// (SIGTSTP: restore, stop, take the terminal back on SIGCONT). A signal the
// caller left ignored stays ignored. Also notes window size changes. Only
// async-signal-safe calls run in the handlers.
#include <termios.h>

#include <string>

namespace tolv::platform {

// Starts guarding: `restore` is written and `saved` set again when the
// program leaves; `enter` and `raw` take the terminal back after a stop.
void GuardTerminal(int fd, const termios& saved, const termios& raw, const std::string& enter,
                   const std::string& restore);
// Restores the terminal now and stops guarding (normal end, hand-over).
void ReleaseTerminal();
// `hook` runs first when a signal ends the program, before the terminal is
// restored; it must be async-signal-safe.
void SetEndSignalHook(void (*hook)(int));
// Guarding again after a hand-over, with the same settings.
void ReacquireTerminal();
// True once after the window size changed or the program was continued.
bool TakeResized();
bool TakeContinued();
// A descriptor that becomes readable when a signal needs attention, so a
// wait for input can wake up; DrainWakeups empties it.
int WakeupDescriptor();
void DrainWakeups();

}  // namespace tolv::platform
