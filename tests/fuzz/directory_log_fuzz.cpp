// The directory log reader on any bytes as the log of a small directory.
// The full listing merges and rewrites it, the listing with a mask only
// reads it; neither fails, the entries stay those of the directory, and a
// rewritten log is well formed: the colour line, then one line of at most
// 78 characters per entry, in the list's order.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz_check.h"
#include "fuzz_drive.h"
#include "model/directory_log.h"
#include "model/load_directory.h"
#include "model/model_fixture.h"
#include "program/entry_list.h"

namespace {

using tolv::fuzz::FuzzDrive;

// The name fields of list entries 1..count.
std::vector<std::string> Names(const tolv::EntryList& list, int count) {
  std::vector<std::string> names;
  for (int i = 1; i <= count; ++i) names.push_back(list[static_cast<std::size_t>(i)].substr(0, 12));
  return names;
}

struct Listing {
  std::vector<std::string> names;
  int errorCode = 0;
};

Listing List(FuzzDrive& drive, const char* mask) {
  tolv::ProgramState& state = drive.env->NewState();
  std::string spec = mask;
  tolv::EntryCount dirs = 0, files = 0;
  tolv::LoadDirectory(state, drive.env->dos.LastDrive(), spec, dirs, files);
  return {Names(state.entryList, static_cast<int>(dirs + files)), state.errorCode};
}

// The directory WORK with three files and a subdirectory, and its lists
// as they are without a log.
struct Fixture {
  FuzzDrive drive;
  std::vector<std::string> full;
  std::vector<std::string> masked;
  Fixture() {
    drive.tree.File("c/WORK/readme.txt", "hello\r\n");
    drive.tree.File("c/WORK/NOTES", "");
    drive.tree.File("c/WORK/A.BAT", "@echo off\r\n");
    drive.tree.Dir("c/WORK/SUB");
    masked = List(drive, kMasked).names;
    full = List(drive, kFull).names;  // also makes the log
  }
  static constexpr const char* kFull = "C:\\WORK\\*.*";
  static constexpr const char* kMasked = "C:\\WORK\\*.BAT";
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Fixture fixture;
  FuzzDrive& drive = fixture.drive;
  const std::vector<std::string>& expected = fixture.full;
  const std::string log(reinterpret_cast<const char*>(data), size);

  drive.tree.File("c/WORK/WORK.l@g", log);
  const Listing masked = List(drive, Fixture::kMasked);
  FUZZ_CHECK(masked.errorCode == 0);
  FUZZ_CHECK(masked.names == fixture.masked);
  FUZZ_CHECK(drive.tree.Read("c/WORK/WORK.l@g") == log);

  const Listing full = List(drive, Fixture::kFull);
  FUZZ_CHECK(full.errorCode == 0);
  FUZZ_CHECK(full.names == expected);
  const std::string after = drive.tree.Read("c/WORK/WORK.l@g");
  if (after != log) {
    const std::vector<std::string> lines = tolv::test::CrLfLines(after);
    FUZZ_CHECK(after.size() >= 2 && after.compare(after.size() - 2, 2, "\r\n") == 0);
    FUZZ_CHECK(lines.size() == expected.size() + 1);
    FUZZ_CHECK(lines[0] == tolv::ColourLine(drive.env->S().colours));
    for (std::size_t i = 1; i < lines.size(); ++i) {
      FUZZ_CHECK(lines[i].size() <= 78);
      FUZZ_CHECK(lines[i].substr(0, 12) == expected[i - 1]);
    }
  }
  return 0;
}
