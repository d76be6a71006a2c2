#pragma once
// The console without a terminal: keys typed from a key script, a virtual
// clock, tones recorded. Used by the tests and by tolv-replay.
//
// Typing rule: the next key of the script is typed when the program calls
// WaitKey, or calls ReadKey twice in a row with no key waiting and nothing
// changed in between (no screen cell, no output activity; moving the cursor
// does not count). KeyWaiting never types. Keys of an {Ahead}...{/Ahead}
// group are typed together at the first key request of any kind there.
#include <iosfwd>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "console/console_backend.h"
#include "util/activity.h"
#include "util/result.h"

namespace tolv {

struct ScriptItem {
  enum class Kind { Key, Snap, AheadBegin, AheadEnd };
  Kind kind = Kind::Key;
  KeyText key;  // for Kind::Key
};

// Parses a key script: characters stand for themselves, {Name} is a named
// key, {{} a literal "{". A failure carries no code; `error` says what is
// wrong.
struct KeyScript {
  std::vector<ScriptItem> items;
  std::string error;  // empty when the script parsed
};
KeyScript ParseKeyScript(std::string_view script);

// Thrown from a key request when the program waits for a key and the script
// is used up.
class ScriptExhausted : public std::runtime_error {
 public:
  ScriptExhausted() : std::runtime_error("replay: waiting for a key") {}
};

class HeadlessBackend : public ConsoleBackend {
 public:
  // `screens` receives the {Snap} screens (and every key wait with `trace`);
  // `log` receives one line per tone ("tone 500 3").
  HeadlessBackend(std::vector<ScriptItem> script, std::ostream& screens, std::ostream& log,
                  bool attrs = false, bool trace = false);

  void Fill(KeyRequest request, const ScreenModel& screen, std::deque<KeyText>& buffer) override;
  void Present(const ScreenModel& screen) override;
  void Tone(int frequency, int ticks) override;
  void WaitTicks(int ticks) override;
  int DisplayFlags() override { return displayFlags_; }
  void Suspend() override {}
  void Resume() override {}

  void SetDisplayFlags(int flags) { displayFlags_ = flags; }
  // The height the program takes at its next screen.
  void SetRows(int rows) { rows_ = rows; }
  int Rows() const override { return rows_; }
  // The output count the typing rule watches (without one, only the screen
  // tells that the program is busy).
  void WatchOutput(const OutputActivity& activity) { activity_ = &activity; }
  // Tones sounded so far: (frequency, ticks).
  const std::vector<std::pair<int, int>>& Tones() const { return tones_; }
  // Virtual time waited so far, in ticks.
  long TicksWaited() const { return ticks_; }
  bool ScriptUsedUp() const { return next_ >= script_.size(); }

 private:
  std::vector<ScriptItem> script_;
  std::size_t next_ = 0;
  int rows_ = ScreenModel::kRows;
  std::ostream& screens_;
  std::ostream& log_;
  bool attrs_;
  bool trace_;
  int displayFlags_ = 32;
  const OutputActivity* activity_ = nullptr;
  std::vector<std::pair<int, int>> tones_;
  long ticks_ = 0;
  // idle detection between two empty ReadKey polls
  bool lastReadWasEmpty_ = false;
  std::uint64_t lastScreenVersion_ = 0;
  std::uint64_t lastActivity_ = 0;

  // Types the next key (or {Ahead} group) into `buffer`; prints {Snap}
  // screens met on the way. Throws ScriptExhausted when nothing is left.
  void TypeNext(const ScreenModel& screen, std::deque<KeyText>& buffer);
};

}  // namespace tolv
