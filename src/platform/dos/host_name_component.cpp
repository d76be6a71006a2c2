/*
 * Encodes a host name as one marked, percent-escaped component and decodes it again. Encoder,
 * decoder and length count share one marker byte; text without it decodes to nothing, so a caller
 * can try any component and then treat it as a DOS name.
 */
#include "platform/dos/host_name_component.h"

#include "util/text.h"

namespace tolv::platform {

namespace {

constexpr char kMarker = '\x01';
constexpr std::size_t kShownLength = 12;

// The percent sign must be escaped too: a host name holding %41 would otherwise come back as A.
bool Escaped(unsigned char c) { return c <= 32 || c == 127 || c == '%' || c == '\\' || c == '/'; }

}  // namespace

std::string HostNameComponent(std::string_view hostName) {
  std::string out(1, kMarker);
  out.reserve(hostName.size() + 1);
  AppendPercentEscaped(out, hostName, Escaped);
  return out;
}

std::optional<std::string> HostNameOfComponent(std::string_view component) {
  if (component.empty() || component.front() != kMarker) return std::nullopt;
  std::string name;
  name.reserve(component.size());
  for (std::size_t i = 1; i < component.size(); ++i) {
    if (component[i] != '%') {
      name += component[i];
      continue;
    }
    if (i + 2 >= component.size()) return std::nullopt;
    const int high = HexDigitValue(component[i + 1]), low = HexDigitValue(component[i + 2]);
    if (high < 0 || low < 0) return std::nullopt;
    name += static_cast<char>(high * 16 + low);
    i += 2;
  }
  if (name.empty()) return std::nullopt;
  return name;
}

std::size_t DosNameLength(std::string_view dosName) {
  const std::size_t marker = dosName.find(kMarker);
  if (marker == std::string_view::npos) return dosName.size();
  return marker + kShownLength;
}

bool IsHostNameAllowed(std::string_view hostName) {
  if (hostName.empty() || hostName == "." || hostName == "..") return false;
  for (char ch : hostName) {
    // Without the cast, bytes from 128 up would be negative where char is signed and be refused as
    // control characters.
    const auto c = static_cast<unsigned char>(ch);
    if (c < 32 || c == 127) return false;
    switch (c) {
      case '\\':
      case '/':
      case ':':
      case '*':
      case '?':
      case '"':
      case '<':
      case '>':
      case '|': return false;
      default: break;
    }
  }
  return true;
}

}  // namespace tolv::platform
