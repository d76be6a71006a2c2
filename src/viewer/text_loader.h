#pragma once
// Loading a text file (or a directory log without its colour line) into the
// viewer's line store.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "shell/program_state.h"
#include "viewer/viewer.h"

namespace tolv {

// The memory the line store may use: a file longer than this less the
// reserve is refused.
inline constexpr std::int64_t kTextMemory = 8 * 1024 * 1024;
inline constexpr std::int64_t kTextReserve = 3000;

// Cuts bytes into lines. A line ends at CR (an LF right after it belongs to
// the line end); NUL bytes are dropped as if absent; character 26 ends the
// last line and the text. With `lineFeedEndsLine` a lone LF ends a line as
// well (the directory log's reader does the same); otherwise it stays in
// the line. Lines are stored masked (MaskControls).
class LineSplitter {
 public:
  LineSplitter(bool lineFeedEndsLine, int skipLines, std::size_t maxLines);
  // Takes the next bytes. Returns false once no more input is wanted (the
  // end-of-file mark was met, or there are too many lines).
  bool Feed(std::string_view bytes);
  // The end of the input: ends a last line that has begun.
  void Finish();
  bool TooManyLines() const { return tooMany_; }
  std::vector<std::string>& Lines() { return lines_; }

 private:
  bool lineFeedEndsLine_;
  int skip_;
  std::size_t maxLines_;
  std::vector<std::string> lines_;
  std::string current_;
  bool lineOpen_ = false;
  bool afterReturn_ = false;
  bool done_ = false;
  bool tooMany_ = false;
  void EndLine();
};

enum class LoadResult {
  Loaded,
  Failed,   // a file statement failed; the error trap reported it
  Refused,  // too long for the memory or more than 1500 lines
};

// Opens viewer.fileName and fills viewer.textLines. Edit mode drops the
// first line (the log's colour line).
LoadResult LoadTextLines(ProgramState& state, Viewer& viewer);

}  // namespace tolv
