#pragma once
// Decodes the bytes a terminal sends for key presses into keyText: plain
// characters, and NUL + PC scan code for function, cursor and Alt keys.
// Sequences it does not know are dropped whole, never delivered as stray
// characters.
#include <deque>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "console/keys.h"

namespace tolv::platform {

class KeyDecoder {
 public:
  // `extra` are the terminal's own key sequences (from its description);
  // `utf8` says how bytes from 128 up are encoded (else ISO 8859-1).
  explicit KeyDecoder(std::vector<std::pair<std::string, KeyText>> extra = {}, bool utf8 = true);

  void Feed(std::string_view bytes);
  // Appends the keys of the complete sequences to `out`. A sequence still
  // incomplete waits for more bytes, unless `timedOut`: then a lone ESC is
  // the ESC key, ESC + one character an Alt key, and the rest is dropped.
  void Decode(std::deque<KeyText>& out, bool timedOut);
  // Bytes are held back waiting for the rest of a sequence.
  bool Pending() const { return !buffer_.empty(); }

 private:
  std::vector<std::pair<std::string, KeyText>> extra_;
  bool utf8_;
  std::string buffer_;

  enum class Step { Done, NeedMore };
  // Decodes one key at the start of the buffer; `used` is the number of
  // bytes taken.
  Step DecodeOne(std::string_view in, bool timedOut, std::size_t& used, std::deque<KeyText>& out) const;
  // The steps of DecodeOne: a sequence from ESC (the terminal's own, CSI,
  // SS3, or ESC with a character), and a byte from 128 up.
  Step DecodeEscape(std::string_view in, bool timedOut, std::size_t& used, std::deque<KeyText>& out) const;
  static Step DecodeCsi(std::string_view in, bool timedOut, std::size_t& used, std::deque<KeyText>& out);
  static Step DecodeSs3(std::string_view in, bool timedOut, std::size_t& used, std::deque<KeyText>& out);
  Step DecodeHighByte(std::string_view in, bool timedOut, std::size_t& used, std::deque<KeyText>& out) const;
  // A sequence cut short: more bytes are awaited, or after the time-out it
  // is dropped whole.
  static Step Incomplete(std::string_view in, bool timedOut, std::size_t& used);
};

}  // namespace tolv::platform
