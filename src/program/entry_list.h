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
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "fs/listed_file.h"

namespace tolv {

class EntryLine : public std::string {
 public:
  EntryLine() = default;
  EntryLine(const std::string& text) : std::string(text) {}
  EntryLine(std::string&& text) : std::string(std::move(text)) {}
  EntryLine(const char* text) : std::string(text) {}
  EntryLine(std::string_view text) : std::string(text) {}
  EntryLine(std::size_t count, char c) : std::string(count, c) {}
  // A new text keeps the file: the line of the same entry, written anew.
  using std::string::operator=;

  ListedFile file;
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
