#include "viewer/line_store.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "model/log_host_field.h"
#include "viewer/utf8_text.h"
#include "viewer/view_file.h"

namespace tolv {

namespace {

constexpr char kEndOfFileMark = 26;
// Lines are indexed and read back in pieces of this size.
constexpr std::size_t kPiece = std::size_t{256} * 1024;
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

bool HasNonAscii(std::string_view bytes) {
  std::uint64_t any = 0;
  std::size_t i = 0;
  for (; i + 8 <= bytes.size(); i += 8) {
    std::uint64_t word = 0;
    std::memcpy(&word, bytes.data() + i, 8);
    any |= word;
  }
  for (; i < bytes.size(); ++i) any |= static_cast<unsigned char>(bytes[i]);
  return (any & 0x8080808080808080ULL) != 0;
}

bool Has(std::string_view bytes, char c) { return std::memchr(bytes.data(), c, bytes.size()) != nullptr; }

}  // namespace

// Cuts the bytes into lines piece by piece, as they are read, and checks on
// the way whether every line is valid UTF-8.
class LineIndexer {
 public:
  LineIndexer(LineStore& store, bool log) : store_(store), skip_(log ? 1 : 0), checkUtf8_(!log) {}

  // Takes the bytes at `offset`. Returns false once the end mark was met.
  bool Feed(std::int64_t offset, std::string_view bytes) {
    // A piece after a CR goes byte by byte: an LF at its start, perhaps
    // after NULs, belongs to that CR.
    const bool plain = !afterReturn_ && !Has(bytes, '\r') && !Has(bytes, '\0') &&
                       !Has(bytes, kEndOfFileMark) && !(checkUtf8_ && valid_ && HasNonAscii(bytes));
    if (plain) {
      Fast(offset, bytes);
    } else {
      Slow(offset, bytes, 0, bytes.size());
    }
    return !done_;
  }

  void Finish(std::int64_t size) {
    if (!done_) {
      if (lineOpen_) EndLine(size);
      store_.textEnd_ = size;
    }
    store_.decoded_ = checkUtf8_ && valid_ && nonAscii_;
  }

 private:
  LineStore& store_;
  int skip_;
  bool checkUtf8_;
  std::int64_t lineStart_ = 0;
  bool lineOpen_ = false;
  bool afterReturn_ = false;
  bool done_ = false;
  // UTF-8: every line so far valid; a non-ASCII character seen; the
  // continuation bytes still wanted by the character begun, and the range
  // of the next one.
  bool valid_ = true;
  bool nonAscii_ = false;
  int wanted_ = 0;
  unsigned char low_ = 0x80, high_ = 0xBF;

  void EndLine(std::int64_t next) {
    if (skip_ > 0) {
      --skip_;
    } else {
      store_.starts_.push_back(static_cast<std::uint32_t>(lineStart_));
    }
    if (wanted_ > 0) valid_ = false;  // a character cut short by the line end
    wanted_ = 0;
    lineStart_ = next;
    lineOpen_ = false;
  }

  void CheckByte(unsigned char b) {
    if (wanted_ > 0) {
      if (b < low_ || b > high_) {
        valid_ = false;
        return;
      }
      low_ = 0x80;
      high_ = 0xBF;
      --wanted_;
      return;
    }
    if (b < 0x80) return;
    nonAscii_ = true;
    low_ = 0x80;
    high_ = 0xBF;
    if (b >= 0xC2 && b <= 0xDF) {
      wanted_ = 1;
    } else if (b >= 0xE0 && b <= 0xEF) {
      wanted_ = 2;
      if (b == 0xE0) low_ = 0xA0;
      if (b == 0xED) high_ = 0x9F;
    } else if (b >= 0xF0 && b <= 0xF4) {
      wanted_ = 3;
      if (b == 0xF0) low_ = 0x90;
      if (b == 0xF4) high_ = 0x8F;
    } else {
      valid_ = false;
    }
  }

  // Text with LF line ends only, no NUL, no end mark, and nothing left to
  // check for UTF-8.
  void Fast(std::int64_t offset, std::string_view bytes) {
    const char* p = bytes.data();
    const char* end = p + bytes.size();
    while (const void* found = std::memchr(p, '\n', static_cast<std::size_t>(end - p))) {
      const char* lf = static_cast<const char*>(found);
      EndLine(offset + (lf + 1 - bytes.data()));
      p = lf + 1;
    }
    if (p < end) lineOpen_ = true;
  }

