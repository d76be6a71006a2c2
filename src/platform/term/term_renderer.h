#pragma once
// Turns the screen model into the bytes that make a terminal show it,
// writing only the cells that changed since the last frame, with the
// shortest attribute switches and cursor motions it knows.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "console/screen_model.h"
#include "platform/term/term_caps.h"

namespace tolv::platform {

// The RGB value (0xRRGGBB) of an EGA display colour (rgbRGB, 0-63).
int EgaRgb(int displayColour);
// The standard PC colour (0-15) nearest to an EGA display colour.
int NearestPcColour(int displayColour);

class TermRenderer {
 public:
  explicit TermRenderer(TermCaps caps);

  // The terminal's size; a change redraws everything at the next frame.
  void SetSize(int rows, int columns);
  // The terminal is large enough to show a screen (else a notice shows).
  bool Fits() const { return rows_ >= ScreenModel::kMinRows && columns_ >= ScreenModel::kColumns; }
  // The height a screen takes on this terminal.
  int Rows() const { return rows_; }
  // The next frame is drawn in full and nothing is taken as known about
  // the terminal (after a resize, a stop or a hand-over).
  void Invalidate();
  // Appends to `out` what brings the terminal from the last frame to
  // `screen`; nothing when nothing changed.
  void Render(const ScreenModel& screen, std::string& out);
  // The complete attribute switch (SGR, from a reset) for a cell attribute
  // under a palette.
  std::string AttributeText(unsigned char attr, const std::array<int, 16>& palette) const;
  // The bytes that draw one glyph.
  std::string GlyphText(unsigned char code) const;

  const TermCaps& Caps() const { return caps_; }

 private:
  // What one attribute switch sets: the renditions and the SGR parameters
  // of the two colours (empty: the terminal's default colour).
  struct Pen {
    bool reverse = false, bold = false, underline = false, blink = false;
    std::string fg, bg;
    friend bool operator==(const Pen&, const Pen&) = default;
  };
  // How one glyph is written: its bytes and whether they are in the
  // terminal's line-drawing set.
  struct Glyph {
    std::string bytes;
    bool acs = false;
    bool blank = false;  // a space
  };

  TermCaps caps_;
  ScreenModel drawn_;
  bool valid_ = false;
  bool noticeShown_ = false;
  int rows_ = ScreenModel::kRows, columns_ = ScreenModel::kColumns;
  // Where the terminal's cursor is (row 0: not known). With `wrapPending`
  // the last column was just written: the next glyph lands at the start of
  // the next row, where `row` and `column` point, but a cursor motion from
  // there is not certain.
  struct Position {
    int row = 0, column = 0;
    bool wrapPending = false;
  };
  Position at_;
  // The pen in effect (an index into pens_, -1: not known). Pen 0 is the
  // terminal's reset state.
  int currentPen_ = -1;
  bool acsActive_ = false;
  int cursorState_ = -1;  // -1 not known, 0 hidden, 1 shown
  int cursorShape_ = -1;
  std::array<char, 128> acsMap_{};  // line-drawing character -> terminal's own
  std::array<Glyph, 256> glyphs_;
  // The distinct pens of the palette in penPalette_, and each attribute's.
  std::vector<Pen> pens_;
  std::array<int, 256> penOf_{};
  std::array<int, 16> penPalette_{};
  bool pensReady_ = false;
  std::vector<char> toDraw_;  // the cells of this frame still to draw

  Pen PenFor(unsigned char attr, const std::array<int, 16>& palette) const;
  std::string ColourParameter(int ground, int displayColour) const;
  void PreparePens(const std::array<int, 16>& palette);
  void SwitchPen(int pen, std::string& out);
  // A cell shows as an erased one: a blank whose pen looks like `clearPen`'s.
  bool LooksErased(const Cell& cell, int clearPen) const;
  int ClearPenFor(const ScreenModel& screen) const;
  // Where the cursor is after a glyph written at row/column.
  Position After(int row, int column) const;
  std::string MotionText(const Position& from, int row, int column) const;
  void MoveTo(int row, int column, std::string& out);
  // Writes the unchanged cells between the cursor and `column` again when
  // that is shorter than moving over them.
  void FillGap(int row, int column, const ScreenModel& screen, std::string& out);
  void DrawCell(int row, int column, const Cell& cell, std::string& out);
  // Writes a run of equal single-byte glyphs from row/column on as one
  // glyph and a repeat, where that is shorter; returns how many cells it
  // took.
  int RepeatRun(int row, int column, const ScreenModel& screen, const std::vector<char>& draw,
                std::string& out);
  // Erases the blanks from row/column on in one sequence instead of writing
  // them, where that is shorter; returns how many cells it took.
  int EraseRun(int row, int column, const ScreenModel& screen, const std::vector<char>& draw,
               std::string& out);
  void DrawNotice(std::string& out);
  // Draws the cells of `screen` that differ from the last frame, or from
  // the erased look of the rows erased in a pen this frame (`erasedIn`, -1
  // for none); all of them when `full`. The last frame is `screen` then.
  void DrawCells(const ScreenModel& screen, const std::vector<int>& erasedIn, bool full, std::string& out);
  // What is known of the terminal, to try a frame one way and then another.
  struct DrawState {
    Position at;
    int pen;
    bool acs;
    ScreenModel drawn;
  };
  void Restore(const DrawState& state);

  // Rows top to bottom of the screen that the terminal is asked to move by
  // one row, up (the row below each comes to it) or down; the row that
  // comes free shows as erased in `erasePen`.
  struct RowShift {
    int top = 0, bottom = 0;
    bool up = true;
    int erasePen = 0;
    int FreedRow() const { return up ? bottom : top; }
  };
  // The shift of rows by one that brings the last frame nearest to
  // `screen`, where it is worth the terminal's scroll; none where the
  // terminal cannot scroll a part of the screen or nothing moved.
  std::optional<RowShift> FindShift(const ScreenModel& screen) const;
  // The pen a row freed by a shift is erased in: where erasing takes the
  // current background and the row is the terminal's whole row, the pen of
  // most of its blanks; else the terminal's own.
  int ErasePenFor(const ScreenModel& screen, int row) const;
  // The bytes that make the terminal move the rows, the cursor's place
  // afterwards not known; empty where the terminal has no way to.
  std::string ShiftText(const RowShift& shift) const;
  // Moves the rows on the terminal and in the last frame.
  void ApplyShift(const RowShift& shift, std::string& out);

  // Clears the terminal for a frame drawn afresh; returns the pen it was
  // cleared in.
  int ClearForFrame(const ScreenModel& screen, std::string& out);
  // Draws the cells that differ from the last frame, with the rows shifted
  // first where that writes less.
  void DrawChanges(const ScreenModel& screen, const std::vector<int>& erasedIn, bool full, std::string& out);
  // Shows or hides the cursor, in its shape, at the screen's cursor place
  // (on one of `shownRows`); `drew` says the frame wrote cells.
  void PlaceCursor(const ScreenModel& screen, int shownRows, bool drew, std::string& out);
};

}  // namespace tolv::platform
