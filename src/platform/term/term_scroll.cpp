// Moving rows by the terminal's own scroll: when a block of rows of the new
// frame is the last frame's block one row up or down (a list that moved by
// one entry), the terminal moves those rows itself and only what then
// still differs is written.
#include <algorithm>
#include <array>
#include <vector>

#include "platform/term/term_renderer.h"

namespace tolv::platform {
namespace {

constexpr int kColumns = ScreenModel::kColumns;

// About what drawing the cells of row `row` of `screen` for which `draw`
// holds costs, in cells: a run of equal cells is repeated or erased in a few
// bytes.
template <typename Draw>
int RowCost(const ScreenModel& screen, int row, Draw draw) {
  constexpr int kRunCost = 6;
  int cost = 0, run = 0;
  const Cell* last = nullptr;
  for (int column = 1; column <= kColumns; ++column) {
    const Cell& cell = screen.At(row, column);
    if (!draw(column, cell)) {
      last = nullptr;
      continue;
    }
    run = last != nullptr && *last == cell ? run + 1 : 1;
    cost += run <= kRunCost;
    last = &cell;
  }
  return cost;
}

// What row `row` of `a` costs to draw over row `other` of `b`.
int RowDifference(const ScreenModel& a, int row, const ScreenModel& b, int other) {
  return RowCost(a, row, [&](int column, const Cell& cell) { return cell != b.At(other, column); });
}

}  // namespace

int TermRenderer::ErasePenFor(const ScreenModel& screen, int row) const {
  // Without erasing in colour the terminal erases to its own colours, which
  // is pen 0's look, whatever pen is in effect.
  if (!caps_.backColourErase || caps_.colours == ColourMode::Monochrome || columns_ != kColumns) return 0;
  std::vector<int> blanks(pens_.size());
  for (int column = 1; column <= kColumns; ++column) {
    const Cell& cell = screen.At(row, column);
    const Pen& pen = pens_[static_cast<std::size_t>(penOf_[cell.attr])];
    if (glyphs_[cell.ch].blank && !pen.reverse && !pen.underline)
      ++blanks[static_cast<std::size_t>(penOf_[cell.attr])];
  }
  auto most = std::max_element(blanks.begin(), blanks.end());
  if (*most > 0) return static_cast<int>(most - blanks.begin());
  return currentPen_ >= 0 ? currentPen_ : 0;  // no blanks: any pen, best the one in effect
}

std::optional<TermRenderer::RowShift> TermRenderer::FindShift(const ScreenModel& screen) const {
  bool canUp = !caps_.scrollRegion.empty() && !caps_.scrollForward.empty();
  bool canDown = !caps_.scrollRegion.empty() && !caps_.scrollReverse.empty();
  if (!caps_.insertLine.empty() && !caps_.deleteLine.empty()) canUp = canDown = true;
  if (!canUp && !canDown) return std::nullopt;
  // On a terminal that wraps at once the last cell of its last row is
  // never written: that row does not move.
  const int rows = std::min(screen.rows, rows_);
  const int lastRow = caps_.autoMargins && !caps_.lateWrap && rows_ == rows ? rows - 1 : rows;
  // What each row costs to draw: against the same row of the last
  // frame, the row below, the row above, and as an erased row.
  const std::size_t slots = static_cast<std::size_t>(rows) + 2;
  std::vector<int> same(slots), below(slots), above(slots), erased(slots);
  int changedRows = 0;
  for (int row = 1; row <= lastRow; ++row) {
    same[static_cast<std::size_t>(row)] = RowDifference(screen, row, drawn_, row);
    changedRows += same[static_cast<std::size_t>(row)] > 0;
  }
  if (changedRows < 2) return std::nullopt;  // a shift frees a row: it pays only for two rows or more
  for (int row = 1; row <= lastRow; ++row) {
    if (row < lastRow) below[static_cast<std::size_t>(row)] = RowDifference(screen, row, drawn_, row + 1);
    if (row > 1) above[static_cast<std::size_t>(row)] = RowDifference(screen, row, drawn_, row - 1);
    int pen = ErasePenFor(screen, row);
    erased[static_cast<std::size_t>(row)] =
        RowCost(screen, row, [&](int, const Cell& cell) { return !LooksErased(cell, pen); });
  }
  // The cells saved by moving rows top..bottom, for each block and way.
  RowShift best;
  int bestSaved = 0;
  for (int top = 1; top < lastRow; ++top) {
    int sameSum = same[static_cast<std::size_t>(top)], belowSum = 0, aboveSum = 0;
    for (int bottom = top + 1; bottom <= lastRow; ++bottom) {
      sameSum += same[static_cast<std::size_t>(bottom)];
      belowSum += below[static_cast<std::size_t>(bottom - 1)];
      aboveSum += above[static_cast<std::size_t>(bottom)];
      int up = sameSum - belowSum - erased[static_cast<std::size_t>(bottom)];
      int down = sameSum - aboveSum - erased[static_cast<std::size_t>(top)];
      if (canUp && up > bestSaved) {
        best = {top, bottom, true, 0};
        bestSaved = up;
      }
      if (canDown && down > bestSaved) {
        best = {top, bottom, false, 0};
        bestSaved = down;
      }
    }
  }
  if (bestSaved == 0) return std::nullopt;
  best.erasePen = ErasePenFor(screen, best.FreedRow());
  std::string text = ShiftText(best);
  if (text.empty() || static_cast<int>(text.size()) >= bestSaved) return std::nullopt;
  return best;
}

std::string TermRenderer::ShiftText(const RowShift& shift) const {
  const Position unknown;
  // A scroll region sets its own edges and puts the whole screen back, so
  // it holds whatever region another program left behind; inserting and
  // deleting lines is the way where there is none.
  const std::string& scroll = shift.up ? caps_.scrollForward : caps_.scrollReverse;
  if (!caps_.scrollRegion.empty() && !scroll.empty())
    return ExpandCap(caps_.scrollRegion, shift.top - 1, shift.bottom - 1) +
           MotionText(unknown, shift.up ? shift.bottom : shift.top, 1) + scroll +
           ExpandCap(caps_.scrollRegion, 0, rows_ - 1);
  if (caps_.insertLine.empty() || caps_.deleteLine.empty()) return {};
  // Deleting a line pulls up every row below it and inserting one pushes
  // them down: the pair leaves the rows below the block where they were.
  std::string out;
  if (shift.up) {
    out = MotionText(unknown, shift.top, 1) + caps_.deleteLine;
    if (shift.bottom < rows_) out += MotionText(unknown, shift.bottom, 1) + caps_.insertLine;
  } else {
    if (shift.bottom < rows_) out = MotionText(unknown, shift.bottom, 1) + caps_.deleteLine;
    out += MotionText(unknown, shift.top, 1) + caps_.insertLine;
  }
  return out;
}

void TermRenderer::ApplyShift(const RowShift& shift, std::string& out) {
  if (caps_.backColourErase) SwitchPen(shift.erasePen, out);
  out += ShiftText(shift);
  at_ = {};
  auto row = [&](int r) { return drawn_.cells.begin() + ScreenModel::Index(r, 1); };
  if (shift.up)
    std::copy(row(shift.top + 1), row(shift.bottom + 1), row(shift.top));
  else
    std::copy_backward(row(shift.top), row(shift.bottom), row(shift.bottom + 1));
}

}  // namespace tolv::platform
