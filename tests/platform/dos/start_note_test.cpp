// The note for a start where the default drives allow no writing.
#include <gtest/gtest.h>

#include <string>

#include "platform/dos/start_note.h"

namespace tolv::platform {
namespace {

// Compares the whole text of the note for one start that earns it, then expects an empty string
// where a condition fails: drives not at their defaults, a start drive that allows writing, a
// directory closed to the user, or the root, even with all three flags true.
TEST(StartNote, SaidOnlyForAWritableDirectoryThatTheDefaultDrivesProtect) {
  const StartPlace onD{"/tmp/work", "/home/ann", true, true, true};
  EXPECT_EQ(WriteProtectedStartNote(onD),
            "tolv: /tmp/work is on D:, which the default drives (C=/home/ann, D:ro=/) keep write-protected.\n"
            "tolv: to write there, map it as a drive of its own: "
            "TOLV_DRIVES='C=/home/ann;D:ro=/;E=/tmp/work' tolv\n");

  struct Case {
    const char* what;
    StartPlace start;
  } silent[] = {
      {"drives of the user's own", {"/tmp/work", "/home/ann", false, true, true}},
      {"a writable start drive", {"/home/ann/src", "/home/ann", true, false, true}},
      {"a directory the user may not write", {"/usr/share/doc", "/home/ann", true, true, false}},
      {"the root itself", {"/", "/home/ann", true, true, true}},
  };
  for (const Case& c : silent) EXPECT_EQ(WriteProtectedStartNote(c.start), "") << c.what;
}

TEST(StartNote, TheMappingItGivesIsOneShellWord) {
  const StartPlace odd{"/tmp/it's here; really", "/home/ann", true, true, true};
  const std::string note = WriteProtectedStartNote(odd);
  // The quote in the name ends the shell's quoted text, follows as an escaped quote and opens it
  // again, so the semicolon and blanks stay inside one value.
  EXPECT_NE(note.find("TOLV_DRIVES='C=/home/ann;D:ro=/;E=/tmp/it'\\''s here; really' tolv\n"),
            std::string::npos)
      << note;
}

}  // namespace
}  // namespace tolv::platform
