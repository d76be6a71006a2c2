#pragma once
// Value formatting for the list screen.
#include <cstdint>
#include <string>
#include <string_view>

namespace tolv {

// A byte count with thousands separators, at most 12 characters ("%" first
// on overflow, as the mask formatter gives).
std::string FormatNumber(std::int64_t n);
// Lays a number text out by a picture mask; the result is as long as the mask.
std::string FormatMask(std::string_view numberText, std::string_view mask);
// The path up to its last "\" (else up to its first ":", else "").
std::string DirPart(std::string_view path);
// Like FormatNumber, but a value that does not fit 12 characters is shown
// scaled with a K, M or G suffix (free bytes and the marked total).
std::string FormatByteCount(std::int64_t n);

}  // namespace tolv
