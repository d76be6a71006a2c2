#pragma once
// Text conversions for the list: lower case, a size text back to a number,
// date and time texts to numbers for sorting. They touch no DOS service.
#include <cstdint>
#include <string>
#include <string_view>

namespace tolv {

std::int64_t FileLength(std::string_view sizeText);
void LowerCase(std::string& text);
std::int32_t DayNumber(std::string_view date);  // -32768 for an invalid date
// Seconds since midnight of "hh:mm:ss"; -1 for a text that is not of that
// form.
std::int32_t TimeValue(std::string_view time);

}  // namespace tolv
