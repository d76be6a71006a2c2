// The DIR layout on its own: the columns the search reads, the size field,
// the 12-hour time, and what a listing without entries looks like.
#include <gtest/gtest.h>

#include "platform/interpreter/dir_format.h"
#include "support/interpreter_fixture.h"

namespace tolv::platform {
namespace {

// Checks the text of a DIR listing from single fields up to the whole. File and Dir build entries
// dated 6 May 2024, at 14:05 unless told otherwise, so a test changes only the fields it is about.
// Whole listings go through FormatDirListing and are read back with ParseDirOutput, which must
// find the shown entries and take nothing from headings or messages.
DosEntry File(std::string name, std::uint64_t size, int hour = 14, int minute = 5) {
  DosEntry e;
  e.name = std::move(name);
  e.attributes = attr::Archive;
  e.size = size;
  e.year = 2024, e.month = 5, e.day = 6, e.hour = hour, e.minute = minute;
  return e;
}

DosEntry Dir(std::string name) {
  DosEntry e = File(std::move(name), 0);
  e.attributes = attr::Directory;
  return e;
}

TEST(DirFormat, EntryLinesPutEveryFieldInItsColumns) {
  std::string file = FormatDirLine(File("README.TXT", 1234));
  // Name 8, blank 1 and extension 3 make 12 columns; 15 blanks and the 5 characters of 1,234 reach
  // column 32; a blank, 8 for the date, two blanks and 6 for the time give 49.
  EXPECT_EQ(file, "README   TXT" + std::string(15, ' ') + "1,234 05-06-24  02:05p");
  EXPECT_EQ(file.size(), 49u);
  EXPECT_EQ(file.substr(31, 1), "4");  // the size ends in column 32

  std::string noExt = FormatDirLine(File("MAKEFILE", 7));
  EXPECT_EQ(noExt.substr(0, 12), "MAKEFILE    ");

  std::string dir = FormatDirLine(Dir("DOCUME~1"));
  EXPECT_EQ(dir.substr(0, 18), "DOCUME~1     <DIR>");
  EXPECT_EQ(dir.substr(14, 3), "DIR");
  EXPECT_EQ(dir.substr(33), "05-06-24  02:05p");

  // The dots here are the name itself, not the start of an extension, so the directory mark still
  // begins in column 14.
  std::string dot = FormatDirLine(Dir(".."));
  EXPECT_EQ(dot.substr(0, 18), "..           <DIR>");
}

TEST(DirFormat, SizeFieldIsFifteenWideAndScalesWhatDoesNotFit) {
  struct Case {
    std::uint64_t size;
    std::string text;
  } cases[] = {
      {0, "0"},
      {999, "999"},
      {1000, "1,000"},
      {1234567, "1,234,567"},
      {999'999'999'999ull, "999,999,999,999"},
      {1'000'000'000'000ull, "976,562,500K"},
      {1ull << 50, "1,073,741,824M"},  // in K it would still be 18 wide
      {~0ull, "17,179,869,183G"},
  };
  // 999,999,999,999 fills the 15 columns exactly. One more would need 17, so it is divided by 1024
  // and shows as 976,562,500K. Division rounds down: the largest value is just short of
  // 17,179,869,184G and ends in 183G.
  for (const Case& c : cases) {
    std::string field = FormatDirSize(c.size);
    SCOPED_TRACE(c.size);
    ASSERT_EQ(field.size(), 15u);
    std::string trimmed = field.substr(field.find_first_not_of(' '));
    EXPECT_EQ(trimmed, c.text);
  }
}

TEST(DirFormat, TimeUsesTheTwelveHourClock) {
  struct Case {
    int hour, minute;
    const char* text;
  } cases[] = {{0, 5, "12:05a"},  {1, 0, "01:00a"},  {11, 59, "11:59a"},
               {12, 0, "12:00p"}, {14, 5, "02:05p"}, {23, 59, "11:59p"}};
  // Hours 0 and 12 both show as 12, told apart by a and p; from 13 on, 12 is taken off, so 14
  // gives 02.
  for (const Case& c : cases) EXPECT_EQ(FormatDirTime(File("A", 0, c.hour, c.minute)), c.text) << c.hour;
}

TEST(DirFormat, DateHasTwoDigitsForEachField) {
  struct Case {
    int year, month, day, minute;
    const char* date;
    const char* time;
  } cases[] = {
      {1980, 1, 1, 0, "01-01-80", "02:00p"},  {1999, 12, 31, 59, "12-31-99", "02:59p"},
      {2000, 2, 29, 7, "02-29-00", "02:07p"}, {2107, 12, 31, 58, "12-31-07", "02:58p"},
      {2024, 5, 6, -1, "05-06-24", "02:-1p"},  // a field out of its range shows as printf does
  };
  for (const Case& c : cases) {
    DosEntry e = File("A", 0);
    // The hour stays at the 14 that File sets, hence 02 and p in each time. The year keeps its
    // last two digits, so 2107 shows as 07.
    e.year = c.year, e.month = c.month, e.day = c.day, e.minute = c.minute;
    EXPECT_EQ(FormatDirDate(e), c.date) << c.date;
    EXPECT_EQ(FormatDirTime(e), c.time) << c.time;
  }
}

TEST(DirFormat, ListingParsesBackToTheShownEntriesOnly) {
  DosEntry hidden = File("SECRET", 1);
  hidden.attributes |= attr::Hidden;
  DosEntry device = File("FIFO", 0);
  device.attributes = attr::System;
  DosEntry linkedDir = Dir("LINK");
  linkedDir.symlink = true;
  DosEntry linkedFile = File("LINKED.TXT", 3);
  linkedFile.symlink = true;

  DirListing listing;
  listing.drive = 'C';
  listing.directory = "C:\\UTIL";
  // The hidden entry, the device and the link to a directory must not show, while the link to a
  // file is listed as a plain file.
  listing.entries = {File("README.TXT", 1234), hidden, device, linkedDir, Dir("SUB"), linkedFile};
  listing.self = Dir(".");
  listing.parent = Dir("..");
  listing.freeBytes = 5'000'000;
  std::string text = FormatDirListing(listing);

  std::vector<std::string> lines = test::TextLines(text);
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(lines[0], " Volume in drive C has no label");
  EXPECT_EQ(lines[1], " Directory of C:\\UTIL");
  EXPECT_EQ(lines[2][0], ' ');
  EXPECT_EQ(lines[3].substr(0, 1), ".");
  EXPECT_EQ(lines[4].substr(0, 2), "..");
  EXPECT_NE(text.find("\r\n"), std::string::npos);

  std::vector<test::ParsedEntry> parsed = test::ParseDirOutput(text);
  // The second field is 1 for a file and 2 for a directory. The . and .. lines are in the text but
  // do not come back as entries.
  std::vector<test::ParsedEntry> expected = {{"README.TXT", 1, ""}, {"SUB", 2, ""}, {"LINKED.TXT", 1, ""}};
  EXPECT_EQ(parsed, expected);
  EXPECT_EQ(test::SizeDateTime(parsed[0].line), "1,234 05-06-24  02:05p");
  EXPECT_NE(text.find(" bytes free"), std::string::npos);
}

TEST(DirFormat, NothingShownGivesFileNotFoundAndNoEntry) {
  DosEntry hidden = File(".PROFILE", 1);
  hidden.attributes |= attr::Hidden;
  for (const std::vector<DosEntry>& entries : {std::vector<DosEntry>{}, std::vector<DosEntry>{hidden}}) {
    DirListing listing;
    listing.directory = "C:\\EMPTY";
    listing.entries = entries;
    listing.self = Dir(".");
    listing.parent = Dir("..");
    std::string text = FormatDirListing(listing);
    std::vector<std::string> lines = test::TextLines(text);
    // With no entry to show, the . and .. lines are left out as well, although self and parent are
    // set, and the message is the last line.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[3], " File not found");
    EXPECT_TRUE(test::ParseDirOutput(text).empty());
  }
}

TEST(DirFormat, FailureMessagesAreNeverEntryLines) {
  for (DosError code : {DosError::FileNotFound, DosError::PathNotFound, DosError::DriveNotReady,
                        DosError::InvalidDrive, DosError::AccessDenied, DosError::IllegalFunctionCall}) {
    std::string message = DirFailureMessage(code, 'A');
    ASSERT_FALSE(message.empty());
    // An entry line has its name from column 1, so a leading blank keeps a message from being read
    // as one.
    EXPECT_EQ(message[0], ' ') << ErrorNumber(code);
  }
}

}  // namespace
}  // namespace tolv::platform
