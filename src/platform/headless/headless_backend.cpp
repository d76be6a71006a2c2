/*
 * Answers the program's key requests from a parsed script. Fill decides whether a request may use
 * script items, and TypeNext uses them through the cursor next_, which only moves forward, so no
 * item is played twice. A Read is judged against the state the previous Read left behind.
 */
#include "platform/headless/headless_backend.h"

#include <ostream>

#include "util/activity.h"

namespace tolv {

HeadlessBackend::HeadlessBackend(std::vector<ScriptItem> script, std::ostream& screens, std::ostream& log,
                                 bool attrs, bool trace)
    : script_(std::move(script)), screens_(screens), log_(log), attrs_(attrs), trace_(trace) {}

// Stops after one key outside a group, or at the group's end. With Snap, "a", "b" ahead, one call
// prints the screen, types "a" and leaves "b" for later.
void HeadlessBackend::TypeNext(const ScreenModel& screen, std::deque<KeyText>& buffer) {
  bool inAhead = false;
  while (next_ < script_.size()) {
    const ScriptItem& item = script_[next_++];
    switch (item.kind) {
      case ScriptItem::Kind::Snap: screens_ << DumpScreen(screen, attrs_); break;
      case ScriptItem::Kind::AheadBegin: inAhead = true; break;
      case ScriptItem::Kind::AheadEnd: return;
      case ScriptItem::Kind::Key:
        buffer.push_back(item.key);
        if (!inAhead) return;
        break;
    }
  }
  // {Snap}s at the end of the script have been printed by now, though no key followed them.
  if (!inAhead) throw ScriptExhausted();
}

void HeadlessBackend::Fill(KeyRequest request, const ScreenModel& screen, std::deque<KeyText>& buffer) {
  // An {Ahead} group is typed at the first key request of any kind that
  // reaches it ({Snap}s before it print first).
  std::size_t look = next_;
  while (look < script_.size() && script_[look].kind == ScriptItem::Kind::Snap) ++look;
  // Only `look` has moved so far; TypeNext starts again at next_ and prints the skipped {Snap}s
  // itself.
  if (look < script_.size() && script_[look].kind == ScriptItem::Kind::AheadBegin) {
    TypeNext(screen, buffer);
    lastReadWasEmpty_ = false;
    return;
  }

  bool waiting = false;
  switch (request) {
    case KeyRequest::Peek:
    // Returns before the idle state is touched, so a Peek between two Reads does not break up the
    // pair.
    case KeyRequest::Glance: return;
    case KeyRequest::Wait: waiting = true; break;
    case KeyRequest::Read: {
      const std::uint64_t activity = activity_ ? activity_->Count() : 0;
      // Two empty polls in a row with nothing changed in between: the
      // program is waiting for the user.
      waiting = lastReadWasEmpty_ && screen.version == lastScreenVersion_ && activity == lastActivity_;
      lastReadWasEmpty_ = true;
      lastScreenVersion_ = screen.version;
      lastActivity_ = activity;
      break;
    }
  }
  if (!waiting) return;
  // After a typed key, two more unchanged Reads are needed before the next one.
  lastReadWasEmpty_ = false;
  if (trace_ && look < script_.size()) screens_ << DumpScreen(screen, attrs_);
  TypeNext(screen, buffer);
}

void HeadlessBackend::Present(const ScreenModel&) {}

void HeadlessBackend::Tone(int frequency, int ticks) {
  tones_.emplace_back(frequency, ticks);
  log_ << "tone " << frequency << ' ' << ticks << '\n';
}

void HeadlessBackend::WaitTicks(int ticks) {
  // Ignoring negative waits keeps the virtual clock from running backwards.
  if (ticks > 0) ticks_ += ticks;
}

}  // namespace tolv
