// The host names in a directory log: the field's bytes, and descriptions
// that stay with their files while the aliases of a directory shift.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "model/directory_log.h"
#include "model/log_host_field.h"
#include "model_fixture.h"

namespace tolv::test {
namespace {

TEST(LogHostField, HostNamesAreWrittenWithoutControlBytesAndReadBack) {
  const struct {
    std::string host;
    std::string escaped;
  } cases[] = {
      {"Holiday in Spain 2024.jpg", "Holiday in Spain 2024.jpg"},
      {"tab\there.txt", "tab%09here.txt"},
      {"cr\rlf\n.txt", "cr%0Dlf%0A.txt"},
      {"100%.txt", "100%25.txt"},
      {"del\x7f", "del%7F"},
      {"bad \xff\xfe utf8", "bad \xff\xfe utf8"},
      {"\xe6\x97\xa5\xe6\x9c\xac.txt", "\xe6\x97\xa5\xe6\x9c\xac.txt"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(EscapeLogHostName(c.host), c.escaped) << c.host;
    EXPECT_EQ(UnescapeLogHostName(c.escaped), c.host) << c.host;
    std::string line = "longna~1.txt        4 01-03-27 04:09a " + noDescription;
    AppendLogHostField(line, c.host);
    EXPECT_EQ(line.size(), kLogHostFieldTab + 1 + c.escaped.size());
    EXPECT_EQ(line[kLogHostFieldTab], '\t');
    ASSERT_TRUE(LogHostField(line));
    EXPECT_EQ(UnescapeLogHostName(*LogHostField(line)), c.host);
    EXPECT_EQ(LogLineText(line).size(), kLogHostFieldTab);
  }
  // A book line, whatever it holds, has no field.
  EXPECT_FALSE(LogHostField("readme.txt       1234 03-15-96 02:05p a\tdescription with a tab"));
  EXPECT_EQ(UnescapeLogHostName("50%-off %4"), "50%-off %4");  // no two hex digits: as it stands
}

// C:\PICS with camera photos whose long names share one stem.
class HostNamesInTheLog : public ::testing::Test {
 protected:
  TempTree tree;
  std::unique_ptr<TestEnv> env_;

  HostNamesInTheLog() {
    tree.File("c/PICS/IMG_20240101_00001.jpg", std::string(3333, 'x'));
    tree.File("c/PICS/IMG_20240102_00002.jpg", std::string(1111, 'y'));
  }
  TestEnv& Load() {
    env_.reset();
    env_ = std::make_unique<TestEnv>("", std::vector<platform::DriveMapping>{Drive('C', tree.Path("c"))});
    tolv::test::Load(*env_, "C:\\PICS\\*.*");
    return *env_;
  }
  std::string Log() const { return tree.Read("c/PICS/PICS.l@g"); }
  // The description of the listed file of this host name.
  std::string DescriptionOf(const std::string& host) const {
    const EntryList& list = env_->S().entryList;
    for (std::size_t i = 1; i < list.size(); ++i) {
      if (!list[i].file.Listed() || list.HostName(i) != host) continue;
      return list[i].size() < 38 ? "<none>" : TrimTrailing(list[i].substr(38));
    }
    return "<not listed>";
  }
  static std::string TrimTrailing(std::string text) { return text.erase(text.find_last_not_of(' ') + 1); }
  // A log line for the file `host`, listed as `alias`, with a description.
  static std::string Line(const std::string& alias, const std::string& description, const std::string& host) {
    std::string line = alias;
    line.resize(entryWidth, ' ');
    line += " " + description;
    if (!host.empty()) AppendLogHostField(line, host);
    return line;
  }
  void WriteLog(const std::vector<std::string>& lines) {
    std::string text = ColourLine(ColourScheme{}) + "\r\n";
    for (const auto& l : lines) text += l + "\r\n";
    tree.File("c/PICS/PICS.l@g", text);
  }
};

TEST_F(HostNamesInTheLog, DescriptionsStayWithTheirFilesWhileSiblingsComeAndGo) {
  WriteLog({Line("img_20~2.jpg", "Beach sunset, Sardinia", "IMG_20240102_00002.jpg")});
  // Another program adds a photo: every alias after it shifts.
  tree.File("c/PICS/IMG_20231231_00000.jpg", "z");
  for (const char* step : {"a sibling added", "listed again", "the sibling gone"}) {
    SCOPED_TRACE(step);
    if (std::string(step) == "the sibling gone") fs::remove(tree.Path("c/PICS/IMG_20231231_00000.jpg"));
    Load();
    EXPECT_EQ(DescriptionOf("IMG_20240102_00002.jpg"), "Beach sunset, Sardinia");
    EXPECT_EQ(DescriptionOf("IMG_20240101_00001.jpg"), noDescription);
    // The rewritten log names the file by its host name, after its line's
    // 78 characters.
    EXPECT_NE(Log().find("\tIMG_20240102_00002.jpg\r\n"), std::string::npos);
    EXPECT_EQ(Log().find("Beach sunset, Sardinia"), Log().rfind("Beach sunset, Sardinia"));
  }
}

TEST_F(HostNamesInTheLog, ALineOfAFileThatIsGoneGoesToNoOtherFile) {
  WriteLog({Line("img_20~1.jpg", "was here once", "IMG_20000101_99999.jpg")});
  Load();
  EXPECT_EQ(DescriptionOf("IMG_20240101_00001.jpg"), noDescription);
  EXPECT_EQ(Log().find("was here once"), std::string::npos);
}

TEST_F(HostNamesInTheLog, AnOldLogWithoutHostNamesMergesByName) {
  WriteLog({Line("img_20~2.jpg", "written before host names", "")});
  Load();
  EXPECT_EQ(DescriptionOf("IMG_20240102_00002.jpg"), "written before host names");
  // From now on the line carries the name of the file it went to.
  const std::string log = Log();
  EXPECT_NE(log.find("written before host names"), std::string::npos);
  EXPECT_NE(log.find("\tIMG_20240102_00002.jpg\r\n"), std::string::npos);
}

TEST_F(HostNamesInTheLog, NamesWithControlBytesAndInvalidUtf8AreWrittenAndMatched) {
  const std::vector<std::string> hosts = {"a\tb.jpg", "c\rd.jpg", "e\nf.jpg", "50% off.jpg", "bad\xff.jpg"};
  for (const auto& h : hosts) tree.File("c/PICS/" + h, h);
  Load();
  std::string log = Log();
  for (const auto& h : hosts)
    EXPECT_NE(log.find("\t" + EscapeLogHostName(h) + "\r\n"), std::string::npos) << h;
  // Every line of the log is one line: no control byte of a name breaks it.
  EXPECT_EQ(CrLfLines(log).size(), 1 + env_->S().entryList.size() - 3);
  // Descriptions written into those lines come back to their files, and a
  // listing that changes nothing leaves the log byte for byte.
  std::string described;
  for (const auto& line : CrLfLines(log)) {
    std::string text = line;
    if (auto field = LogHostField(line); field && UnescapeLogHostName(*field) == "c\rd.jpg")
      text = Line(line.substr(0, 12), "carriage return", "c\rd.jpg");
    described += text + "\r\n";
  }
  tree.File("c/PICS/PICS.l@g", described);
  Load();
  EXPECT_EQ(DescriptionOf("c\rd.jpg"), "carriage return");
  EXPECT_EQ(DescriptionOf("a\tb.jpg"), noDescription);
  log = Log();
  Load();
  EXPECT_EQ(Log(), log);
}

}  // namespace
}  // namespace tolv::test
