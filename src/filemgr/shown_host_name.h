#pragma once
// A listed file's host name as the list shows it in the description column
// of an entry listed under an alias that has no description of its own.
#include <cstddef>
#include <string>
#include <string_view>

#include "program/entry_list.h"

namespace tolv {

// The columns the description takes.
inline constexpr std::size_t kShownHostNameWidth = 38;

// The name in at most `width` screen characters: UTF-8 decoded into code
// page 437 as the viewer shows UTF-8 text, control codes masked; a longer
// name keeps its start and its end with a "~" where it was cut.
std::string ShownHostName(std::string_view hostName, std::size_t width = kShownHostNameWidth);

// Whether entry `i` of the list shows its host name instead of the default
// description (and the text it shows there, when `shown` is given).
bool ShowsHostName(const EntryList& list, std::size_t i, std::string* shown = nullptr);

}  // namespace tolv
