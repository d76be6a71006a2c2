#pragma once
// What a front end (the terminal, or the headless console of the tests and
// the replay tool) provides to the Console.
#include <deque>

#include "console/keys.h"
#include "console/screen_model.h"

namespace tolv {

enum class KeyRequest {
  Peek,  // KeyWaiting: look, never wait
  // KeyWaitingInWalk: a look between the steps of a long walk (each entry of
  // a search), which a front end may answer from its last look a moment
  // ago, without drawing or asking the keyboard again.
  Glance,
  Read,  // ReadKey: return at once
  Wait,  // WaitKey: block until a key is there
};

class ConsoleBackend {
 public:
  virtual ~ConsoleBackend() = default;
  // Called only when the Console's type-ahead buffer is empty. Shows the
  // screen (drawing only what changed), then appends zero or more keys to
  // `buffer`; for Wait it returns with at least one key (or throws, for a
  // headless script that is used up).
  virtual void Fill(KeyRequest request, const ScreenModel& screen, std::deque<KeyText>& buffer) = 0;
  // Draws the screen without reading keys (before handing the terminal over).
  virtual void Present(const ScreenModel& screen) = 0;
  // One audible tone (the terminal bell), recorded by the headless console.
  virtual void Tone(int frequency, int ticks) = 0;
  // Waits `ticks` BIOS ticks (55 ms each); virtual time when headless.
  virtual void WaitTicks(int ticks) = 0;
  // Display flags as DetectDisplay reports them: 32 (colour VGA) on a
  // terminal with colours, 0 without.
  virtual int DisplayFlags() = 0;
  // Hand the terminal to a child program and take it back afterwards.
  virtual void Suspend() = 0;
  virtual void Resume() = 0;
  // The screen height the front end shows now (from kMinRows up). When it
  // changes, Fill may hand over the key ResizeKey() once.
  virtual int Rows() const { return ScreenModel::kRows; }
};

}  // namespace tolv
