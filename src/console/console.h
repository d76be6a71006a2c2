#pragma once
// The text screen, keyboard, tone and display detection. Every other part of
// the program draws and reads keys only through this class. Rows 1 to Rows()
// (25, or the terminal's height from 20 up) and columns 1-80 in every call.
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "console/attribute.h"
#include "console/console_backend.h"
#include "console/keys.h"
#include "console/screen_model.h"

namespace tolv {

// Arguments of MoveCursor; an omitted one keeps its current value.
struct CursorArgs {
  std::optional<int> row{};
  std::optional<int> column{};
  std::optional<bool> visible{};
  std::optional<int> startLine{};
  std::optional<int> endLine{};
};

class Console {
 public:
  explicit Console(ConsoleBackend& backend);

  // Receives error 5 for invalid stream arguments (the program shell routes
  // it to its error trap).
  void SetErrorSink(std::function<void(int)> sink) { errorSink_ = std::move(sink); }

  // --- direct cell writers: never move the cursor, never scroll; cells off
  // the screen are clipped.
  void PrintAttr(std::string_view text, Attribute attr);
  void PrintAt(std::string_view text, int row, int column, Attribute attr);
  // Row k (from 1) shows elements[k-1] (an empty text past the span's end).
  void PrintLines(std::span<const std::string> elements, int rowCount, int startPosition, int width,
                  Attribute attr);
  void ClearBox(int top, int left, int bottom, int right, Attribute attr);
  void PaintBox(int top, int left, int bottom, int right, Attribute attr);

  // --- stream console
  void SetTextMode();
  void MoveCursor(const CursorArgs& args);
  void SetColour(std::optional<int> foreground, std::optional<int> background = {},
                 std::optional<int> border = {});
  void PrintText(std::string_view text, bool lineEnd = false);
  // An integer as PrintText shows it: sign position, digits, one blank.
  void PrintNumber(std::int64_t number, bool lineEnd = false);
  void ClearScreen();
  void SetViewport(int top, int bottom);
  int GetCursorRow() const;
  int GetCursorColumn() const;
  // A character was written in column 80 and the cursor waits there for the
  // next character or line end to move it on.
  bool WrapPending() const { return column_ > ScreenModel::kColumns; }
  void SetPalette(int colourNumber, int displayColour);

  // --- keys
  KeyText ReadKey();
  int WaitKey();
  // ReadKey as a Key: nothing when no key is waiting.
  std::optional<Key> PollKey();
  // The key typed ahead, else one waited for (WaitKey's NUL and scan code of
  // an extended key taken together).
  Key NextKey();
  int KeyWaiting();
  // KeyWaiting between the steps of a long walk: a key typed may be seen a
  // moment later, and the screen drawn less often than it changes.
  int KeyWaitingInWalk();
  // Drops every key typed ahead (ReadKey until nothing is left).
  void FlushKeys();

  // --- sound, time, display
  void Tone(int frequency, int duration);
  void WaitTicks(int count);
  int DetectDisplay();

  // Hands the terminal to a child program and takes it back.
  void Suspend();
  void Resume();

  // --- height
  int Rows() const { return screen_.rows; }
  // Takes the height the front end shows now, at the start of a screen: a
  // new height blanks the screen and resets the stream console. Returns
  // whether it changed.
  bool AdoptHeight();
  // While on, screen events reach the program as keys: scan::Resize when
  // the terminal takes another height (the list and the viewer redraw at
  // it), scan::Click and scan::DoubleClick for the mouse (LastClick says
  // where), and the wheel as three Up or Down keys. Otherwise they are
  // dropped (the height waits for the next screen), so that no question is
  // ever answered by them.
  void AcceptScreenEvents(bool on) { acceptEvents_ = on; }
  // Where the last click reached the program: row and column from 1.
  MouseReport LastClick() const { return lastClick_; }
  // Puts a key first in the type-ahead buffer.
  void PushKey(const KeyText& key) { keys_.push_front(key); }

  const ScreenModel& Screen() const { return screen_; }
  ConsoleBackend& Backend() { return backend_; }

 private:
  ConsoleBackend& backend_;
  ScreenModel screen_;
  std::function<void(int)> errorSink_;
  std::deque<KeyText> keys_;
  int pendingScan_ = -1;  // second half of an extended key for WaitKey
  // stream state
  int row_ = 1, column_ = 1;  // column 81 = pending wrap
  int foreground_ = 7, background_ = 0, border_ = 0;
  int viewTop_ = 1, viewBottom_ = 24;
  int displayFlags_ = 0;
  bool displayKnown_ = false;
  bool acceptEvents_ = false;
  MouseReport lastClick_;

  void Fail();
  // KeyWaiting with the backend asked in the way given.
  int LookForKey(KeyRequest request);
  // Shows the stream cursor (a pending wrap at column 80).
  void SyncCursor();
  // Writes text into consecutive cells from (row, column), clipping cells
  // that fall off the screen.
  void WriteRun(int row, int column, std::string_view text, Attribute attr);
  void PutChar(unsigned char ch);
  bool ControlCode(unsigned char ch);
  void LineEnd();
  void ScrollViewport();
  void FillRows(int top, int bottom, unsigned char attr);
  void FillKeys(KeyRequest request);
  void BackendFill(KeyRequest request);
  unsigned char StreamAttribute() const;
};

// The smaller of two values.
int MinInt(int a, int b);
// `elements` are the count consecutive elements ending with the given one,
// numbered 1 to count: the highest number whose text is not empty, else 0.
int LastUsed(std::span<const std::string> elements);

}  // namespace tolv
