/*
 * Lets a repeated DIR rewrite its output file without opening it again: Find picks the kept file,
 * StillNamed checks it before use, and WriteAllAtStart refills it from offset 0.
 */
#include "platform/interpreter/kept_listing_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace tolv::platform {

bool KeptListingFile::StillNamed() const {
  struct stat st {};
  // A symbolic link put under the name fails S_ISREG; a replacement file differs in inode.
  return fstatat(directory.fd(), hostName.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode) &&
         (st.st_mode & S_IWUSR) &&
         FileIdentity{static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)} ==
             identity;
}

KeptListingFile* KeptListingFiles::Find(std::string_view target, char currentDrive) {
  auto it = std::find_if(files_.begin(), files_.end(), [&](const KeptListingFile& f) {
    return f.target == target && f.currentDrive == currentDrive;
  });
  return it == files_.end() ? nullptr : &*it;
}

void KeptListingFiles::Keep(KeptListingFile file) {
  // At kMaxKept the new file is not kept, so its next run opens it anew.
  if (files_.size() < kMaxKept) files_.push_back(std::move(file));
}

// Matches by address, so `file` must be an element of files_ and is invalid afterwards.
void KeptListingFiles::Drop(const KeptListingFile& file) {
  files_.erase(
      std::remove_if(files_.begin(), files_.end(), [&](const KeptListingFile& f) { return &f == &file; }),
      files_.end());
}

bool WriteAllAtStart(int fd, std::string_view bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    // The explicit offset ignores the position left by earlier writes.
    const ssize_t n = pwrite(fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace tolv::platform
