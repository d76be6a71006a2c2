// Keys, tone, time, display detection and handing the terminal over.
#include "console/console.h"

#include <algorithm>

namespace tolv {

// Keys pass through a local queue so that screen events can be dropped or translated before
// anything reaches keys_. It can therefore add nothing even for a Wait request that returned a
// key.
void Console::BackendFill(KeyRequest request) {
  std::deque<KeyText> fresh;
  backend_.Fill(request, screen_, fresh);
  for (KeyText& key : fresh) {
    const bool event = key == ExtendedKey(scan::Resize) || IsMouseText(key);
    if (event && !acceptEvents_) continue;
    if (IsMouseText(key)) {
      const MouseReport mouse = MouseOf(key);
      if (mouse.kind == MouseKind::WheelUp || mouse.kind == MouseKind::WheelDown) {
        for (int i = 0; i < 3; ++i)
          keys_.push_back(ExtendedKey(mouse.kind == MouseKind::WheelUp ? scan::Up : scan::Down));
        continue;
      }
      // The key that is queued carries no position, so a later click overwrites the place of an
      // earlier one still waiting to be read.
      lastClick_ = mouse;
      key = ExtendedKey(mouse.kind == MouseKind::DoubleClick ? scan::DoubleClick : scan::Click);
    }
    keys_.push_back(std::move(key));
  }
}

void Console::FillKeys(KeyRequest request) {
  if (keys_.empty()) BackendFill(request);
}

// The viewport gets all rows but the last, for example 1 to 24 of 25. The stream cursor goes home
// because its old row may no longer exist.
bool Console::AdoptHeight() {
  const int rows = std::max(backend_.Rows(), ScreenModel::kMinRows);
  if (rows == screen_.rows) return false;
  screen_.Resize(rows);
  viewTop_ = 1;
  viewBottom_ = rows - 1;
  row_ = 1;
  column_ = 1;
  SyncCursor();
  return true;
}

// If WaitKey has handed out only the NUL of an extended key, the scan code comes first, as a
// one-character text. An empty result means no key.
KeyText Console::ReadKey() {
  if (pendingScan_ >= 0) {
    KeyText rest(1, static_cast<char>(pendingScan_));
    pendingScan_ = -1;
    return rest;
  }
  FillKeys(KeyRequest::Read);
  if (keys_.empty()) return {};
  KeyText key = std::move(keys_.front());
  keys_.pop_front();
  return key;
}

// Waiting is repeated while keys_ is empty, since a fill may bring only dropped events. An
// extended key takes two calls: Up gives 0, then 72.
int Console::WaitKey() {
  if (pendingScan_ >= 0) {
    int scanCode = pendingScan_;
    pendingScan_ = -1;
    return scanCode;
  }
  while (keys_.empty()) BackendFill(KeyRequest::Wait);
  KeyText key = std::move(keys_.front());
  keys_.pop_front();
  if (IsExtended(key)) {
    // NUL now, the scan code at the next call.
    pendingScan_ = ScanCodeOf(key);
    return 0;
  }
  return key.empty() ? 0 : static_cast<unsigned char>(key[0]);
}

std::optional<Key> Console::PollKey() {
  const KeyText key = ReadKey();
  if (key.empty()) return std::nullopt;
  return Key::FromText(key);
}

Key Console::NextKey() {
  if (std::optional<Key> key = PollKey()) return *key;
  const int first = WaitKey();
  if (first != 0) return Key::Char(static_cast<unsigned char>(first));
  // The first WaitKey left the scan code in pendingScan_, so this call returns it without
  // blocking.
  return Key::Scan(WaitKey());
}

int Console::KeyWaiting() { return LookForKey(KeyRequest::Peek); }

int Console::KeyWaitingInWalk() { return LookForKey(KeyRequest::Glance); }

// Looks without removing the key: 'A' gives 65, Up gives -72 and no key gives 0. A scan code left
// over from WaitKey is returned as a positive number.
int Console::LookForKey(KeyRequest request) {
  if (pendingScan_ >= 0) return pendingScan_;
  FillKeys(request);
  if (keys_.empty()) return 0;
  const KeyText& key = keys_.front();
  if (IsExtended(key)) return -ScanCodeOf(key);
  return key.empty() ? 0 : static_cast<unsigned char>(key[0]);
}

void Console::FlushKeys() {
  // Peeking never makes a scripted key appear, so a flush drops exactly the
  // keys that were typed ahead.
  pendingScan_ = -1;
  // One fill may not hand over everything, so filling goes on until a peek adds no key.
  for (;;) {
    keys_.clear();
    BackendFill(KeyRequest::Peek);
    if (keys_.empty()) break;
  }
}

void Console::Tone(int frequency, int duration) {
  // Frequencies below 37 Hz (taken as unsigned 16 bits) sound nothing.
  if ((frequency & 0xFFFF) < 37) return;
  // The screen is shown first because the wait that follows would otherwise hold back changes
  // already made to the model.
  backend_.Present(screen_);
  backend_.Tone(frequency, duration);
  backend_.WaitTicks(duration);
}

void Console::WaitTicks(int count) {
  if (count <= 0) return;
  backend_.Present(screen_);
  backend_.WaitTicks(count);
}

int Console::DetectDisplay() {
  // A non-zero result is kept; 0 is asked again each time.
  if (displayKnown_ && displayFlags_ != 0) return displayFlags_;
  displayFlags_ = backend_.DisplayFlags();
  displayKnown_ = true;
  return displayFlags_;
}

void Console::Suspend() {
  backend_.Present(screen_);
  backend_.Suspend();
}

// The terminal must be taken back before the screen is drawn on it again, the reverse of the order
// in Suspend.
void Console::Resume() {
  backend_.Resume();
  backend_.Present(screen_);
}

}  // namespace tolv
