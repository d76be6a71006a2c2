/*
 * Fits a host name into the description column and picks the entries that show it there.
 */
#include "filemgr/shown_host_name.h"

#include "viewer/utf8_text.h"

namespace tolv {

std::string ShownHostName(std::string_view hostName, std::size_t width) {
  std::string shown(hostName);
  // Decoding comes before the width test, so that the cut counts screen characters and not UTF-8
  // bytes.
  if (IsValidUtf8(shown)) DecodeUtf8Line(shown);
  for (char& c : shown)
    if (static_cast<unsigned char>(c) < 32) c = static_cast<char>(255);
  if (shown.size() <= width || width < 3) return shown.substr(0, width);
  // The "~" takes one place: width 38 gives a head of 18 and a tail of 19.
  const std::size_t head = (width - 1) / 2;
  const std::size_t tail = width - 1 - head;
  return shown.substr(0, head) + "~" + shown.substr(shown.size() - tail);
}

bool ShowsHostName(const EntryList& list, std::size_t i, std::string* shown) {
  if (i >= list.size()) return false;
  // No description of its own: the default one, or none merged yet.
  // (Marking pads a line with blanks.)
  std::string_view description = list[i].Description();
  // For an all-blank text npos + 1 wraps to 0, which leaves it empty.
  description = description.substr(0, description.find_last_not_of(' ') + 1);
  const bool described = !description.empty() && description != noDescription;
  if (described || !list.HasAlias(i)) return false;
  if (shown) *shown = ShownHostName(list.HostName(i));
  return true;
}

}  // namespace tolv
