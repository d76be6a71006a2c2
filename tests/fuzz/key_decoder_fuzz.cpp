// The key decoder on any bytes a terminal might send. Every key it delivers
// is one character or NUL + scan code; nothing stays held back after a
// timeout; and the keys do not depend on how the bytes were split into
// reads, as long as no timeout falls between them.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "fuzz_check.h"
#include "platform/term/key_decoder.h"

namespace {

using tolv::KeyText;

// Sequences of the kind a terminal description adds (some of them prefixes
// of the built-in forms, some overlapping one another).
std::vector<std::pair<std::string, KeyText>> TerminalKeys() {
  return {{"\033[11~", tolv::ExtendedKey(tolv::scan::F1)},
          {"\033[[A", tolv::ExtendedKey(tolv::scan::F1)},
          {"\033Ow", tolv::ExtendedKey(tolv::scan::Home)},
          {"\033[4~", tolv::ExtendedKey(tolv::scan::End)},
          {"\033[4~x", tolv::ExtendedKey(tolv::scan::F12)}};
}

void CheckKeys(const std::deque<KeyText>& keys) {
  for (const KeyText& k : keys) FUZZ_CHECK(k.size() == 1 || tolv::IsExtended(k));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider in(data, size);
  const bool utf8 = in.ConsumeBool();
  const bool withTerminalKeys = in.ConsumeBool();
  // The bytes arrive in reads of these lengths; the rest is the stream.
  std::vector<std::size_t> reads(in.ConsumeIntegralInRange<std::size_t>(0, 8));
  for (std::size_t& n : reads) n = in.ConsumeIntegralInRange<std::size_t>(1, 16);
  const std::string bytes = in.ConsumeRemainingBytesAsString();
  auto decoder = [&] {
    return withTerminalKeys ? tolv::platform::KeyDecoder(TerminalKeys(), utf8)
                            : tolv::platform::KeyDecoder({}, utf8);
  };

  // All at once, then the timeout.
  tolv::platform::KeyDecoder whole = decoder();
  std::deque<KeyText> wholeKeys;
  whole.Feed(bytes);
  whole.Decode(wholeKeys, false);
  whole.Decode(wholeKeys, true);
  FUZZ_CHECK(!whole.Pending());
  CheckKeys(wholeKeys);

  // Read by read, decoding after each, then the timeout.
  tolv::platform::KeyDecoder pieces = decoder();
  std::deque<KeyText> pieceKeys;
  std::size_t at = 0;
  for (std::size_t i = 0; at < bytes.size(); ++i) {
    const std::size_t n = reads.empty() ? 1 : reads[i % reads.size()];
    pieces.Feed(std::string_view(bytes).substr(at, n));
    at += n;
    pieces.Decode(pieceKeys, false);
  }
  pieces.Decode(pieceKeys, true);
  FUZZ_CHECK(!pieces.Pending());
  FUZZ_CHECK(pieceKeys == wholeKeys);
  return 0;
}
