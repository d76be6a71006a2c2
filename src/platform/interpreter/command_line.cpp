/*
 * Cuts typed command lines into parts by scanning string views for blanks, quotes and '>', without
 * any stored state. SplitRedirection has to see the whole line first, because the '>' that counts
 * is the last one; its command part can then go to SplitCommandWord, which leaves the arguments
 * untouched, or to Words, which drops the blanks between them. Case folding covers ASCII letters
 * only, so bytes above 127 must match exactly.
 */
#include "platform/interpreter/command_line.h"

namespace tolv::platform {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

char AsciiUpper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// Characters that make a target more than a plain file name for the shell.
bool IsShellSyntax(char c) {
  switch (c) {
    case '|':
    case ';':
    case '&':
    case '<':
    case '>':
    case '(':
    case ')':
    case '`':
    case '"':
    case '\'':
    case '\n': return true;
    default: return false;
  }
}

std::string_view TrimBlanks(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

std::string TrimTrailing(std::string_view s) {
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return std::string(s);
}

}  // namespace

SplitLine SplitRedirection(std::string_view line, bool shellQuotes) {
  // The last unquoted '>' (quotes as the host shell reads them, since the
  // arguments of a program go on to /bin/sh).
  std::optional<std::size_t> last;
  // Holds the quote character that is open, or 0 outside quotes. The other kind of quote inside it
  // is plain text, and an unclosed quote hides every later '>'.
  char quote = 0;
  for (std::size_t i = 0; i < line.size(); ++i) {
    char c = line[i];
    if (quote) {
      if (c == quote) quote = 0;
    } else if (shellQuotes && (c == '\'' || c == '"')) {
      quote = c;
    } else if (c == '>') {
      last = i;
    }
  }
  // This is the answer for "no redirection of ours": each early return below hands back the whole
  // line, and only the last statements replace it.
  SplitLine result{TrimTrailing(line), std::nullopt};
  if (!last) return result;

  std::size_t end = *last + 1;  // just after the '>' run
  std::size_t start = *last;    // the first '>' of the run
  bool append = false;
  if (start > 0 && line[start - 1] == '>') {
    --start;
    append = true;
    if (start > 0 && line[start - 1] == '>') return result;  // ">>>": not ours
  }
  if (end < line.size() && line[end] == '&') return result;  // ">&2"
  if (start > 0 && line[start - 1] == '&') return result;    // "&>x"
  // A descriptor number right before it: "2>x", "prog 2>>log".
  std::size_t d = start;
  while (d > 0 && IsDigit(line[d - 1])) --d;
  // Digits count as a descriptor only when they form a whole word: "prog 2>x" stays intact, while
  // "dir FILE2>x" gives the command "dir FILE2" and the target "x".
  if (d < start && (d == 0 || IsBlank(line[d - 1]))) return result;

  std::string_view target = TrimBlanks(line.substr(end));
  // An empty target passes this loop, so "dir >" still yields a redirection, with an empty name.
  for (char c : target) {
    if (IsBlank(c) || IsShellSyntax(c)) return result;
  }
  result.command = TrimTrailing(line.substr(0, start));
  result.redirection = Redirection{std::string(target), append};
  return result;
}

CommandWord SplitCommandWord(std::string_view command) {
  std::size_t b = 0;
  while (b < command.size() && IsBlank(command[b])) ++b;
  std::size_t e = b;
  while (e < command.size() && !IsBlank(command[e])) ++e;
  return CommandWord{std::string(command.substr(b, e - b)), std::string(command.substr(e))};
}

std::vector<std::string> Words(std::string_view text) {
  std::vector<std::string> words;
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && IsBlank(text[i])) ++i;
    std::size_t b = i;
    while (i < text.size() && !IsBlank(text[i])) ++i;
    // Trailing blanks leave i equal to b; the test keeps an empty word out, so callers may use
    // front() on each word.
    if (i > b) words.emplace_back(text.substr(b, i - b));
  }
  return words;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (AsciiUpper(a[i]) != AsciiUpper(b[i])) return false;
  }
  return true;
}

std::string ShellQuote(std::string_view bytes) {
  std::string quoted = "'";
  for (char c : bytes) {
    // Nothing can be escaped inside single quotes, so the quoting is closed, a quote added and the
    // quoting reopened: a'b becomes 'a'\''b'.
    if (c == '\'')
      quoted += "'\\''";
    else
      quoted += c;
  }
  quoted += '\'';
  return quoted;
}

}  // namespace tolv::platform
