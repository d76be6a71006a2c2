#pragma once
// The viewer's lines: an index of where each line starts in the file, and
// the lines read back from the file as they are shown. Memory grows with
// the number of lines, not with the file; only lines changed in edit mode
// are kept whole.
//
// A line ends at CR, at LF, or at CR LF (Unix and DOS text alike, as the
// directory log's reader cuts them); NUL bytes are dropped as if absent;
// character 26 ends the last line and the text.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "util/result.h"

namespace tolv {

class LineStore {
 public:
  // Reads up to `size` bytes at an offset; 0 at the end.
  using Reader = std::function<Result<std::size_t>(std::int64_t offset, char* data, std::size_t size)>;

  LineStore() = default;

  // Indexes `size` bytes. A log (edit mode) drops its first line, the
  // colour line, and is the program's own code page 437 text; any other
  // file that is valid UTF-8 with a non-ASCII character is shown decoded,
  // without a byte order mark at its start.
  static Result<LineStore> Build(Reader read, std::int64_t size, bool log);
  // The same for bytes in memory.
  static LineStore FromBytes(std::string_view bytes, bool log);

  int Count() const { return static_cast<int>(starts_.size()); }
  bool Decoded() const { return decoded_; }
  // Line n (from 1) as shown: decoded, control codes masked. Empty past the
  // end.
  std::string Text(int n) const;
  // Line n as it was read, whatever edit mode has made of it since.
  std::string LoadedText(int n) const;
  // Line n made changeable (edit mode); nullptr past the end.
  std::string* Edit(int n);
  // A log's colour line as it was read (the line the store drops).
  std::string ColourLine() const;
  // A log's line n: the host-name field after its 78 characters, escaped
  // as the log keeps it (see model/log_host_field.h); empty for a line
  // without one. Text never holds it, so it is never shown, searched or
  // changed.
  std::string HostField(int n) const;

 private:
  friend class LineIndexer;
  Reader read_;
  std::vector<std::uint32_t> starts_;  // the offset of each line's first byte
  std::int64_t textEnd_ = 0;           // where the text ends: the end mark or the end of the file
  bool decoded_ = false;
  bool log_ = false;
  std::unordered_map<int, std::string> edited_;
  // The last piece read, from which lines next to each other are taken.
  mutable std::string piece_;
  mutable std::int64_t pieceStart_ = 0;
  std::string_view RawBytes(int n) const;
};

}  // namespace tolv
