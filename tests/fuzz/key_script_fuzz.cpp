// The key-script parser on any text. A script either parses into keys and
// balanced {Ahead} ... {/Ahead} marks, or fails with a message and no items.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz_check.h"
#include "platform/headless/headless_backend.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const tolv::KeyScript script = tolv::ParseKeyScript(text);
  if (!script.error.empty()) {
    FUZZ_CHECK(script.items.empty());
    return 0;
  }
  bool inAhead = false;
  for (const tolv::ScriptItem& item : script.items) {
    switch (item.kind) {
      case tolv::ScriptItem::Kind::Key: FUZZ_CHECK(item.key.size() == 1 || tolv::IsExtended(item.key)); break;
      case tolv::ScriptItem::Kind::AheadBegin:
        FUZZ_CHECK(!inAhead);
        inAhead = true;
        break;
      case tolv::ScriptItem::Kind::AheadEnd:
        FUZZ_CHECK(inAhead);
        inAhead = false;
        break;
      case tolv::ScriptItem::Kind::Snap: break;
    }
  }
  FUZZ_CHECK(!inAhead);
  // Every item takes at least one character of the script.
  FUZZ_CHECK(script.items.size() <= size);
  return 0;
}
