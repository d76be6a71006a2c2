// Keys through the console: keyText, WaitKey's two halves, WaitWholeKey,
// KeyWaiting, the flush, and the headless typing rule.
#include "console/whole_key.h"
#include "console_fixture.h"
#include "util/activity.h"

namespace tolv::test {
namespace {

TEST(ConsoleKeys, ExtendedKeysAsKeyTextWaitKeyAndKeyWaiting) {
  ConsoleFixture f("{F1}{F12}a{Alt-C}");
  EXPECT_EQ(f.console.WaitKey(), 0);  // F1: NUL, then 59 at once
  EXPECT_EQ(f.console.WaitKey(), 59);
  EXPECT_EQ(f.console.WaitKey(), 0);  // F12
  EXPECT_EQ(f.console.KeyWaiting(), 134);
  EXPECT_EQ(f.console.WaitKey(), 134);
  EXPECT_EQ(f.console.WaitKey(), 'a');
  EXPECT_EQ(f.console.KeyWaiting(), 0);  // KeyWaiting never types
  KeyText k;
  while ((k = f.console.ReadKey()).empty()) {
  }
  EXPECT_EQ(k, ExtendedKey(scan::AltC));
}

TEST(ConsoleKeys, PollKeyAndNextKeyGiveWholeKeys) {
  ConsoleFixture f("{Ahead}{F1}x{/Ahead}{Enter}{Alt-C}");
  EXPECT_EQ(f.console.PollKey(), Key::Scan(scan::F1));
  EXPECT_EQ(f.console.PollKey(), Key::Char('x'));
  EXPECT_EQ(f.console.PollKey(), std::nullopt);  // the rest is typed only while the program waits
  EXPECT_EQ(f.console.NextKey(), Key::Enter());
  EXPECT_EQ(f.console.NextKey(), Key::Scan(scan::AltC));  // WaitKey's NUL and 46 as one key
}

TEST(ConsoleKeys, WaitWholeKeyTakesBothHalvesOfAnExtendedKey) {
  ConsoleFixture f("{F1}q{Alt-C}{Enter}");
  EXPECT_EQ(WaitWholeKey(f.console), Key::Scan(scan::F1));
  EXPECT_EQ(WaitWholeKey(f.console), Key::Char('q'));  // nothing of F1 is left over
  EXPECT_EQ(WaitWholeKey(f.console), Key::Scan(scan::AltC));
  EXPECT_EQ(f.console.WaitKey(), key::Enter);
}

TEST(ConsoleKeys, HalfTakenExtendedKeyAndKeyTextRoundTrip) {
  ConsoleFixture f("{F2}");
  EXPECT_EQ(f.console.WaitKey(), 0);
  EXPECT_EQ(f.console.NextKey(), Key::Char(scan::F2));  // the waiting scan code comes as it is
  struct Case {
    Key key;
    KeyText text;
    bool isChar;
  };
  const Case cases[] = {{Key::Enter(), "\r", true},
                        {Key::Char(130), "\x82", true},
                        {Key::Char(0), std::string(1, '\0'), true},
                        {Key::Scan(scan::F12), ExtendedKey(134), false}};
  for (const Case& c : cases) {
    EXPECT_EQ(c.key.Text(), c.text);
    EXPECT_EQ(Key::FromText(c.text), c.key);
    EXPECT_EQ(c.key.IsChar(), c.isChar);
    EXPECT_EQ(c.key.IsScan(), !c.isChar);
  }
  EXPECT_EQ(Key::Scan(scan::Up).Char(), 0);
  EXPECT_EQ(Key::Char('a').Scan(), 0);
  EXPECT_NE(Key::Char(72), Key::Scan(72));
}

TEST(ConsoleKeys, KeyWaitingLeavesTheKeyInTheBuffer) {
  ConsoleFixture f("{Ahead}{F1}x{/Ahead}");
  EXPECT_EQ(f.console.KeyWaiting(), -59);
  EXPECT_EQ(f.console.KeyWaiting(), -59);
  EXPECT_EQ(f.console.ReadKey(), KeyText("\0;", 2));
  EXPECT_EQ(f.console.KeyWaiting(), 'x');
  EXPECT_EQ(f.console.ReadKey(), "x");
  EXPECT_EQ(f.console.ReadKey(), "");
}

TEST(ConsoleKeys, FlushDropsTypeAheadOnly) {
  ConsoleFixture f("{Ahead}abc{/Ahead}d");
  f.console.FlushKeys();  // drops a, b, c
  f.console.FlushKeys();  // and does not type d
  EXPECT_EQ(f.console.WaitKey(), 'd');
}

TEST(HeadlessTyping, WaitKeyTypesAndUsedUpScriptThrows) {
  ConsoleFixture f("q");
  EXPECT_EQ(f.console.WaitKey(), 'q');
  EXPECT_TRUE(f.backend.ScriptUsedUp());
  EXPECT_THROW(f.console.WaitKey(), ScriptExhausted);
}

TEST(HeadlessTyping, TwoEmptyReadsWithNoChangeType) {
  ConsoleFixture f("ab");
  EXPECT_EQ(f.console.ReadKey(), "");  // one empty poll types nothing
  EXPECT_EQ(f.console.ReadKey(), "a");
  EXPECT_EQ(f.console.ReadKey(), "");
  f.console.MoveCursor(CursorArgs{.row = 5, .column = 5});  // cursor moves do not count
  f.console.KeyWaiting();                                   // nor does a peek
  EXPECT_EQ(f.console.ReadKey(), "b");
  EXPECT_EQ(f.console.ReadKey(), "");
  EXPECT_THROW(f.console.ReadKey(), ScriptExhausted);
}

TEST(HeadlessTyping, ChangesBetweenEmptyReadsDoNotType) {
  ConsoleFixture f("z");
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(f.console.ReadKey(), "");
    f.console.PrintAt(std::to_string(i), 1, 1, Attribute{7});  // the program is busy drawing
  }
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(f.console.ReadKey(), "");
    f.activity.Note();  // or writing a file
  }
  f.console.PrintAt("4", 1, 1, Attribute{7});  // the same text again is no change
  EXPECT_EQ(f.console.ReadKey(), "");
  EXPECT_EQ(f.console.ReadKey(), "z");
}

