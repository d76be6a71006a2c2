/*
 * Moves a highlight over the hits of one results page and keeps the one that ENTER chooses,
 * repainting only the attributes of whole rows.
 */
#include "search/hit_page.h"

namespace tolv {
namespace {

// The columns a result line may cover.
constexpr int kFirstColumn = 2;
constexpr int kLastColumn = 80;

}  // namespace

void HitPage::Highlight(Console& console, std::optional<std::size_t> index, Attribute highlight) {
  if (highlighted_) {
    const int row = hits_[*highlighted_].row;
    console.PaintBox(row, kFirstColumn, row, kLastColumn, Attribute{plain_});
  }
  highlighted_ = index;
  if (highlighted_) {
    const int row = hits_[*highlighted_].row;
    // Read only after the old row is restored: Down on the last hit picks the same row again, and
    // its highlight would otherwise be saved as the plain attribute.
    plain_ = console.Screen().At(row, kFirstColumn).attr;
    console.PaintBox(row, kFirstColumn, row, kLastColumn, highlight);
  }
}

bool HitPage::Wait(ProgramState& state, Attribute highlight) {
  Console& console = state.console;
  for (;;) {
    const Key key = console.NextKey();
    if (!hits_.empty() && (key == Key::Scan(scan::Down) || key == Key::Scan(scan::Up))) {
      std::size_t next = 0;
      if (key == Key::Scan(scan::Down)) {
        next = highlighted_ ? std::min(*highlighted_ + 1, hits_.size() - 1) : 0;
      } else {
        // With three hits, Up goes to index 2, 1, 0 and stays at 0; it does not wrap.
        next = highlighted_ ? (*highlighted_ == 0 ? 0 : *highlighted_ - 1) : hits_.size() - 1;
      }
      Highlight(console, next, highlight);
      continue;
    }
    if (highlighted_ && key == Key::Enter()) {
      chosen_ = hits_[*highlighted_];
      return true;
    }
    return false;
  }
}

}  // namespace tolv
