#pragma once
// Puts the terminal back in order on every way out: a normal end, exit(),
// SIGTERM, SIGHUP, SIGINT, SIGQUIT, a crash (SIGSEGV, SIGBUS, SIGFPE,
// SIGILL, SIGABRT: restore, then die of the signal as before), and a stop
// (SIGTSTP: restore, stop, take the terminal back on SIGCONT). Also notes
// window size changes. Only async-signal-safe calls run in the handlers.
#include <termios.h>

#include <string>

namespace tolv::platform {

// Starts guarding: `restore` is written and `saved` set again when the
// program leaves; `enter` and `raw` take the terminal back after a stop.
void GuardTerminal(int fd, const termios& saved, const termios& raw, const std::string& enter,
                   const std::string& restore);
// Restores the terminal now and stops guarding (normal end, hand-over).
void ReleaseTerminal();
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