  // Byte by byte.
  void Slow(std::int64_t offset, std::string_view bytes, std::size_t from, std::size_t to) {
    for (std::size_t i = from; i < to; ++i) {
      const char b = bytes[i];
      const std::int64_t at = offset + static_cast<std::int64_t>(i);
      if (b == '\0') continue;
      if (afterReturn_) {
        afterReturn_ = false;
        if (b == '\n') {
          lineStart_ = at + 1;
          continue;
        }
      }
      if (b == kEndOfFileMark) {
        if (lineOpen_) EndLine(at);
        store_.textEnd_ = at;
        done_ = true;
        return;
      }
      if (b == '\r') {
        EndLine(at + 1);
        afterReturn_ = true;
        continue;
      }
      if (b == '\n') {
        EndLine(at + 1);
        continue;
      }
      if (checkUtf8_ && valid_) CheckByte(static_cast<unsigned char>(b));
      lineOpen_ = true;
    }
  }
};

Result<LineStore> LineStore::Build(Reader read, std::int64_t size, bool log) {
  LineStore store;
  store.read_ = std::move(read);
  store.log_ = log;
  LineIndexer indexer(store, log);
  auto piece = std::make_unique_for_overwrite<char[]>(kPiece);
  for (std::int64_t offset = 0; offset < size;) {
    const auto want =
        static_cast<std::size_t>(std::min<std::int64_t>(static_cast<std::int64_t>(kPiece), size - offset));
    auto got = store.read_(offset, piece.get(), want);
    if (!got) return Failure{got.code()};
    if (*got == 0) {
      size = offset;  // the file has become shorter since it was opened
      break;
    }
    if (!indexer.Feed(offset, std::string_view(piece.get(), *got))) break;
    offset += static_cast<std::int64_t>(*got);
  }
  indexer.Finish(size);
  return store;
}

LineStore LineStore::FromBytes(std::string_view bytes, bool log) {
  const std::string copy(bytes);
  Reader read = [copy](std::int64_t offset, char* data, std::size_t size) -> Result<std::size_t> {
    if (offset >= static_cast<std::int64_t>(copy.size())) return std::size_t{0};
    const std::size_t n = std::min(size, copy.size() - static_cast<std::size_t>(offset));
    std::copy_n(copy.data() + offset, n, data);
    return n;
  };
  return std::move(*Build(std::move(read), static_cast<std::int64_t>(copy.size()), log));
}

std::string_view LineStore::RawBytes(int n) const {
  const auto index = static_cast<std::size_t>(n - 1);
  const std::int64_t start = starts_[index];
  const std::int64_t end = index + 1 < starts_.size() ? starts_[index + 1] : textEnd_;
  const std::int64_t pieceEnd = pieceStart_ + static_cast<std::int64_t>(piece_.size());
  if (start < pieceStart_ || end > pieceEnd) {
    // Read from the line on, so that the lines after it come with it.
    const std::size_t want = std::max(static_cast<std::size_t>(end - start), kPiece);
    piece_.resize(want);
    std::size_t have = 0;
    while (read_ && have < want) {
      auto got = read_(start + static_cast<std::int64_t>(have), piece_.data() + have, want - have);
      if (!got || *got == 0) break;  // a file cut short since: the rest of the line is missing
      have += *got;
    }
    piece_.resize(have);
    pieceStart_ = start;
  }
  const auto from = static_cast<std::size_t>(start - pieceStart_);
  if (from >= piece_.size()) return {};
  std::string_view bytes = std::string_view(piece_).substr(from, static_cast<std::size_t>(end - start));
  const std::size_t lineEnd = bytes.find_first_of(std::string_view("\r\n\x1a", 3));
  return bytes.substr(0, lineEnd);
}

std::string LineStore::Text(int n) const {
  if (n < 1 || n > Count()) return {};
  if (auto it = edited_.find(n); it != edited_.end()) return it->second;
  return LoadedText(n);
}

std::string LineStore::LoadedText(int n) const {
  if (n < 1 || n > Count()) return {};
  std::string line(RawBytes(n));
  std::erase(line, '\0');
  if (log_ && LogHostField(line)) line.resize(kLogHostFieldTab);
  if (decoded_) {
    if (n == 1 && line.starts_with(kByteOrderMark)) line.erase(0, kByteOrderMark.size());
    DecodeUtf8Line(line);
  }
  MaskControls(line);
  return line;
}

std::string LineStore::HostField(int n) const {
  if (!log_ || n < 1 || n > Count()) return {};
  std::string line(RawBytes(n));
  std::erase(line, '\0');
  const std::optional<std::string_view> field = LogHostField(line);
  return field ? std::string(*field) : std::string();
}

std::string LineStore::ColourLine() const {
  if (!log_ || !read_) return {};
  // A colour line is short: a longer first line is taken in part.
  const std::int64_t end = std::min<std::int64_t>(starts_.empty() ? textEnd_ : starts_.front(), 1 << 20);
  std::string line(static_cast<std::size_t>(end), '\0');
  std::size_t have = 0;
  while (have < line.size()) {
    auto got = read_(static_cast<std::int64_t>(have), line.data() + have, line.size() - have);
    if (!got || *got == 0) break;
    have += *got;
  }
  line.resize(have);
  line.resize(std::min(line.size(), line.find_first_of(std::string_view("\r\n\x1a", 3))));
  std::erase(line, '\0');
  return line;
}

std::string* LineStore::Edit(int n) {
  if (n < 1 || n > Count()) return nullptr;
  auto it = edited_.find(n);
  if (it == edited_.end()) it = edited_.emplace(n, Text(n)).first;
  return &it->second;
}

}  // namespace tolv
