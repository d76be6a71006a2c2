#include "filemgr/marked_names.h"

#include <string_view>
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

}  // namespace

MarkedNames::MarkedNames(const DosServices& dos, std::string dir, const std::vector<EntryLine>& list,
                         int first, int last)
    : dos_(dos), dir_(std::move(dir)), first_(first) {
  if (last < first) return;
  hosts_.resize(static_cast<std::size_t>(last - first + 1));
  // The marked names that may pass on, upper case, by index - first.
  std::vector<std::string> tied(hosts_.size());
  for (int i = first; i <= last && i < static_cast<int>(list.size()); ++i) {
    if (!cmd::IsMarked(list[static_cast<std::size_t>(i)])) continue;
    std::string name = TrimTrailingBlanks(cmd::EntryNameField(list[static_cast<std::size_t>(i)]));
    if (!MayPassOn(name)) continue;
    // The first such name leads to the directory; its names tie the rest.
    if (!hostDir_) {
      auto resolved = ResolveName(dos_, dir_ + name);
      if (!resolved || !resolved->exists) continue;
      hostDir_ = resolved->host.parent_path();
    }
    tied[static_cast<std::size_t>(i - first)] = UpperCase(name);
  }
  if (!hostDir_) return;
  auto names = CurrentDosNames(dos_, *hostDir_);
  if (!names) {
    hostDir_.reset();
    return;
  }
  before_ = std::move(*names);
  std::unordered_map<std::string_view, std::string_view> hostByDos;
  hostByDos.reserve(before_.size());
  for (const auto& [host, dosName] : before_) hostByDos.emplace(dosName, host);
  for (std::size_t k = 0; k < tied.size(); ++k) {
    if (tied[k].empty()) continue;
    if (auto it = hostByDos.find(tied[k]); it != hostByDos.end())
      hosts_[k] = *hostDir_ / std::string(it->second);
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
  if (auto now = CurrentDosName(dos_, *hosts_[static_cast<std::size_t>(at)])) return now;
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
