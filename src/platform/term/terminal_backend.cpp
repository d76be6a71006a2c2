#include "platform/term/terminal_backend.h"

#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <string_view>
#include <thread>

#include "platform/term/terminal_guard.h"
#include "util/activity.h"

namespace tolv::platform {
namespace {

// How long the rest of an escape sequence may take after ESC: short, so
// that ESC itself stays quick.
constexpr int kEscapeDelayMs = 25;
// The longest idle wait of a key poll while nothing changes.
constexpr int kIdleWaitMs = 50;
// How often a walk's glances draw the screen and ask the keyboard.
constexpr std::chrono::milliseconds kGlanceInterval{20};
// One BIOS timer tick, 65536 / 1,193,182 s.
constexpr std::chrono::microseconds kTick{54925};

}  // namespace

std::unique_ptr<TerminalBackend> TerminalBackend::Open(std::string& whyNot) {
  if (!isatty(STDIN_FILENO)) {
    whyNot = "standard input is not a terminal";
    return nullptr;
  }
  if (!isatty(STDOUT_FILENO)) {
    whyNot = "standard output is not a terminal";
    return nullptr;
  }
  const char* term = std::getenv("TERM");
  TermCaps caps;
  if (!LoadTermCaps(term ? term : "", caps, whyNot)) return nullptr;
  // NO_MOUSE (any value) or TOLV_MOUSE=0 leaves the mouse alone.
  const char* tolvMouse = std::getenv("TOLV_MOUSE");
  if (std::getenv("NO_MOUSE") != nullptr || (tolvMouse != nullptr && std::string_view(tolvMouse) == "0")) {
    caps.mouseOn.clear();
    caps.mouseOff.clear();
  }
  termios saved{};
  if (tcgetattr(STDIN_FILENO, &saved) != 0) {
    whyNot = "cannot read the terminal's settings";
    return nullptr;
  }
  return std::unique_ptr<TerminalBackend>(new TerminalBackend(STDIN_FILENO, STDOUT_FILENO, caps, saved));
}

TerminalBackend::TerminalBackend(int in, int out, const TermCaps& caps, const termios& saved)
    : in_(in), out_(out), caps_(caps), renderer_(caps), decoder_(caps.keys, caps.utf8), saved_(saved) {
  raw_ = saved_;
  raw_.c_iflag &=
      ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON | IXOFF);
  raw_.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
  raw_.c_cflag |= CS8;
  raw_.c_cc[VMIN] = 0;
  raw_.c_cc[VTIME] = 0;
  GuardTerminal(out_, saved_, raw_, EnterText(), RestoreText());
  UpdateSize();
}

TerminalBackend::~TerminalBackend() { ReleaseTerminal(); }

std::string TerminalBackend::EnterText() const {
  // The key reports after the alternate screen, which may keep its own.
  return caps_.enterScreen + caps_.acsEnable + caps_.keypadOn + caps_.keyReportsOn + caps_.mouseOn +
         caps_.hideCursor + caps_.clearScreen;
}

std::string TerminalBackend::RestoreText() const {
  return caps_.mouseOff + caps_.keyReportsOff + "\033[0m" + caps_.acsOff + caps_.cursorShapeReset +
         caps_.showCursor + caps_.keypadOff + caps_.exitScreen;
}

// A failed query or a zero dimension keeps the former size, at first the renderer's 25 rows by 80
// columns.
void TerminalBackend::UpdateSize() {
  winsize size{};
  if (ioctl(out_, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0)
    renderer_.SetSize(size.ws_row, size.ws_col);
}

void TerminalBackend::HandleSignals() {
  bool resized = TakeResized();
  bool continued = TakeContinued();
  if (resized || continued) {
    resized_ = resized_ || resized;
    DrainWakeups();
    UpdateSize();
    renderer_.Invalidate();
  }
}

// Loops because write may accept only part of the bytes. A full output queue is waited on in steps
// of 100 ms.
void TerminalBackend::Write(const std::string& bytes) {
  const char* data = bytes.data();
  std::size_t left = bytes.size();
  while (left > 0) {
    ssize_t n = write(out_, data, left);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno == EAGAIN) {
      pollfd p{out_, POLLOUT, 0};
      poll(&p, 1, 100);
      continue;
    }
    if (n <= 0) return;  // the terminal is gone
    data += n;
    left -= static_cast<std::size_t>(n);
  }
}

void TerminalBackend::Present(const ScreenModel& screen) {
  if (suspended_) return;
  HandleSignals();
  output_.clear();
  presentedRows_ = screen.rows;
  renderer_.Render(screen, output_);
  if (!output_.empty()) Write(output_);
}

