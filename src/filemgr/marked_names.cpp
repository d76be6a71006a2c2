#include "filemgr/marked_names.h"

#include <unordered_map>
#include <utility>

#include "filemgr/cmd_text.h"
#include "fs/host_queries.h"
#include "util/text.h"

namespace tolv {

namespace {

// Only a generated alias has a "~"; a name kept as the host gave it stays
// with its file for as long as the file is there.
bool MayPassOn(const std::string& name) { return name.find('~') != std::string::npos; }

std::string LowerAscii(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

}  // namespace

MarkedNames::MarkedNames(const DosServices& dos, std::string dir, const std::vector<EntryLine>& list,
                         int first, int last)
    : dos_(dos), dir_(std::move(dir)), first_(first) {
  if (last < first) return;
  hosts_.resize(static_cast<std::size_t>(last - first + 1));
  for (int i = first; i <= last && i < static_cast<int>(list.size()); ++i) {
    if (!cmd::IsMarked(list[static_cast<std::size_t>(i)])) continue;
    const std::string name = TrimTrailingBlanks(cmd::EntryNameField(list[static_cast<std::size_t>(i)]));
    if (!MayPassOn(name)) continue;
    if (auto resolved = ResolveName(dos_, dir_ + name); resolved && resolved->exists) {
      hosts_[static_cast<std::size_t>(i - first)] = resolved->host;
      if (!hostDir_) hostDir_ = resolved->host.parent_path();
    }
  }
  if (hostDir_) {
    if (auto names = CurrentDosNames(dos_, *hostDir_))
      before_ = std::move(*names);
    else
      hostDir_.reset();
  }
}

std::optional<RenamedEntries> MarkedNames::Renamed(const std::string& logName) const {
  if (!hostDir_) return std::nullopt;
  auto after = CurrentDosNames(dos_, *hostDir_);
  if (!after) return std::nullopt;
  std::unordered_map<std::string, std::string> now;
  now.reserve(after->size());
  for (auto& [host, dos] : *after) now.emplace(host, dos);
  RenamedEntries renamed{logName, {}};
  for (const auto& [host, dos] : before_) {
    if (!MayPassOn(dos)) continue;
    auto it = now.find(host);
    if (it == now.end())
      renamed.names.emplace(dos, std::string());
    else if (it->second != dos)
      renamed.names.emplace(dos, it->second);
  }
  if (renamed.names.empty()) return std::nullopt;
  return renamed;
}

std::optional<std::string> MarkedNames::NameNow(int index, const std::string& listedName) const {
  const int at = index - first_;
  if (at < 0 || at >= static_cast<int>(hosts_.size()) || !hosts_[static_cast<std::size_t>(at)])
    return listedName;
  if (auto now = CurrentDosName(dos_, *hosts_[static_cast<std::size_t>(at)])) {
    if (*now == UpperCase(listedName)) return listedName;
    // In the case the list shows its files in.
    std::string shown = listedName == UpperCase(listedName) ? *now : LowerAscii(*now);
    return shown;
  }
  // The file is gone: its listed name names nothing, or another file.
  if (auto other = ResolveName(dos_, dir_ + listedName); other && other->exists) return std::nullopt;
  return listedName;
}

RenamedOnExit::~RenamedOnExit() {
  try {
    into_ = marked_.Renamed(logName_);
  } catch (...) {
    // Without the names the next listing reads the log as it stands.
    into_.reset();
  }
}

}  // namespace tolv
