#pragma once
// Loading a text file (or a directory log without its colour line) into the
// viewer's line store.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "program/program_state.h"
#include "viewer/viewer.h"

namespace tolv {

// The memory the line store may use: a file longer than this less the
// reserve is refused.
inline constexpr std::int64_t kTextMemory = 8 * 1024 * 1024;
inline constexpr std::int64_t kTextReserve = 3000;

// Cuts bytes into lines. A line ends at CR, at LF, or at CR LF (Unix and
// DOS text alike, as the directory log's reader cuts them); NUL bytes are
// dropped as if absent; character 26 ends the last line and the text. Lines
// are stored as read: the loader decodes and masks them.
class LineSplitter {
 public:
  LineSplitter(int skipLines, std::size_t maxLines);
  // Takes the next bytes. Returns false once no more input is wanted (the
  // end-of-file mark was met, or there are too many lines).
  bool Feed(std::string_view bytes);
  // The end of the input: ends a last line that has begun.
  void Finish();
  bool TooManyLines() const { return tooMany_; }
  std::vector<std::string>& Lines() { return lines_; }

 private:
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
// first line (the log's colour line). View mode shows a UTF-8 text file
// decoded (DecodeUtf8Lines); the log is the program's own code page 437
// file and is never decoded. Every line is then masked (MaskControls).
LoadResult LoadTextLines(ProgramState& state, Viewer& viewer);

}  // namespace tolv
