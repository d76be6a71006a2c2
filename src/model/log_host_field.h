#pragma once
// The host-name field of a directory log line. The line of an entry listed
// under an alias carries its host name after the 78 characters of its
// name, facts and description: the text padded to 78 characters, a tab,
// then the host name with the bytes below 32, 127 and "%" written as "%"
// and two hex digits. A log line is matched to its file by that name when
// it has one, as an alias passes to another file whenever a name of the
// same stem appears or vanishes; by its 12-character name otherwise. Lines
// of entries without an alias have no field, so a log of 8.3 names is as
// it always was.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "program/entry_list.h"

namespace tolv {

// Where the field's tab stands (from 0): right after the 78 characters.
inline constexpr std::size_t kLogHostFieldTab = 78;

std::string EscapeLogHostName(std::string_view hostName);
// The host name of an escaped field; a "%" without two hex digits after it
// stands for itself.
std::string UnescapeLogHostName(std::string_view field);
// The escaped field of a log line (after its tab); nothing for a line
// without one.
std::optional<std::string_view> LogHostField(std::string_view line);
// The line without its field (the whole line when it has none).
std::string_view LogLineText(std::string_view line);
// Gives a line of the 78 characters the field: padded or cut to 78, a tab,
// and the escaped field `escaped` (as LogHostField returns it).
void AppendEscapedLogHostField(std::string& line, std::string_view escaped);
void AppendLogHostField(std::string& line, std::string_view hostName);
// The log line of entry `i` without a line end: its first 78 characters,
// and its host name where it is listed under an alias.
void AppendLogLine(const EntryList& list, std::size_t i, std::string& out);
std::string LogLineOf(const EntryList& list, std::size_t i);

}  // namespace tolv
