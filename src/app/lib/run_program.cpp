#include "app/lib/run_program.h"

#include "filemgr/file_manager.h"
#include "program/exit_notice.h"
#include "program/program_state.h"
#include "program/startup.h"

namespace tolv {

namespace {

// Routes the console's error reports to one state's error trap for as long
// as that state lives (also when a key script ends in the middle of a run).
class ErrorSinkGuard {
 public:
  ErrorSinkGuard(Console& console, ProgramState& state) : console_(console) {
    // The console numbers its one failure (an invalid argument) as the trap does.
    console_.SetErrorSink([&state](int code) { state.ErrorTrap(static_cast<DosError>(code)); });
  }
  ~ErrorSinkGuard() { console_.SetErrorSink(nullptr); }
  ErrorSinkGuard(const ErrorSinkGuard&) = delete;
  ErrorSinkGuard& operator=(const ErrorSinkGuard&) = delete;

 private:
  Console& console_;
};

}  // namespace

bool RestartsAfter(int errorCode) {
  return errorCode > 23 && errorCode != ErrorNumber(DosError::FileNotFound) &&
         errorCode != ErrorNumber(DosError::InputPastEnd);
}

int RunProgram(Console& console, DosServices& dos, platform::Interpreter& interpreter,
               platform::Printer& printer, OutputActivity& activity) {
  // Restarts in a row that failed before the list could be shown.
  int fruitlessRestarts = 0;
  while (true) {
    // Everything the program keeps is made afresh here; only the platform
    // (the screen, the drives and their current directories) goes on.
    ProgramState state(Platform{console, dos, interpreter, printer, activity});
    ErrorSinkGuard trap(console, state);
    state.bannerText = MakeBannerText();
    DetectVideo(state);
    DefaultColours(state);
    FileManager(state);
    if (RestartsAfter(state.errorCode)) {
      // A directory whose load fails every time (a log that cannot be read,
      // say) would restart forever: after the second failure in a row
      // before any list was shown, the program ends instead.
      fruitlessRestarts = state.listShown ? 0 : fruitlessRestarts + 1;
      if (fruitlessRestarts < 2) continue;
    }
    return ShowExitNotice(state);
  }
}

}  // namespace tolv
