#pragma once
// Fixed-width texts of file facts: sizes that outgrow their field, and the
// 37-character file line (declared in fs/dos_services.h).
#include <cstdint>
#include <string>

namespace tolv {

// The decimal digits of `value` when they fit `width` characters; else the
// value in kilobytes (1024 bytes) with a "K" suffix, or in megabytes "M" or
// gigabytes "G" when still too wide, rounded down. At most `width`
// characters (a value too large even in gigabytes shows the widest figure
// that fits).
std::string ScaledSize(std::uint64_t value, std::size_t width);

}  // namespace tolv
