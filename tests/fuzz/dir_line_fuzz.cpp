// The reader of captured DIR listings on any bytes as the listing. It ends,
// never fails, and gives each entry line's name (at most 8 + 1 + 3
// characters) and a kind: 1 for a file, 2 for a directory, 0 at the end.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_check.h"
#include "fuzz_drive.h"
#include "program/file_statements.h"
#include "search/search_files.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static tolv::fuzz::FuzzDrive drive;
  drive.tree.File("c/LISTING", std::string(reinterpret_cast<const char*>(data), size));
  tolv::ProgramState& state = drive.env->NewState();
  FUZZ_CHECK(drive.env->host.ChangeDir("C:\\"));
  tolv::Result<tolv::ProgramFile> opened = tolv::OpenFile(state, "LISTING", tolv::FileMode::Input);
  FUZZ_CHECK(opened);
  tolv::ProgramFile& file = *opened;
  // Every entry takes at least one byte of the listing.
  for (std::size_t entries = 0;; ++entries) {
    FUZZ_CHECK(entries <= size);
    tolv::EntryKind kind = tolv::EntryKind::None;
    std::string raw;
    const std::string name = tolv::ReadDirLine(state, file, kind, raw);
    FUZZ_CHECK(state.errorCode == 0);
    if (kind == tolv::EntryKind::None) {
      FUZZ_CHECK(name.empty());
      break;
    }
    FUZZ_CHECK(kind == tolv::EntryKind::File || kind == tolv::EntryKind::Directory);
    FUZZ_CHECK(!name.empty() && name.size() <= 12);
    FUZZ_CHECK(!raw.empty() && raw[0] != ' ' && raw[0] != '.');
  }
  tolv::CloseFile(state, file);
  FUZZ_CHECK(state.errorCode == 0);
  return 0;
}
