#pragma once
// The fields of one entry line of a directory log: the name field
// (columns 1-12), the description (columns 39-78), and the host name field
// that follows the 78 characters, after a tab, in the line of an entry that
// goes by an alias. Bytes below 32, 127 and "%" of a host name are written
// as "%" and two hex digits.
#include <optional>
#include <string>
#include <string_view>

namespace tolv {

struct LogLineFields {
  std::string name;                     // columns 1-12 without blanks around
  std::string description;              // columns 39-78 without trailing blanks
  std::optional<std::string> hostName;  // the host name field, unescaped
};

// The fields of an entry line (its line end already removed).
LogLineFields SplitLogLine(std::string_view line);

// Whether a description is the default one (38 "-"), or none at all.
bool IsNoDescription(std::string_view description);

// A host name as the log writes it, and back (the log's own escaping, see
// log_host_field.h: a "%" without two hex digits after it stands for
// itself).
std::string EscapeHostName(std::string_view hostName);
std::optional<std::string> UnescapeHostName(std::string_view field);

// The log line of an entry: the book's line (name field to description,
// cut at 78 characters) as it is for an entry without an alias; for one
// with an alias (`aliased`), padded to 78 characters, a tab and the host
// name field.
std::string LogLineFor(std::string_view bookLine, std::string_view hostName, bool aliased);

}  // namespace tolv
