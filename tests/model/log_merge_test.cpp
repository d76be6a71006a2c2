// The description editor's save into a log another program rewrote while
// the editor was open: the user's changed lines go into the log as it is
// now, everything else stays as the other writer left it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/log_host_field.h"
#include "model/log_merge.h"

namespace tolv::test {
namespace {

using Lines = std::vector<std::string>;

// The colour line is the first line of a log. The three variants differ in their first number
// alone (14, 15 and 2), enough to tell whose line a merge kept.
const std::string kColours =
    " 14            31            62            112           64            116           15           ";
const std::string kOtherColours =
    " 15            31            62            112           64            116           15           ";
const std::string kMyColours =
    " 2             31            62            112           64            116           15           ";

// An entry line: the 38 characters of name and facts, then a description.
std::string Entry(std::string name, std::string_view description,
                  std::string_view facts = "     4 01-03-27 04:09a ") {
  // Twelve columns of name, three spaces and the 23 characters of the default facts make 38, so
  // the description starts at index 38. A name longer than twelve would be cut here.
  name.resize(12, ' ');
  std::string line = name + "   " + std::string(facts);
  line.resize(38, ' ');
  return line + std::string(description);
}
// The host name goes on last, because its field stands at a fixed column behind the description.
std::string Aliased(std::string name, std::string_view description, std::string_view host,
                    std::string_view facts = "     4 01-03-27 04:09a ") {
  std::string line = Entry(std::move(name), description, facts);
  AppendLogHostField(line, host);
  return line;
}

// A three-way merge: comparing loaded with edited shows what the user changed, and those changes
// are then applied to current. An entry takes over the description alone; where both writers
// changed one.txt, the size 99 and the new date of the current line stay beside "mine".
TEST(LogMerge, OnlyTheUsersChangedLinesReplaceTheirLinesInTheLogAsItIsNow) {
  const std::string one = Entry("one.txt", "first"), two = Entry("two.txt", "second");
  const std::string three = Entry("three.txt", "third");
  const std::string oneMine = Entry("one.txt", "mine"), twoTheirs = Entry("two.txt", "theirs");
  const std::string longA = Aliased("longna~1.txt", "a", "Long name A.txt");
  const std::string longAMine = Aliased("longna~1.txt", "mine", "Long name A.txt");
  // Long name A now has the alias that Long name B had at loading. A search by alias would find
  // longna~2.txt twice in the current log and could put "mine" on B's line; the host name tells
  // them apart.
  const std::string longARenamed = Aliased("longna~2.txt", "a", "Long name A.txt", "     9 01-04-27 05:00a ");
  const std::string longB = Aliased("longna~2.txt", "b", "Long name B.txt");
  const struct {
    const char* what;
    // The order is the log as the editor read it, the user's version, the log as it is on disk at
    // saving, and the expected result. An empty current log stands for no log, and then the edited
    // lines are taken whole. With two lines named one.txt, the second was edited, so matching by
    // name alone would change the first instead. The colour line follows the same rule as the
    // entries: the user's wins if the user changed it, otherwise the current one stays.
    Lines loaded, edited, current, want;
  } cases[] = {
      {"no other writer: the edited log as it is",
       {kColours, one, two},
       {kColours, oneMine, two},
       {kColours, one, two},
       {kColours, oneMine, two}},
      {"the other writer changed another line",
       {kColours, one, two},
       {kColours, oneMine, two},
       {kColours, one, twoTheirs},
       {kColours, oneMine, twoTheirs}},
      {"the other writer added a line",
       {kColours, one, two},
       {kColours, oneMine, two},
       {kColours, one, three, two},
       {kColours, oneMine, three, two}},
      {"the other writer removed a line the user left",
       {kColours, one, two},
       {kColours, oneMine, two},
       {kColours, one},
       {kColours, oneMine}},
      {"the other writer removed the line the user changed: it comes back at the end",
       {kColours, one, two},
       {kColours, oneMine, two},
       {kColours, two},
       {kColours, two, oneMine}},
      {"both changed the same line: the later save's description wins",
       {kColours, one, two},
       {kColours, oneMine, two},
       {kColours, Entry("one.txt", "theirs", "    99 01-04-27 05:00a "), two},
       {kColours, Entry("one.txt", "mine", "    99 01-04-27 05:00a "), two}},
      {"a host-name line whose alias changed meanwhile is found by its host name",
       {kColours, longA, longB},
       {kColours, longAMine, longB},
       {kColours, longB, longARenamed},
       {kColours, longB, Aliased("longna~2.txt", "mine", "Long name A.txt", "     9 01-04-27 05:00a ")}},
      {"a name line is not taken for a host-name line of that name",
       {kColours, one},
       {kColours, oneMine},
       {kColours, Aliased("one.txt", "first", "One.txt")},
       {kColours, Aliased("one.txt", "first", "One.txt"), oneMine}},
      {"the colour line the other writer changed stays",
       {kColours, one, two},
       {kColours, oneMine, two},
       {kOtherColours, one, two},
       {kOtherColours, oneMine, two}},
      {"the colour line this program changed is written",
       {kColours, one},
       {kMyColours, one},
       {kOtherColours, Entry("one.txt", "theirs")},
       {kMyColours, Entry("one.txt", "theirs")}},
      {"two lines of one name go to their own lines",
       {kColours, one, Entry("one.txt", "again")},
       {kColours, one, Entry("one.txt", "mine")},
       {kColours, one, Entry("one.txt", "again"), two},
       {kColours, one, Entry("one.txt", "mine"), two}},
      {"no log now: the edited lines", {kColours, one}, {kColours, oneMine}, {}, {kColours, oneMine}},
      {"nothing changed: the log as it is now",
       {kColours, one, two},
       {kColours, one, two},
       {kOtherColours, twoTheirs},
       {kOtherColours, twoTheirs}},
  };
  // Whole logs are compared, so the order of the lines counts too: a line that the other writer
  // removed but the user changed has to come back at the end, not at its old place.
  for (const auto& c : cases) EXPECT_EQ(MergeLogEdits(c.loaded, c.edited, c.current), c.want) << c.what;
}

}  // namespace
}  // namespace tolv::test
