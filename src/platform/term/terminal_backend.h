#pragma once
// The console on a real terminal: draws the screen model with only the
// changed cells, decodes keys, rings the bell for tones and waits in real
// time. Leaves the terminal as it found it on every way out.
#include <termios.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "console/console_backend.h"
#include "platform/term/key_decoder.h"
#include "platform/term/term_caps.h"
#include "platform/term/term_renderer.h"

namespace tolv {
class OutputActivity;
}  // namespace tolv

namespace tolv::platform {

// ESC at the notice of a terminal too small for the screen: the program
// ends (the exception unwinds it; tolv ends with status 0).
class LeaveRequested : public std::runtime_error {
 public:
  LeaveRequested() : std::runtime_error("left at the notice of a terminal too small") {}
};

class TerminalBackend : public ConsoleBackend {
 public:
  // Takes over the terminal on standard input and output. Returns null, with
  // the reason in `whyNot`, when they are not a terminal or the terminal type
  // is not usable.
  static std::unique_ptr<TerminalBackend> Open(std::string& whyNot);
  ~TerminalBackend() override;
  TerminalBackend(const TerminalBackend&) = delete;
  TerminalBackend& operator=(const TerminalBackend&) = delete;

  void Fill(KeyRequest request, const ScreenModel& screen, std::deque<KeyText>& buffer) override;
  void Present(const ScreenModel& screen) override;
  void Tone(int frequency, int ticks) override;
  void WaitTicks(int ticks) override;
  int DisplayFlags() override;
  int Rows() const override;
  void Suspend() override;
  void Resume() override;
  // The output count that tells an idle program from a busy one between
  // two empty key polls (without one, only the screen tells).
  void WatchOutput(const OutputActivity& activity) { activity_ = &activity; }

 private:
  TerminalBackend(int in, int out, const TermCaps& caps, const termios& saved);

  int in_, out_;
  TermCaps caps_;
  TermRenderer renderer_;
  KeyDecoder decoder_;
  termios saved_{};
  termios raw_{};
  bool suspended_ = false;
  bool resized_ = false;
  std::optional<MouseReport> lastClick_;                 // a click that may become a double click
  std::chrono::steady_clock::time_point lastClickTime_;  // the size changed since the last key collection
  int presentedRows_ = ScreenModel::kRows;               // the height of the screen drawn last
  std::string output_;
  // idle detection between two empty key polls
  bool lastReadWasEmpty_ = false;
  std::uint64_t lastScreenVersion_ = 0;
  std::uint64_t lastActivity_ = 0;
  const OutputActivity* activity_ = nullptr;
  // Until when a glance between the steps of a walk is answered at once.
  std::chrono::steady_clock::time_point nextGlance_{};

  void HandleSignals();
  void UpdateSize();
  void Write(const std::string& bytes);
  // Waits up to `milliseconds` (-1: no limit) for input or a signal; reads
  // what came. Returns true when bytes were read.
  bool ReadInput(int milliseconds);
  // Reads what is there, and decodes; an escape sequence still incomplete
  // gets a short time to finish. While the terminal is too small for the
  // screen the keys are dropped with a bell, never acted on unseen.
  void Collect(std::deque<KeyText>& buffer);
  void MarkDoubleClicks(std::deque<KeyText>& keys);
  std::string EnterText() const;
  std::string RestoreText() const;
};

}  // namespace tolv::platform
