#pragma once
// The program-wide state. One object is created at every start and restart
// of the main loop and dropped at the next one; only the platform objects
// (screen, drives and their current directories, interpreter, printer)
// outlive it.
#include <optional>
#include <string>
#include <string_view>

#include "console/console.h"
#include "console/status_line.h"
#include "fs/dos_services.h"
#include "platform/lpt/printer.h"
#include "program/colour_scheme.h"
#include "program/entry_list.h"
#include "program/own_temporaries.h"
#include "util/activity.h"
#include "util/result.h"

namespace tolv::platform {
class Interpreter;
}

namespace tolv {

// The platform, which survives restarts.
struct Platform {
  Console& console;
  DosServices& dos;
  platform::Interpreter& interpreter;
  platform::Printer& printer;
  OutputActivity& activity;  // output outside the screen, watched by the console back end
};

class ProgramState {
 public:
  explicit ProgramState(Platform platform);
  ProgramState(const ProgramState&) = delete;
  ProgramState& operator=(const ProgramState&) = delete;

  Platform platform;
  Console& console;
  DosServices& dos;

  int errorCode = 0;
  int videoKind = 0;
  std::string bannerText;
  int statusRow = 25;
  int lastListRow = 0;
  static constexpr int listTop = 3;
  static constexpr int listLeft = 1;

  ColourScheme colours;
  int screenFg = 15;
  int screenBg = 0;

  bool diskWritable = true;  // false after the listed drive failed its write test
  std::string logName;
  std::string lastDirTail;
  EntryList entryList;
  // Set once the file manager has shown its list in this run of the state.
  bool listShown = false;
  // The temporary files made in this run of the process.
  OwnTemporaries& temporaries = OwnTemporaries::OfThisRun();

  // Entered for a failing statement of the program's own: keeps the code in
  // errorCode, which the restart rule reads, and shows it (see ShowError).
  void ErrorTrap(DosError code);
  // The error trap for a failed result, once, where the command decides that
  // the failure is reported; true (and nothing shown) when the result holds.
  template <class T>
  bool Trap(const Result<T>& result) {
    if (result) return true;
    ErrorTrap(result.code());
    return false;
  }
  // The trap's screen alone, for a failure the command gets past without it
  // counting as the run's error: beeps, shows " DOS ERROR #" and the number,
  // waits for a key and restores the banner; errorCode stays as it was.
  void ShowError(DosError code);
  template <class T>
  bool Report(const Result<T>& result) {
    if (result) return true;
    ShowError(result.code());
    return false;
  }
  // Whether an error trapped in this run stands: a command that meets one
  // (its own or one it was started after) ends the file manager, which the
  // restart rule then reads.
  bool ErrorStands() const { return errorCode != 0; }
  // The command has got past every error trapped so far in this run: none
  // stands any more.
  void ClearErrors() { errorCode = 0; }

  // Tone(500, 3).
  void ErrorTone();
  // ShowStatus(bannerText, statusRow, statusColour).
  void ShowBanner();
  // A message that needs acknowledgement: shown in statusColour, error tone,
  // one key, banner back. Returns the key's character (0 for an extended key).
  int Acknowledge(std::string_view message);
  // Runs a line through the command interpreter (the terminal handed over
  // around a child program): whether the command reported success, or the
  // failure that kept the interpreter from running it (for the caller's
  // error trap).
  Result<bool> RunCommand(std::string_view line);
};

// The idle text of the status line: 79 characters.
std::string MakeBannerText();

}  // namespace tolv
