#pragma once
// The list lines of one directory. Element 0 is the normalised path
// specification, then the directory-type entries, then the file lines, then
// two spare empty elements. Positions (from 1): name 1-12, size 13-21, date
// 23-30, time 32-36, "a"/"p" 37, mark 38, description from 39.
//
// A file line also carries what the listing found of its file (which file
// it is, its host name), which moves with the line wherever the list puts
// it: its DOS name is only how it is shown and typed, and another program
// can give that name to another file at any moment.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "fs/listed_file.h"

namespace tolv {

// The text of a list line, kept small as a directory may list hundreds of
// thousands of files: the first 38 characters (the file line and its mark)
// in place, and what follows them only where it is not the default
// description, which every file without one of its own carries. A line
// behaves as a string of its characters; Text() gives them as one.
class EntryLine {
 public:
  static constexpr std::size_t kHeadWidth = 38;  // the file line and the mark

  EntryLine() = default;
  EntryLine(std::string_view text) { assign(text); }
  EntryLine(const std::string& text) : EntryLine(std::string_view(text)) {}
  EntryLine(const char* text) : EntryLine(std::string_view(text)) {}
  EntryLine(std::size_t count, char c) { resize(count, c); }
  EntryLine(const EntryLine& other);
  // A line moved from is empty.
  EntryLine(EntryLine&& other) noexcept;
  EntryLine& operator=(const EntryLine& other);
  EntryLine& operator=(EntryLine&& other) noexcept;
  ~EntryLine() = default;
  // A new text keeps the file: the line of the same entry, written anew.
  EntryLine& operator=(std::string_view text) {
    assign(text);
    return *this;
  }
  EntryLine& operator=(const std::string& text) { return *this = std::string_view(text); }
  EntryLine& operator=(const char* text) { return *this = std::string_view(text); }

  std::size_t size() const { return headSize_ + Description().size(); }
  std::size_t length() const { return size(); }
  bool empty() const { return headSize_ == 0; }
  char operator[](std::size_t i) const { return i < kHeadWidth ? head_[i] : Description()[i - kHeadWidth]; }
  // A character after the head makes the rest of the line a text of its own.
  char& operator[](std::size_t i);
  // The first up to 38 characters.
  std::string_view Head() const { return {head_.data(), headSize_}; }
  // The characters after the head: the description from column 39.
  std::string_view Description() const;
  // The characters from position `pos` (from 0), at most `count` of them.
  std::string substr(std::size_t pos, std::size_t count = std::string::npos) const;
  std::string Text() const;
  // Appends at most `limit` characters of the line to `out`.
  void AppendTo(std::string& out, std::size_t limit = std::string::npos) const;

  void assign(std::string_view text);
  void resize(std::size_t count, char c = '\0');
  EntryLine& operator+=(std::string_view text);
  EntryLine& operator+=(char c) { return *this += std::string_view(&c, 1); }

  friend bool operator==(const EntryLine& line, std::string_view text) {
    return line.size() == text.size() && line.Head() == text.substr(0, line.headSize_) &&
           line.Description() == text.substr(line.headSize_);
  }
  friend bool operator==(const EntryLine& line, const std::string& text) {
    return line == std::string_view(text);
  }
  friend bool operator==(const EntryLine& line, const char* text) { return line == std::string_view(text); }
  friend bool operator==(const EntryLine& a, const EntryLine& b) { return a == std::string_view(b.Text()); }

  ListedFile file;

 private:
  // What follows the head: nothing, the default description, or `tail_`.
  enum class Tail : std::uint8_t { None, NoDescription, Own };
  std::unique_ptr<std::string> tail_;
  std::array<char, kHeadWidth> head_{};
  std::uint8_t headSize_ = 0;
  Tail tailKind_ = Tail::None;

  // The tail as a text of its own, to be changed.
  std::string& OwnTail();
  // Back to the compact form where the tail holds nothing or the default.
  void CompactTail();
};

class EntryList : public std::vector<EntryLine> {
 public:
  using std::vector<EntryLine>::vector;
  using std::vector<EntryLine>::operator=;

  // The host names the file lines keep apart (see ListedFile).
  HostNameStore hostNames;

  // The host name of entry `i` as the listing found it; its name field,
  // trimmed, for an entry that no listing found.
  std::string HostName(std::size_t i) const;
  // The name a command gives the services for entry `i`: its host name
  // exactly (a host-name component), or the name field for an entry that
  // no listing found.
  std::string CommandName(std::size_t i) const;
  // Whether entry `i` is listed under an alias.
  bool HasAlias(std::size_t i) const;
};

// A number of entries (directory-type entries, file lines).
using EntryCount = std::int64_t;

inline constexpr int entryWidth = 37;
inline constexpr int markColumn = 38;
inline constexpr int descriptionColumn = 39;
inline constexpr int logLineLimit = 78;
inline constexpr unsigned char kMarkChar = 251;
// The default description: 38 "-".
inline const std::string noDescription(38, '-');

}  // namespace tolv
