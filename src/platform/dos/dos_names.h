#pragma once
// 8.3 names: which host names are valid DOS names, the ~N aliases given to
// the others, DOS wildcard matching, and the checks on names the program
// asks to create.
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tolv::platform {

// A-Z, a-z, 0-9 and ! # $ % & ' ( ) - @ ^ _ { } ~
bool IsDosNameChar(unsigned char c);
// Base of 1-8 name characters, optionally "." and an extension of 1-3.
bool IsValid83(std::string_view name);
std::string UpperAscii(std::string_view text);

// The DOS names of the entries of one directory, in the order given.
// A valid 8.3 name shared by no other entry case-insensitively keeps its
// name, upper-cased. Every other name gets STEM~N[.EXT]: up to six name
// characters of the part before the last extension (leading dots and other
// characters dropped) and up to three of the last extension. N counts from
// 1 within the names sharing stem and extension, in byte order of the host
// names, skipping names already taken; the stem gets shorter when N needs
// more digits. Runs in O(n log n): each group finds its next free number
// without trying the taken ones one by one.
std::vector<std::string> AssignAliases(const std::vector<std::string>& hostNames);

// A name in the blank-padded 11-character form (8 base, 3 extension). For a
// pattern, "*" fills the rest of its field with "?". Longer fields are cut.
using Fcb = std::array<char, 11>;
Fcb ToFcb(std::string_view name);
// DOS matching: "?" matches any character, the padding included, so "*.*"
// matches every name and "*" only names without an extension. Case does not
// matter. An empty pattern matches nothing.
bool MatchPattern(std::string_view pattern, std::string_view dosName);
bool HasWildcards(std::string_view name);
// A pattern that every name matches ("*.*", "????????.???").
bool MatchesEverything(std::string_view pattern);

// A name component given by the program, as DOS reads it: the base cut to
// 8 and the extension to 3 characters, case kept; "NAME." is "NAME". Empty
// when it cannot be a DOS name (no base, more than one dot, a character
// outside the set).
std::optional<std::string> NormaliseDosName(std::string_view name);

}  // namespace tolv::platform
