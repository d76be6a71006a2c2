/*
 * Fills a TermCaps from the terminfo entry of a terminal type and from environment variables.
 * LoadTermCaps makes the entry curses' current terminal, and the Cap, Flag and tigetnum lookups
 * all read that global state, so they work only between SetUpTerminal and del_curterm. Strings are
 * copied out with their padding removed, which lets the result outlive the entry. ExpandCap later
 * turns the stored templates into bytes and needs a terminal entry only at the time of loading.
 */
#include "platform/term/term_caps.h"

#include <curses.h>
#include <term.h>
#include <unistd.h>

#include <fcntl.h>
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "console/key_alternates.h"

namespace tolv::platform {
namespace {

std::string Cap(const char* name) {
  char* value = tigetstr(name);
  // tigetstr gives null for a capability the entry lacks and (char*)-1 for a name that is no
  // string capability; both become an empty string, which callers read as "has none".
  if (value == nullptr || reinterpret_cast<std::intptr_t>(value) == -1) return {};
  return WithoutPadding(value);
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// tigetflag returns -1 for a name that is no flag, so a plain test for non-zero would take that as
// set.
bool Flag(const char* name) { return tigetflag(name) > 0; }

std::string Env(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

}  // namespace

ColourMode ColourModeFor(int colourCount) {
  // These two tests come before COLORTERM: NO_COLOR with any non-empty value wins over truecolor,
  // and so does a count below 8. A count of 256 without COLORTERM ends as Sixteen.
  if (!Env("NO_COLOR").empty() || colourCount < 8) return ColourMode::Monochrome;
  std::string colourTerm = Env("COLORTERM");
  if (colourTerm == "truecolor" || colourTerm == "24bit") return ColourMode::TrueColour;
  return colourCount >= 16 ? ColourMode::Sixteen : ColourMode::Eight;
}

bool LocaleIsUtf8() {
  std::string locale;
  // The first variable that is not empty decides alone: LC_ALL=C gives false even when LANG is
  // en_US.UTF-8.
  for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    locale = Env(name);
    if (!locale.empty()) break;
  }
  for (char& c : locale) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return locale.find("utf-8") != std::string::npos || locale.find("utf8") != std::string::npos;
}

// Copies the text between paddings. For "ab$<50>cd", start is 2 and i stops at the '>' at 6, so
// "ab" is copied, at becomes 7 and the tail "cd" follows after the loop.
std::string WithoutPadding(std::string_view cap) {
  std::string out;
  std::size_t at = 0;
  while (at < cap.size()) {
    std::size_t start = cap.find("$<", at);
    if (start == std::string_view::npos) break;
    // $< digits, an optional decimal part, then * and / in any order, >.
    std::size_t i = start + 2;
    std::size_t digits = i;
    while (i < cap.size() && IsDigit(cap[i])) ++i;
    if (i < cap.size() && cap[i] == '.') {
      ++i;
      while (i < cap.size() && IsDigit(cap[i])) ++i;
    }
    // At least one digit is required, so "$<>" and "$<.>" count as ordinary text.
    bool number = i > digits && !(i == digits + 1 && cap[digits] == '.');
    while (i < cap.size() && (cap[i] == '*' || cap[i] == '/')) ++i;
    if (number && i < cap.size() && cap[i] == '>') {
      out.append(cap.substr(at, start - at));
      at = i + 1;
    } else {
      // Not a padding: the "$<" is kept and the search resumes just after it, so the loop always
      // advances.
      out.append(cap.substr(at, start + 2 - at));
      at = start + 2;
    }
  }
  out.append(cap.substr(at));
  return out;
}

std::string ExpandCap(const std::string& cap, int first, int second) {
  if (cap.empty()) return {};
  // tiparm returns a buffer the library owns and may reuse, so the result is copied at once. A
  // template with %i adds 1 to both numbers, which is why cursor rows and columns are passed
  // counted from 0.
  const char* out = tiparm(cap.c_str(), first, second);
  return out ? out : "";
}

namespace {

// Reads the description of `termType` into the library's current terminal.
bool SetUpTerminal(const std::string& termType, std::string& whyNot) {
  if (termType.empty()) {
    whyNot = "the terminal type is not set (TERM)";
    return false;
  }
  // Only the description is read here; nothing is written to the terminal.
  int devNull = open("/dev/null", O_WRONLY | O_CLOEXEC);
  int error = 0;
  // With an error pointer given, setupterm reports failure through its result instead of printing
  // a message and ending the program.
  int result = setupterm(termType.c_str(), devNull >= 0 ? devNull : 1, &error);
  if (devNull >= 0) close(devNull);
  if (result != OK) {
    whyNot = error == 0 ? "unknown terminal type \"" + termType + "\"" : "no terminal description database";
    return false;
  }
  return true;
}

// The sequences that draw the screen, after the cursor address.
void ReadScreenCaps(TermCaps& caps) {
  // An exact match lets the renderer write its own, often shorter, motions; with any other
  // template each move goes through ExpandCap.
  caps.ansiCursor = caps.cursorAddress == "\033[%i%p1%d;%p2%dH";
  caps.enterScreen = Cap("smcup");
  caps.exitScreen = Cap("rmcup");
  caps.keypadOn = Cap("smkx");
  caps.keypadOff = Cap("rmkx");
  caps.hideCursor = Cap("civis");
  caps.showCursor = Cap("cnorm");
  caps.cursorShape = Cap("Ss");
  caps.cursorShapeReset = Cap("Se");
  caps.clearScreen = Cap("clear");
  // The fallback homes the cursor first, since the renderer takes it to be at row 1, column 1
  // after clearing.
  if (caps.clearScreen.empty()) caps.clearScreen = "\033[H\033[2J";
  caps.eraseChars = Cap("ech");
  // Only this exact form counts, because the renderer writes the sequence itself. The %{1}%-
  // subtracts the glyph already drawn: ten equal cells are the glyph, then "\033[9b".
  caps.repeatGlyph = Cap("rep") == "%p1%c\033[%p2%{1}%-%db";
  caps.scrollRegion = Cap("csr");
  caps.scrollForward = Cap("ind");
  caps.scrollReverse = Cap("ri");
  caps.insertLine = Cap("il1");
  caps.deleteLine = Cap("dl1");
  caps.bellText = Cap("bel");
  if (caps.bellText.empty()) caps.bellText.assign(1, '\a');
  caps.acsOn = Cap("smacs");
  caps.acsOff = Cap("rmacs");
  caps.acsEnable = Cap("enacs");
  caps.acsChars = Cap("acsc");
}

// The key and mouse reports to ask for, the terminal's flags and colours.
void ReadModes(const std::string& termType, TermCaps& caps) {
  // The Linux console has no such reports, and older ones show the
  // sequences as text.
  if (termType.rfind("linux", 0) != 0) {
    caps.keyReportsOn = "\033[>4;1m\033[>1u";
    caps.keyReportsOff = "\033[<u\033[>4m";
  }
  if (!Cap("kmous").empty()) {
    caps.mouseOn = "\033[?1000h\033[?1002h\033[?1006h";
    caps.mouseOff = "\033[?1006l\033[?1002l\033[?1000l";
  }
  caps.autoMargins = Flag("am");
  caps.lateWrap = Flag("xenl");
  caps.backColourErase = Flag("bce");
  // tigetnum is negative when the entry gives no number; 0 then leads to Monochrome.
  caps.colourCount = std::max(tigetnum("colors"), 0);
  caps.colours = ColourModeFor(caps.colourCount);
  caps.utf8 = LocaleIsUtf8();
}

// The terminal's own sequences of the function and cursor keys.
void ReadKeys(TermCaps& caps) {
  struct Named {
    const char* cap;
    int scanCode;
  };
  static constexpr Named kKeys[] = {
      {"kf1", scan::F1},     {"kf2", scan::F2},     {"kf3", scan::F3},        {"kf4", scan::F4},
      {"kf5", scan::F5},     {"kf6", scan::F6},     {"kf7", scan::F7},        {"kf8", scan::F8},
      {"kf9", scan::F9},     {"kf10", scan::F10},   {"kf11", scan::F11},      {"kf12", scan::F12},
      {"kcuu1", scan::Up},   {"kcud1", scan::Down}, {"kcub1", scan::Left},    {"kcuf1", scan::Right},
      {"khome", scan::Home}, {"kend", scan::End},   {"kpp", scan::PgUp},      {"knp", scan::PgDn},
      {"kich1", scan::Ins},  {"kdch1", scan::Del},  {"kcbt", scan::ShiftTab},
  };
  // Loading again into the same caps replaces the keys instead of adding duplicates.
  caps.keys.clear();
  for (const Named& k : kKeys) {
    std::string sequence = Cap(k.cap);
    // One-byte keys are left out, as a sequence such as a lone backspace could not be told from
    // the plain key.
    if (sequence.size() >= 2 && sequence[0] == '\033')
      caps.keys.emplace_back(sequence, ExtendedKey(k.scanCode));
  }
}

}  // namespace

bool LoadTermCaps(const std::string& termType, TermCaps& caps, std::string& whyNot) {
  if (!SetUpTerminal(termType, whyNot)) return false;
  caps.name = termType;
  caps.cursorAddress = Cap("cup");
  // Checked before the other capabilities are read; on this failure caps already holds the name
  // and cursorAddress, so callers must go by the return value.
  if (caps.cursorAddress.empty() || Flag("hc")) {
    whyNot = "terminal type \"" + termType + "\" cannot position the cursor";
    del_curterm(cur_term);
    return false;
  }
  ReadScreenCaps(caps);
  ReadModes(termType, caps);
  ReadKeys(caps);
  del_curterm(cur_term);
  return true;
}

}  // namespace tolv::platform
