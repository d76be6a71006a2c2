#pragma once
// Helpers for the interpreter and printer tests: environment and working
// directory guards, a captured terminal, and a reader of DIR output that
// applies the rules the file search uses.
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/interpreter/interpreter.h"
#include "support/env_var.h"
#include "support/test_env.h"
#include "support/text_lines.h"

namespace tolv::test {

// HostDos moves the process's working directory; this puts it back.
class CwdGuard {
 public:
  CwdGuard() : saved_(std::filesystem::current_path()) {}
  ~CwdGuard() {
    std::error_code ec;
    std::filesystem::current_path(saved_, ec);
  }

 private:
  std::filesystem::path saved_;
};

// A terminal made of files: stdin from /dev/null, stdout and stderr into
// files of a private temporary directory.
class FakeTerminal {
 public:
  FakeTerminal() {
    in_ = open("/dev/null", O_RDONLY | O_CLOEXEC);
    out_ = open(dir_.Path("out").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    err_ = open(dir_.Path("err").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  }
  ~FakeTerminal() {
    close(in_);
    close(out_);
    close(err_);
  }
  FakeTerminal(const FakeTerminal&) = delete;
  FakeTerminal& operator=(const FakeTerminal&) = delete;
  void Attach(platform::Interpreter& interpreter) const { interpreter.SetTerminal(in_, out_, err_); }
  std::string Out() const { return dir_.Read("out"); }
  std::string Err() const { return dir_.Read("err"); }

 private:
  TempTree dir_;
  int in_ = -1, out_ = -1, err_ = -1;
};

// Counts the hand-overs of the terminal.
struct Handover {
  Handover() = default;
  Handover(const Handover&) = delete;
  Handover& operator=(const Handover&) = delete;
  int suspended = 0;
  int resumed = 0;
  std::function<void()> suspend = [this] { ++suspended; };
  std::function<void()> resume = [this] { ++resumed; };
};

// One entry line as the file search reads it.
struct ParsedEntry {
  std::string name;  // name, or name + "." + extension
  int kind = 0;      // 1 file, 2 directory
  std::string line;
  bool operator==(const ParsedEntry& o) const { return name == o.name && kind == o.kind; }
};

inline std::string Columns(const std::string& line, std::size_t from, std::size_t to) {
  if (line.size() < from) return "";
  std::string s = line.substr(from - 1, to - from + 1);
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// Empty lines and lines that begin with a blank or "." are skipped; any
// other line is an entry: name in 1-8, extension in 10-12, a directory when
// 15-17 hold "DIR" or the line holds "<DIR>".
inline std::vector<ParsedEntry> ParseDirOutput(std::string_view text) {
  std::vector<ParsedEntry> entries;
  for (const std::string& line : TextLines(text)) {
    if (line.empty() || line[0] == ' ' || line[0] == '.') continue;
    std::string name = Columns(line, 1, 8), ext = Columns(line, 10, 12);
    if (!ext.empty()) name += "." + ext;
    bool dir = Columns(line, 15, 17) == "DIR" || line.find("<DIR>") != std::string::npos;
    entries.push_back(ParsedEntry{name, dir ? 2 : 1, line});
  }
  return entries;
}

// Size, date and time as the search shows them: the line from column 18,
// leading blanks removed.
inline std::string SizeDateTime(const std::string& line) {
  std::string s = line.size() >= 18 ? line.substr(17) : "";
  s.erase(0, s.find_first_not_of(' '));
  return s;
}

}  // namespace tolv::test

namespace tolv::test {

// One temporary drive C: (current, at its root) under HostDos with the
// built-in interpreter, a captured terminal and counted hand-overs.
struct InterpreterFixture {
  explicit InterpreterFixture(bool readOnly = false)
      : host({Drive('C', tree.Root(), readOnly)}), interpreter(host, activity) {
    host.SelectDrive('C');
    host.ChangeDir("C:\\");
    terminal.Attach(interpreter);
  }
  platform::InterpreterRun Run(std::string_view line) {
    return interpreter.Run(line, handover.suspend, handover.resume);
  }
  // The DOS name (alias) HostDos gives a host name in a host directory.
  std::string AliasOf(const std::filesystem::path& dir, std::string_view hostName) {
    auto entries = host.ListDirectory(dir);
    if (entries) {
      for (const auto& e : *entries)
        if (e.hostName == hostName) return e.name;
    }
    return "";
  }

  TempTree tree;
  CwdGuard cwd;
  EnvVar comspec{"COMSPEC", std::nullopt};
  platform::HostDos host;
  OutputActivity activity;
  platform::Interpreter interpreter;
  FakeTerminal terminal;
  Handover handover;
};

}  // namespace tolv::test
