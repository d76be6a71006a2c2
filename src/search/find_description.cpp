/*
 * Searches the descriptions in the log of each directory that the tree walk visits. Visit finds
 * the log among the directory's files and hands its text to Search, which takes it line by line
 * and passes each match to Show. Show draws the match, notes it on the page and pauses when the
 * page is full. Row and count are references into the caller's tally, so they carry on from one
 * directory to the next.
 */
#include "search/find_description.h"

#include <string>

#include "fs/host_queries.h"
#include "model/directory_log.h"
#include "model/log_line_fields.h"
#include "search/search_screen.h"

namespace tolv {
namespace {

// A log larger than this is not the program's own.
constexpr std::size_t kLogLimit = std::size_t{16} * 1024 * 1024;

// The file name of a directory's own log, as its listing names it.
std::string OwnLogName(const std::string& dosDir) {
  // "C:\GAMES\CHESS\" gives "\GAMES\CHESS"; a root gives "\".
  std::string text = dosDir.substr(2);
  if (text.size() > 1 && text.back() == '\\') text.pop_back();
  LogFileName(text, dosDir);
  return text;
}

bool EqualsFolded(std::string_view a, std::string_view b) {
  return a.size() == b.size() && FoldCase(a) == FoldCase(b);
}

class DescriptionWalk {
 public:
  DescriptionWalk(ProgramState& state, std::string_view text, SearchTally& tally, HitPage& page)
      : state_(state),
        text_(FoldCase(text)),
        resultRow_(tally.resultRow),
        foundCount_(tally.foundCount),
        page_(page) {}

  bool Visit(const WalkedDirectory& dir) {
    ShowSearchHeading(state_.console, dir.dosPath);
    const std::string logName = OwnLogName(dir.dosPath);
    for (const auto& [hostName, dosName] : dir.files) {
      if (!EqualsFolded(dosName, logName)) continue;
      if (auto log = ReadWalkedFile(dir, hostName, kLogLimit)) Search(dir.dosPath, *log);
      break;
    }
    // False stops the walk. ESC is looked at here only between directories, while a chosen hit
    // also ends the line loop in Search.
    return !page_.Chosen() && state_.console.KeyWaiting() != key::Esc;
  }

 private:
  ProgramState& state_;
  const std::string text_;
  int& resultRow_;
  int& foundCount_;
  HitPage& page_;

  void Search(const std::string& directory, std::string_view log) {
    bool colourLine = true;
    while (!log.empty() && !page_.Chosen()) {
      std::size_t end = log.find('\n');
      std::string_view line = log.substr(0, end);
      // A last line without LF has to empty the view here: npos + 1 wraps to 0, so substr would
      // return the same text and the loop would never end.
      log = end == std::string_view::npos ? std::string_view() : log.substr(end + 1);
      if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
      if (colourLine) {
        colourLine = false;
        continue;
      }
      const LogLineFields fields = SplitLogLine(line);
      if (IsNoDescription(fields.description) || fields.name.empty()) continue;
      // text_ was folded once in the constructor, so only the description is folded here; the line
      // shown keeps its own case.
      if (FoldCase(fields.description).find(text_) == std::string::npos) continue;
      Show(directory, fields);
    }
  }

  void Show(const std::string& directory, const LogLineFields& fields) {
    ShowResultLine(state_.console,
                   DescriptionResultLine(directory, fields.name, fields.description, fields.hostName),
                   resultRow_);
    // Noted before the row moves on, because the highlight later paints the row stored with the
    // hit.
    page_.Add({resultRow_, directory, fields.name, fields.hostName});
    ++resultRow_;
    ++foundCount_;
    // The page's last result row is two above the screen's last: 23 of 25.
    if (resultRow_ > state_.console.Rows() - 2) {
      // With 25 rows, a hit on row 23 moves the row to 24, past the limit, and the next one starts
      // at row 3. The reset comes before the pause, so the tally is right even when the return
      // below is taken.
      resultRow_ = 3;
      if (PausePage(state_, &page_)) return;
      ShowSearchHeading(state_.console, directory);
    }
  }
};

}  // namespace

std::string FoldCase(std::string_view text) {
  // Code page 437 letters with a capital: the lower-case ones map onto it.
  static constexpr unsigned char kLower[] = {0x81, 0x82, 0x84, 0x86, 0x87, 0x91, 0x94, 0xA4};
  // Paired with kLower by index (81h becomes 9Ah), so both tables must keep the same length and
  // order.
  static constexpr unsigned char kUpper[] = {0x9A, 0x90, 0x8E, 0x8F, 0x80, 0x92, 0x99, 0xA5};
  std::string out(text);
  for (char& ch : out) {
    // Where char is signed, a byte such as 81h would be negative and match nothing in kLower.
    const unsigned char c = static_cast<unsigned char>(ch);
    if (c >= 'a' && c <= 'z') {
      ch = static_cast<char>(c - 'a' + 'A');
      continue;
    }
    for (std::size_t i = 0; i < sizeof kLower; ++i) {
      if (c == kLower[i]) ch = static_cast<char>(kUpper[i]);
    }
  }
  return out;
}

std::string DescriptionResultLine(std::string_view directory, std::string_view name,
                                  std::string_view description, const std::optional<std::string>& hostName) {
  std::string line = std::string(directory) + std::string(name) + "  " + std::string(description);
  if (hostName) line += "  [" + EscapeHostName(*hostName) + "]";
  return line;
}

bool FindDescriptions(ProgramState& state, const std::string& startDir, std::string_view text,
                      SearchTally& tally, HitPage& page) {
  DescriptionWalk walk(state, text, tally, page);
  auto walked = state.dos.WalkTree(startDir, [&walk](const WalkedDirectory& dir) { return walk.Visit(dir); });
  return walked.ok();
}

}  // namespace tolv