// True only when bytes reached the decoder; a timeout, a signal or a mere wake-up gives false.
bool TerminalBackend::ReadInput(int milliseconds) {
  pollfd fds[2] = {{in_, POLLIN, 0}, {WakeupDescriptor(), POLLIN, 0}};
  int count = fds[1].fd >= 0 ? 2 : 1;
  int ready = poll(fds, static_cast<nfds_t>(count), milliseconds);
  if (ready <= 0) return false;
  if (count == 2 && (fds[1].revents & POLLIN)) DrainWakeups();
  if (!(fds[0].revents & (POLLIN | POLLHUP | POLLERR))) return false;
  char bytes[256];
  ssize_t n = read(in_, bytes, sizeof bytes);
  if (n <= 0) {
    // With VMIN at 0, reading no bytes is not an end of file by itself, so POLLHUP must confirm
    // it.
    bool hungUp = n == 0 ? (fds[0].revents & POLLHUP) != 0 : (errno != EINTR && errno != EAGAIN);
    if (hungUp) {
      // The terminal hung up: nobody can answer any more.
      ReleaseTerminal();
      std::_Exit(1);
    }
    return false;
  }
  decoder_.Feed(std::string_view(bytes, static_cast<std::size_t>(n)));
  return true;
}

void TerminalBackend::Collect(std::deque<KeyText>& buffer) {
  std::deque<KeyText> keys;
  while (ReadInput(0)) {
  }
  decoder_.Decode(keys, false);
  if (decoder_.Pending()) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kEscapeDelayMs);
    while (decoder_.Pending()) {
      auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
      if (left.count() <= 0 || !ReadInput(static_cast<int>(left.count()))) break;
      decoder_.Decode(keys, false);
    }
    decoder_.Decode(keys, true);
  }
  HandleSignals();
  if (!renderer_.Fits()) {
    // The screen cannot be seen: nothing typed now may act unseen, but ESC
    // leaves, as the notice says.
    for (const KeyText& key : keys)
      if (key == KeyText(1, key::Esc)) throw LeaveRequested();
    if (!keys.empty()) Write(caps_.bellText);
    return;
  }
  MarkDoubleClicks(keys);
  if (resized_) {
    resized_ = false;
    if (renderer_.Rows() != presentedRows_) keys.push_back(ExtendedKey(scan::Resize));
  }
  buffer.insert(buffer.end(), keys.begin(), keys.end());
}

void TerminalBackend::Fill(KeyRequest request, const ScreenModel& screen, std::deque<KeyText>& buffer) {
  if (request == KeyRequest::Glance) {
    // Between the steps of a walk the screen is drawn and the keyboard
    // asked only every so often: a page is drawn as it stands then, not
    // line by line, and no step waits for the terminal.
    const auto now = std::chrono::steady_clock::now();
    if (now < nextGlance_) return;
    nextGlance_ = now + kGlanceInterval;
  }
  Present(screen);
  Collect(buffer);
  switch (request) {
    case KeyRequest::Peek:
    case KeyRequest::Glance: return;
    case KeyRequest::Read: {
      const std::uint64_t activity = activity_ ? activity_->Count() : 0;
      bool idle = lastReadWasEmpty_ && screen.version == lastScreenVersion_ && activity == lastActivity_;
      if (buffer.empty() && idle) {
        // Polled again with nothing changed: wait a little instead of
        // spinning.
        if (ReadInput(kIdleWaitMs)) Collect(buffer);
        Present(screen);
      }
      lastReadWasEmpty_ = buffer.empty();
      lastScreenVersion_ = screen.version;
      lastActivity_ = activity;
      return;
    }
    case KeyRequest::Wait:
      while (buffer.empty()) {
        if (ReadInput(1000)) {
          Collect(buffer);
        } else {
          HandleSignals();
          if (resized_) Collect(buffer);  // a new height: the resize key
        }
        Present(screen);  // after a resize or a stop, draw again
      }
      lastReadWasEmpty_ = false;
      return;
  }
}

void TerminalBackend::Tone(int, int) {
  if (!suspended_) Write(caps_.bellText);
}

void TerminalBackend::WaitTicks(int ticks) {
  // For example, 18 ticks are 988,650 microseconds, just under a second.
  if (ticks > 0) std::this_thread::sleep_for(kTick * ticks);
}

void TerminalBackend::MarkDoubleClicks(std::deque<KeyText>& keys) {
  // A second click on the same cell soon after the first is a double click.
  constexpr auto kDoubleClickTime = std::chrono::milliseconds(400);
  for (KeyText& key : keys) {
    if (!IsMouseText(key)) continue;
    MouseReport mouse = MouseOf(key);
    if (mouse.kind != MouseKind::Click) continue;
    const auto now = std::chrono::steady_clock::now();
    const bool second = lastClick_ && lastClick_->row == mouse.row && lastClick_->column == mouse.column &&
                        now - lastClickTime_ <= kDoubleClickTime;
    if (second) {
      mouse.kind = MouseKind::DoubleClick;
      key = MouseText(mouse);
      lastClick_.reset();  // a third click starts again
    } else {
      lastClick_ = mouse;
      lastClickTime_ = now;
    }
  }
}

int TerminalBackend::Rows() const { return std::max(renderer_.Rows(), ScreenModel::kMinRows); }

int TerminalBackend::DisplayFlags() { return caps_.colours == ColourMode::Monochrome ? 0 : 32; }

void TerminalBackend::Suspend() {
  if (suspended_) return;
  ReleaseTerminal();
  suspended_ = true;
}

void TerminalBackend::Resume() {
  if (!suspended_) return;
  suspended_ = false;
  ReacquireTerminal();
  UpdateSize();
  // Needed even at an unchanged size, which SetSize ignores: the old frame may no longer be on the
  // terminal.
  renderer_.Invalidate();
}

}  // namespace tolv::platform
