/*
 * Packs what a listing found of a file into a small record and gets its host name back later.
 * ListFile puts either a marker or a store offset into `hostName`, which HostNameOf and HasAlias
 * decode. Both need the same store, not cleared since, and the DOS name of the listing.
 */
#include "fs/listed_file.h"

#include "platform/dos/dos_names.h"

namespace tolv {

namespace {

// Both halves count: 0x100000002 folds to 3. Different devices may fold alike, so equal results
// are no proof of the same device.
std::uint32_t FoldDevice(std::uint64_t device) { return static_cast<std::uint32_t>(device ^ (device >> 32)); }

std::string_view Trimmed(std::string_view name) {
  const std::size_t end = name.find_last_not_of(' ');
  return end == std::string_view::npos ? std::string_view() : name.substr(0, end + 1);
}

std::string LowerAscii(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

}  // namespace

// Adding "ab" and then "c" to an empty store gives 0 and 3. The append may move the bytes, so
// views from At must not be kept across it.
std::uint32_t HostNameStore::Add(std::string_view name) {
  const auto start = static_cast<std::uint32_t>(bytes_.size());
  bytes_.append(name);
  bytes_ += '\0';
  return start;
}

std::string_view HostNameStore::At(std::uint32_t start) const {
  if (start >= bytes_.size()) return {};
  return std::string_view(bytes_.c_str() + start);
}

bool ListedFile::Is(const FileIdentity& identity) const {
  return Listed() && identity.inode == inode && FoldDevice(identity.device) == device;
}

ListedFile ListFile(const DosEntry& entry, HostNameStore& store) {
  ListedFile file;
  file.inode = entry.identity.inode;
  file.size = entry.size;
  file.device = FoldDevice(entry.identity.device);
  const std::string_view host = entry.hostName;
  // The host's names are compared with the DOS name the entry goes by.
  if (host == entry.name) {
    file.hostName = ListedFile::kDosName;
  } else if (host.size() == entry.name.size() && LowerAscii(entry.name) == host) {
    file.hostName = ListedFile::kLowerDosName;
  } else {
    // Mixed case ends here too: Readme.txt listed as README.TXT is kept in full.
    file.hostName = store.Add(host);
  }
  return file;
}

std::string HostNameOf(const ListedFile& file, std::string_view dosName, const HostNameStore& store) {
  const std::string_view name = Trimmed(dosName);
  switch (file.hostName) {
    case ListedFile::kNotListed: return std::string(name);
    case ListedFile::kDosName: return platform::UpperAscii(name);
    case ListedFile::kLowerDosName: return LowerAscii(name);
    default: return std::string(store.At(file.hostName));
  }
}

bool HasAlias(const ListedFile& file, std::string_view dosName, const HostNameStore& store) {
  switch (file.hostName) {
    case ListedFile::kNotListed:
    case ListedFile::kDosName:
    case ListedFile::kLowerDosName: return false;
    // Case alone makes no alias: Readme.txt under README.TXT gives false, longfilename.txt under
    // LONGFI~1.TXT true.
    default: return platform::UpperAscii(store.At(file.hostName)) != platform::UpperAscii(Trimmed(dosName));
  }
}

}  // namespace tolv
