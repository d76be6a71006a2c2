#pragma once
// Taking a command line apart: the "> file" redirection at its end, the
// command word and the rest, and quoting a host path for /bin/sh.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tolv::platform {

struct Redirection {
  std::string target;   // a DOS name; may be empty ("dir >")
  bool append = false;  // ">>"
};

struct SplitLine {
  std::string command;  // the line without the redirection, trailing blanks removed
  std::optional<Redirection> redirection;
};

// The interpreter's own redirection is the last unquoted ">" or ">>" of the
// line when a single plain word (or nothing) follows it: "DIR C:\*.* > T@L@1".
// Host shell redirections are left in the command for /bin/sh: a ">" after a
// descriptor number ("2>x"), next to "&" (">&2", "&>x"), or followed by more
// than one word or by shell syntax ("> a | more").
// With `shellQuotes` false (the built-in DIR and TREE, whose arguments never
// reach a shell) quotes are ordinary characters, as they are in DOS names
// such as BOB'S~1.
SplitLine SplitRedirection(std::string_view line, bool shellQuotes = true);

struct CommandWord {
  std::string word;  // the first blank-separated word
  std::string rest;  // everything after it, unchanged (its leading blank included)
};
CommandWord SplitCommandWord(std::string_view command);

// The blank-separated words of a text.
std::vector<std::string> Words(std::string_view text);

bool EqualsIgnoreCase(std::string_view a, std::string_view b);

// The text as one /bin/sh word that stands for exactly these bytes: in
// single quotes, an embedded quote written as '\''.
std::string ShellQuote(std::string_view bytes);

}  // namespace tolv::platform
