#pragma once
// A text-mode attribute byte: foreground (0-15) + 16 x background (0-7),
// + 128 for blink. Colour numbers are the 16 PC colours.
namespace tolv {

struct Attribute {
  int value = 7;

  constexpr int Foreground() const { return value & 15; }
  constexpr int Background() const { return (value >> 4) & 7; }
  constexpr bool Blink() const { return (value & 128) != 0; }
  // Given to PrintAttr, PrintAt, PrintLines or ClearBox, an attribute whose
  // low byte is FFh (such as -1) writes characters and keeps cell attributes.
  constexpr bool KeepsCells() const { return (value & 0xFF) == 0xFF; }
  constexpr unsigned char Byte() const { return static_cast<unsigned char>(value & 0xFF); }
  friend constexpr bool operator==(Attribute, Attribute) = default;
};

inline constexpr Attribute kKeepAttribute{-1};
// Blue on light grey: progress notes and the per-file delete question.
inline constexpr Attribute kProgressAttribute{113};

constexpr Attribute MakeAttribute(int foreground, int background) {
  return Attribute{(background & 7) * 16 + (foreground & 15)};
}

}  // namespace tolv
