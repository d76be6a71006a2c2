// EditLine: replace, append, the length rule, BACKSPACE, maximum length 0
// and the row's right edge.
#include "console/line_editor.h"
#include "console_fixture.h"

namespace tolv::test {
namespace {

struct Answer {
  std::string text;
  bool escaped;
};

Answer Edit(ConsoleFixture& f, std::string proposed, int maximumLength,
            std::string_view prompt = "NEW DIRECTORY: ", int row = 2, int column = 3,
            Attribute attr = Attribute{14}) {
  const LineEnd end =
      EditLine(f.console,
               {.attr = attr, .row = row, .column = column, .prompt = prompt, .maximumLength = maximumLength},
               proposed);
  return {proposed, end == LineEnd::Escaped};
}

TEST(EditLine, AnswersByTheKeyRules) {
  struct Case {
    std::string_view keys;
    std::string proposed;
    int maximumLength;
    std::string text;
    bool escaped;
  };
  const Case cases[] = {
      {"X{Enter}", "C:\\DOS", 50, "X", false},              // the first key replaces
      {"{Bksp}X{Enter}", "C:\\DOS", 50, "C:\\DOX", false},  // after BACKSPACE it appends
      {"{Left}{Left}XY{Enter}", "C:\\DOS", 50, "C:\\DXY", false},
      {"{Enter}", "C:\\DOS", 50, "C:\\DOS", false},     // untouched text unchanged
      {"{F1}{Up}X{Enter}", "C:\\DOS", 50, "X", false},  // extended keys are ignored
      {"abcd", "", 3, "abcd", false},                   // the key past the maximum ends it
      {"XYZW", "proposed", 3, "XYZW", false},           // replacement makes no length check
      {"ab{Esc}", "", 10, "ab", true},                  // ESC keeps the text
      {"{Bksp}{Bksp}{Bksp}{Enter}", "ab", 10, "", false},
      {"{Tab}{Enter}", "", 10, "\t", false},  // control characters are text
      // maximum length 0: a press-any-key question
      {"{F1}{Esc}", "", 0, "", true},
      {"{F1}q", "", 0, "q", false},
      {"{Enter}", "", 0, "", false},
      {"{Bksp}", "", 0, "\b", false},
      {"{Left}{Bksp}", "", 0, "\b", false},
      {"{Bksp}", "", -1, "\b", false},
  };
  for (const Case& c : cases) {
    ConsoleFixture f(c.keys);
    Answer a = Edit(f, c.proposed, c.maximumLength);
    EXPECT_EQ(a.text, c.text) << c.keys << " on " << c.proposed;
    EXPECT_EQ(a.escaped, c.escaped) << c.keys;
    EXPECT_TRUE(f.backend.ScriptUsedUp()) << c.keys;
  }
}

TEST(EditLine, ScreenOfAReplacedProposal) {
  ConsoleFixture f("X{Snap}{Enter}");
  f.console.PrintAt(std::string(80, '#'), 2, 1, Attribute{15});
  Edit(f, "C:\\DOS", 50);
  std::string snap = f.screens.str();
  std::string row2 = snap.substr(snap.find('\n', snap.find('\n') + 1) + 1, 80);
  EXPECT_EQ(row2, "##NEW DIRECTORY: X" + Blanks(79 - 18) + "#");
  EXPECT_EQ(f.Attr(2, 3), 14);
  EXPECT_EQ(f.Attr(2, 79), 14);
  EXPECT_EQ(f.Attr(2, 80), 15);  // column 80 keeps what it shows
  EXPECT_FALSE(f.console.Screen().cursorVisible);
}

TEST(EditLine, BlanksTheFieldUpToColumn78AndDropsBlink) {
  ConsoleFixture f("{Snap}{Enter}");
  f.console.PrintAt(std::string(80, '#'), 25, 1, Attribute{7});
  Edit(f, "abc", 70, "SEARCH FOR: ", 25, 2, Attribute{0xF4});  // blink is not shown
  EXPECT_EQ(f.Row(25), "#SEARCH FOR: abc" + Blanks(62) + "##");
  EXPECT_EQ(f.Attr(25, 2), 0x74);
  EXPECT_EQ(f.Attr(25, 78), 0x74);
  EXPECT_EQ(f.Attr(25, 79), 7);
}

TEST(EditLine, CursorDuringTheQuestion) {
  // A backend view of the cursor at the moment of the key wait.
  struct Watch : ConsoleBackend {
    std::deque<KeyText> keys;
    std::vector<std::tuple<int, int, bool, int>> seen;
    void Fill(KeyRequest, const ScreenModel& s, std::deque<KeyText>& buffer) override {
      seen.emplace_back(s.cursorRow, s.cursorColumn, s.cursorVisible, s.cursorStartLine);
      if (!keys.empty()) {
        buffer.push_back(keys.front());
        keys.pop_front();
      }
    }
    void Present(const ScreenModel&) override {}
    void Tone(int, int) override {}
    void WaitTicks(int) override {}
    int DisplayFlags() override { return 32; }
    void Suspend() override {}
    void Resume() override {}
  } watch;
  watch.keys = {"a", "\b", "\b", "\r"};
  Console console(watch);
  std::string text = "xy";
  EditLine(console, {.attr = Attribute{14}, .row = 2, .column = 3, .prompt = "P: ", .maximumLength = 10},
           text);
  ASSERT_EQ(watch.seen.size(), 4u);
  EXPECT_EQ(watch.seen[0], std::make_tuple(2, 8, true, 6));  // after "P: xy"
  EXPECT_EQ(std::get<1>(watch.seen[1]), 7);                  // "a" replaced the proposal
  EXPECT_EQ(std::get<1>(watch.seen[2]), 6);
  EXPECT_EQ(std::get<1>(watch.seen[3]), 6);  // BACKSPACE on empty text stays
  EXPECT_FALSE(console.Screen().cursorVisible);
}

TEST(EditLine, EchoedTabsStayInTheRow) {
  // A TAB is echoed as blanks up to the next tab column, so it takes more
  // cells than one character; the line must still end in its own row.
  struct Case {
    std::string_view keys;
    std::string proposed;
    std::string text;
  };
  const Case cases[] = {
      {"{Tab}{Enter}", "C:\\DOS", "\t"},                                      // TAB replaces the proposal
      {"{Enter}", "\t" + std::string(70, 'p'), "\t" + std::string(70, 'p')},  // TAB in the proposal
  };
  for (const Case& c : cases) {
    ConsoleFixture f(c.keys);
    f.console.PrintAt(std::string(80, '#'), 2, 1, Attribute{15});
    f.console.PrintAt(std::string(80, '#'), 3, 1, Attribute{15});
    Answer a = Edit(f, c.proposed, 50);
    EXPECT_EQ(a.text, c.text) << c.keys;
    EXPECT_EQ(f.Row(3), std::string(80, '#')) << c.keys;  // nothing wrapped into row 3
    EXPECT_TRUE(f.errors.empty());
  }
  ConsoleFixture f("{Tab}{Snap}{Enter}");
  f.console.PrintAt(std::string(80, '#'), 2, 1, Attribute{15});
  Edit(f, "C:\\DOS", 50);
  // The rest of the field is blank up to column 79; column 80 keeps its cell.
  EXPECT_EQ(f.Row(2), "##NEW DIRECTORY: " + Blanks(62) + "#");
}

TEST(EditLine, BackspaceOnEmptyTextBlanksTwoCells) {
  ConsoleFixture f("{Bksp}{Enter}");
  f.console.PrintAt(std::string(80, '#'), 2, 1, Attribute{7});
  Answer a = Edit(f, "", 10, "P: ");
  EXPECT_EQ(a.text, "");
  EXPECT_EQ(f.Cols(2, 1, 10), "##P:      ");
}

TEST(EditLine, TheLineNeverPassesColumn80) {
  // Typing stops at the row's end: the text is kept as it is.
  ConsoleFixture f(std::string(70, 'x') + "{Enter}");
  Answer a = Edit(f, "", 70, "SEARCH FOR: ", 25, 2);
  EXPECT_EQ(a.text, std::string(66, 'x'));  // columns 14 to 79; the cursor stays in column 80
  EXPECT_EQ(f.Row(25).substr(13), std::string(66, 'x') + " ");
  EXPECT_EQ(f.Row(24), Blanks(80));  // nothing wrapped or scrolled
  EXPECT_TRUE(f.errors.empty());

  // A long proposal is shown cut at column 80 and answered whole.
  std::string path(90, 'p');
  ConsoleFixture g("{Enter}");
  Answer b = Edit(g, path, 100, "COPY TO: ");
  EXPECT_EQ(b.text, path);
  EXPECT_EQ(g.Row(2).substr(2), "COPY TO: " + std::string(69, 'p'));
  EXPECT_EQ(g.Row(3), Blanks(80));
  EXPECT_TRUE(g.errors.empty());

  ConsoleFixture h("{Bksp}z{Bksp}{Enter}");
  Answer c = Edit(h, path, 100, "COPY TO: ");
  EXPECT_EQ(c.text, std::string(88, 'p'));  // z would pass column 80
  EXPECT_TRUE(h.errors.empty());
}

}  // namespace
}  // namespace tolv::test