TEST(HeadlessTyping, AheadGroupsArriveTogetherAtAnyRequest) {
  ConsoleFixture f("x{Ahead}{Esc}{Enter}{/Ahead}y");
  EXPECT_EQ(f.console.WaitKey(), 'x');
  // The first request of any kind (here a single empty-buffer ReadKey) gets
  // the whole group.
  EXPECT_EQ(f.console.ReadKey(), "\x1b");
  EXPECT_EQ(f.console.KeyWaiting(), 13);
  EXPECT_EQ(f.console.ReadKey(), "\r");
  EXPECT_EQ(f.console.ReadKey(), "");  // the next key waits for the program to wait
  EXPECT_EQ(f.console.ReadKey(), "y");
}

TEST(HeadlessTyping, SnapPrintsTheScreenWhenTheNextKeyIsTyped) {
  ConsoleFixture f("a{Snap}b{Snap}");
  EXPECT_EQ(f.console.WaitKey(), 'a');
  f.console.PrintAt("after a", 1, 1, Attribute{7});
  EXPECT_EQ(f.screens.str(), "");
  EXPECT_EQ(f.console.WaitKey(), 'b');
  std::string shown = f.screens.str();
  EXPECT_EQ(shown.substr(0, 15 + 7), "--- screen ---\nafter a");
  f.console.PrintAt("after b", 1, 1, Attribute{7});
  EXPECT_THROW(f.console.WaitKey(), ScriptExhausted);  // the last {Snap} prints first
  EXPECT_NE(f.screens.str().find("--- screen ---\nafter b"), std::string::npos);
}

TEST(HeadlessTyping, TracePrintsEveryKeyWait) {
  ConsoleFixture f("ab", true);
  f.console.WaitKey();
  f.console.WaitKey();
  std::string shown = f.screens.str();
  std::size_t count = 0;
  for (std::size_t at = shown.find("--- screen ---"); at != std::string::npos;
       at = shown.find("--- screen ---", at + 1))
    ++count;
  EXPECT_EQ(count, 2u);
}

TEST(ConsoleSound, ToneRecordsAndWaitsVirtualTime) {
  ConsoleFixture f;
  f.console.Tone(500, 3);
  f.console.Tone(36, 3);   // too low: nothing, no wait
  f.console.Tone(500, 0);  // on and off, no wait
  f.console.Tone(-1, 1);   // 65535 Hz as an unsigned value
  f.console.WaitTicks(-4);
  f.console.WaitTicks(2);
  EXPECT_EQ(f.backend.Tones(), (std::vector<std::pair<int, int>>{{500, 3}, {500, 0}, {-1, 1}}));
  EXPECT_EQ(f.log.str(), "tone 500 3\ntone 500 0\ntone -1 1\n");
  EXPECT_EQ(f.backend.TicksWaited(), 3 + 1 + 2);
}

TEST(ConsoleDisplay, DetectDisplayKeepsANonZeroResult) {
  ConsoleFixture f;
  EXPECT_EQ(f.console.DetectDisplay(), 32);
  f.backend.SetDisplayFlags(0);
  EXPECT_EQ(f.console.DetectDisplay(), 32);
  ConsoleFixture mono;
  mono.backend.SetDisplayFlags(0);
  EXPECT_EQ(mono.console.DetectDisplay(), 0);
  mono.backend.SetDisplayFlags(32);
  EXPECT_EQ(mono.console.DetectDisplay(), 32);  // 0 is asked again
}

}  // namespace
}  // namespace tolv::test
