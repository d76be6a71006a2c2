// Number texts laid out by picture masks, byte counts for the info row, and
// the directory part of a path specification.
#include "model/format.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace tolv {

namespace {

// What a picture mask asks for.
struct MaskPicture {
  bool plusSign = false;      // "+" first: non-negative numbers get a "+"
  bool dollar = false;        // "$$" or "**$": a "$" just left of the number
  bool asteriskFill = false;  // "**": the empty left part is filled with "*"
  bool decimalPoint = false;
  int integerPlaces = 0;
  int decimalPlaces = 0;
  int commas = 0;
  bool usable = true;
};

MaskPicture ReadMask(std::string_view mask) {
  MaskPicture p;
  std::size_t i = 0;
  if (i < mask.size() && mask[i] == '+') {
    p.plusSign = true;
    ++i;
  }
  if (mask.substr(i, 2) == "$$") {
    p.dollar = true;
    i += 2;
  } else if (mask.substr(i, 2) == "**") {
    p.asteriskFill = true;
    i += 2;
    if (i < mask.size() && mask[i] == '$') {
      p.dollar = true;
      ++i;
    }
  }
  for (; i < mask.size(); ++i) {
    char c = mask[i];
    if (c == '#') {
      if (p.decimalPoint)
        ++p.decimalPlaces;
      else
        ++p.integerPlaces;
    } else if (c == ',') {
      ++p.commas;
    } else if (c == '.' && !p.decimalPoint) {
      p.decimalPoint = true;
    } else {
      p.usable = false;
      break;
    }
  }
  return p;
}

// The parts of a number text: sign, integer digits, fraction digits.
struct NumberParts {
  bool negative = false;
  std::string integerDigits;
  std::string fractionDigits;
};

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

NumberParts ReadNumber(std::string_view text) {
  NumberParts n;
  std::size_t i = 0;
  // The first character is the sign position: "-" or passed over.
  if (!text.empty()) {
    n.negative = text[0] == '-';
    i = 1;
  }
  while (i < text.size() && IsDigit(text[i])) n.integerDigits += text[i++];
  if (i < text.size() && text[i] == '.') {
    ++i;
    while (i < text.size() && IsDigit(text[i])) n.fractionDigits += text[i++];
  }
  return n;
}

// The result field, written from its right end. A character due when every
// position is written puts "%" into the first position and is lost, as are
// all characters after it.
class Field {
 public:
  explicit Field(std::size_t width) : text_(width, ' '), next_(static_cast<long>(width) - 1) {}
  void Put(char c) {
    if (overflowed_) return;
    if (next_ < 0) {
      if (!text_.empty()) text_[0] = '%';
      overflowed_ = true;
      return;
    }
    text_[static_cast<std::size_t>(next_--)] = c;
  }
  void FillLeft(char c) {
    while (!overflowed_ && next_ >= 0) text_[static_cast<std::size_t>(next_--)] = c;
  }
  std::string Take() { return std::move(text_); }

 private:
  std::string text_;
  long next_;
  bool overflowed_ = false;
};

// A digit with the carry applied; the carry moves on from a "9".
char WithCarry(char digit, bool& carry) {
  if (!carry) return digit;
  if (digit == '9') return '0';
  carry = false;
  return static_cast<char>(digit + 1);
}

std::string DecimalText(std::int64_t n) {
  // Magnitude through unsigned arithmetic so that the most negative value works.
  std::uint64_t magnitude = n < 0 ? 0 - static_cast<std::uint64_t>(n) : static_cast<std::uint64_t>(n);
  std::string text(1, n < 0 ? '-' : ' ');
  text += std::to_string(magnitude);
  return text;
}

std::string StripLeadingBlanks(std::string_view text) {
  std::size_t first = text.find_first_not_of(' ');
  return first == std::string_view::npos ? std::string() : std::string(text.substr(first));
}

}  // namespace

std::string FormatMask(std::string_view numberText, std::string_view mask) {
  MaskPicture picture = ReadMask(mask);
  Field field(mask.size());
  if (!picture.usable) {
    // Such a mask has no defined layout: the field shows as overflowed.
    field.FillLeft(' ');
    std::string text = field.Take();
    if (!text.empty()) text[0] = '%';
    return text;
  }
  NumberParts number = ReadNumber(numberText);
  bool carry = false;

  // Fraction.
  const std::string& fraction = number.fractionDigits;
  const int places = picture.decimalPlaces;
  if (static_cast<int>(fraction.size()) > places) {
    carry = fraction[static_cast<std::size_t>(places)] >= '5';
    for (int k = places - 1; k >= 0; --k) field.Put(WithCarry(fraction[static_cast<std::size_t>(k)], carry));
  } else {
    for (int k = static_cast<int>(fraction.size()); k < places; ++k) field.Put('0');
    for (int k = static_cast<int>(fraction.size()) - 1; k >= 0; --k)
      field.Put(fraction[static_cast<std::size_t>(k)]);
  }
  if (picture.decimalPoint) field.Put('.');

  // Integer digits, grouped in threes from the right when asked for.
  const bool grouping = picture.commas == 1;
  std::string integer = number.integerDigits;
  if (integer.empty() && picture.integerPlaces > 0) integer.push_back('0');
  int written = 0;
  for (auto it = integer.rbegin(); it != integer.rend(); ++it) {
    if (grouping && written > 0 && written % 3 == 0) field.Put(',');
    field.Put(WithCarry(*it, carry));
    ++written;
  }
  if (carry) field.Put('1');
  if (picture.dollar) field.Put('$');
  if (number.negative)
    field.Put('-');
  else if (picture.plusSign)
    field.Put('+');
  field.FillLeft(picture.asteriskFill ? '*' : ' ');
  return field.Take();
}

std::string FormatNumber(std::int64_t n) {
  return StripLeadingBlanks(FormatMask(DecimalText(n), "###########,"));
}

std::string FormatByteCount(std::int64_t n) {
  std::string plain = FormatNumber(n);
  if (plain.find('%') == std::string::npos) return plain;
  // Too wide for 12 characters with separators: kilobytes, then megabytes,
  // then gigabytes, truncated.
  static constexpr char kSuffixes[] = {'K', 'M', 'G'};
  std::int64_t scaled = n;
  for (char suffix : kSuffixes) {
    scaled /= 1024;
    std::string text = FormatNumber(scaled);
    if (text.find('%') == std::string::npos && text.size() < 12) return text + suffix;
  }
  // Beyond what gigabytes with separators can show in 12 characters
  // (about a zettabyte, which a 64-bit count never reaches).
  return std::to_string(scaled) + 'G';
}

std::string DirPart(std::string_view path) {
  std::size_t slash = path.rfind('\\');
  if (slash != std::string_view::npos) return std::string(path.substr(0, slash + 1));
  std::size_t colon = path.find(':');
  if (colon != std::string_view::npos) return std::string(path.substr(0, colon + 1));
  return {};
}

}  // namespace tolv
