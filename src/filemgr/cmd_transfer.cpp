#include "filemgr/cmd_transfer.h"
#include "fs/host_queries.h"
#include "util/rename_outcome.h"

#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>

namespace tolv::cmd {

namespace {

constexpr std::size_t kCopyBufferSize = 4096;
// The longest name the copy service takes; a move by renaming keeps the
// same limit, so that a move behaves alike whatever the target's file
// system.
constexpr std::size_t kLongestCopyName = 64;

DosError Copy(DosServices& dos, std::string_view source, std::string_view target) {
  // The service only reads the buffer's length: one buffer serves every
  // file of a command instead of one made for each.
  thread_local std::string buffer(kCopyBufferSize, ' ');
  int copyStage = 0;
  dos.CopyFile(source, target, buffer, copyStage);
  return dos.DosErrorCode();
}

// A move by renaming, when the target does not exist and the source is an
// ordinary writable file: nothing is copied and nothing can be half-done.
// MustCopy when the move has to copy instead (another file system,
// a target to be replaced, a read-only source, which stays where it is, or
// a source that is a link: renamed into another directory, a relative link
// would lead nowhere, so its data is copied and only the link removed).
RenameOutcome MoveByRenaming(DosServices& dos, std::string_view source, std::string_view target,
                             FileMove* located) {
  return located ? dos.RenameFile(*located) : dos.RenameFile(source, target);
}

// A test seam: TOLV_TEST_TRANSFER_PAUSE_US makes every transfer wait that
// many microseconds after the file has gone, so that the fault suite can
// kill the program between a file's move and the rest of its step.
void PauseForFaultTests() {
  static const long pause = [] {
    const char* text = std::getenv("TOLV_TEST_TRANSFER_PAUSE_US");
    return text == nullptr ? 0L : std::strtol(text, nullptr, 10);
  }();
  if (pause > 0) std::this_thread::sleep_for(std::chrono::microseconds(pause));
}

}  // namespace

DosError TransferFile(ProgramState& state, std::string_view source, std::string_view target, bool move,
                      FileMove* located) {
  // The copy service drops the keys typed ahead, so that a key pressed
  // during a long copy does not answer the next question by accident.
  state.console.FlushKeys();
  if (move) {
    if (source.empty() || target.empty() || source.size() > kLongestCopyName ||
        target.size() > kLongestCopyName) {
      return DosError::BadFileName;
    }
    if (const RenameOutcome renamed = MoveByRenaming(state.dos, source, target, located);
        renamed.kind != RenameKind::MustCopy) {
      PauseForFaultTests();
      return renamed.kind == RenameKind::Renamed ? DosError::None : renamed.code;
    }
  }
  const DosError code = Copy(state.dos, source, target);
  // The source goes only once its copy is complete; a failure of this
  // deletion leaves both files and is not reported.
  if (code == DosError::None && move) state.dos.DeleteFile(source);
  PauseForFaultTests();
  return code;
}

}  // namespace tolv::cmd
