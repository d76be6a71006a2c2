/*
 * Shows the program's messages on the status row and runs command lines. A message comes with a
 * tone, waits for one whole key and then gives the row back to the banner. ErrorTrap differs from
 * ShowError only in storing the number in errorCode first, so that it is already set while the key
 * is awaited.
 */
#include "program/program_state.h"

#include <string>

#include "console/whole_key.h"
#include "fs/command_interpreter.h"

namespace tolv {

std::string MakeBannerText() {
  std::string text = std::string(10, ' ') + "+ TOLV <1.3> +   THE KEYBOARD FILE MANAGER";
  text.resize(79, ' ');
  return text;
}

ProgramState::ProgramState(Platform p)
    : platform(p), console(p.console), dos(p.dos), bannerText(MakeBannerText()) {}

void ProgramState::ErrorTone() { console.Tone(500, 3); }

void ProgramState::ShowBanner() { ShowStatus(console, bannerText, statusRow, colours.statusColour); }

void ProgramState::ErrorTrap(DosError error) {
  errorCode = ErrorNumber(error);
  ShowError(error);
}

void ProgramState::ShowError(DosError error) {
  ErrorTone();
  const int code = ErrorNumber(error);
  // The number is written with a sign position: a blank for positive numbers.
  std::string message = " DOS ERROR #";
  // Error 53 reads " DOS ERROR # 53 - PRESS ANY KEY TO CONTINUE "; a code of -5 would read "#-5",
  // the minus taking the blank's place.
  message += code < 0 ? "-" : " ";
  message += std::to_string(code < 0 ? -static_cast<long>(code) : code);
  // Blank the rows of the list window (none when no list was drawn yet).
  const std::string blanks(78, ' ');
  for (int row = 4; row <= lastListRow; ++row) {
    console.MoveCursor({.row = row, .column = 2});
    console.PrintAttr(blanks, colours.promptColour);
  }
  ShowStatus(console, message + " - " + "PRESS ANY KEY TO CONTINUE ", statusRow, colours.statusColour);
  WaitWholeKey(console);
  ShowBanner();
}

int ProgramState::Acknowledge(std::string_view message) {
  ShowStatus(console, message, statusRow, colours.statusColour);
  ErrorTone();
  const Key key = WaitWholeKey(console);
  ShowBanner();
  return key.Char();
}

Result<bool> ProgramState::RunCommand(std::string_view line) {
  int exitStatus = 0;
  const DosError code = RunCommandInterpreter(
      platform.interpreter, line, [this] { console.Suspend(); }, [this] { console.Resume(); }, &exitStatus);
  // exitStatus counts only when the interpreter could be run; a command that ran and reported
  // non-zero is a false result, not a Failure.
  if (code != DosError::None) return Failure{code};
  return exitStatus == 0;
}

}  // namespace tolv
