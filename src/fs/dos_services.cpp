// Drive and directory services: each clears the failure code, asks the
// host layer and leaves the code of its failure.
#include "fs/dos_services.h"

#include <limits>

#include "platform/dos/host_dos.h"
#include "platform/dos/host_name_component.h"
#include "util/text.h"

namespace tolv {

bool DosServices::NameAccepted(std::string_view name, std::size_t limit) {
  if (name.empty() || platform::DosNameLength(name) > limit) {
    Fail(DosError::BadFileName);
    return false;
  }
  return true;
}

// Only the first character counts, so "c:\dos" gives 'C'. No failure is recorded here; callers
// turn the empty result into InvalidDrive.
std::optional<char> DosServices::DriveLetter(std::string_view drive) const {
  if (drive.empty()) return host_.CurrentDrive();
  char c = drive[0];
  if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  if (c < 'A' || c > 'Z') return std::nullopt;
  return c;
}

void DosServices::ChangeDir(std::string_view name) {
  Clear();
  if (!NameAccepted(name)) return;
  if (auto r = host_.ChangeDir(name); !r) Fail(r.code());
}

void DosServices::MakeDir(std::string_view name) {
  Clear();
  if (!NameAccepted(name)) return;
  if (auto r = host_.MakeDir(name); !r) Fail(r.code());
}

void DosServices::RemoveDir(std::string_view name) {
  Clear();
  if (!NameAccepted(name)) return;
  if (auto r = host_.RemoveDir(name); !r) Fail(r.code());
}

void DosServices::DeleteFile(std::string_view name) {
  Clear();
  if (!NameAccepted(name)) return;
  if (auto r = host_.DeleteFile(name); !r) Fail(r.code());
}

std::string DosServices::CurrentDir(std::string_view drive) {
  Clear();
  std::optional<char> letter = DriveLetter(drive);
  if (!letter) {
    Fail(DosError::InvalidDrive);
    return "";
  }
  auto r = host_.CurrentDir(*letter);
  if (!r) {
    Fail(r.code());
    return "";
  }
  return *r;
}

int DosServices::CurrentDrive() {
  Clear();
  return host_.CurrentDrive();
}

void DosServices::SelectDrive(std::string_view drive) {
  Clear();
  // Refused before DriveLetter is asked, since that would take the empty text as the current drive
  // and the call would seem to succeed.
  if (drive.empty()) {
    Fail(DosError::EmptyDriveText);
    return;
  }
  std::optional<char> letter = DriveLetter(drive);
  if (!letter) {
    Fail(DosError::InvalidDrive);
    return;
  }
  if (auto r = host_.SelectDrive(*letter); !r) Fail(r.code());
}

// The walk stops at the first gap. From C with D, E and G mapped it returns 69, the code of E, and
// G is not noticed.
int DosServices::LastDrive() {
  Clear();
  // Drives are taken one after the other from the current one on, as far
  // as selecting the next one would work.
  char last = host_.CurrentDrive();
  while (last < 'Z' && host_.IsMapped(static_cast<char>(last + 1))) ++last;
  return last;
}

bool DosServices::DriveReady(std::string_view drive) {
  Clear();
  std::optional<char> letter = DriveLetter(drive);
  if (!letter) {
    Fail(DosError::InvalidDrive);
    return false;
  }
  auto r = host_.CurrentDir(*letter);
  if (!r) {
    Fail(r.code());
    return false;
  }
  return true;
}

bool DosServices::InVersionControl(std::string_view dosName) const {
  auto resolved = host_.Resolve(dosName);
  if (!resolved) return false;
  for (const auto& part : resolved->host.parent_path()) {
    const std::string name = UpperCase(part.string());
    if (name == ".GIT" || name == ".HG" || name == ".SVN") return true;
  }
  return false;
}

std::int64_t DosServices::DiskFree(std::string_view drive) {
  Clear();
  std::optional<char> letter = DriveLetter(drive);
  if (!letter) {
    Fail(DosError::InvalidDrive);
    return 0;
  }
  auto r = host_.DiskFree(*letter);
  if (!r) {
    Fail(r.code());
    return 0;
  }
  constexpr auto kMax = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
  // The host's count is unsigned. A value above the signed maximum would turn negative in the
  // cast, so it is capped there first.
  return static_cast<std::int64_t>(*r > kMax ? kMax : *r);
}

bool DosServices::WriteTest(std::string_view drive) {
  Clear();
  std::optional<char> letter = DriveLetter(drive);
  if (!letter) {
    Fail(DosError::InvalidDrive);
    return false;
  }
  auto r = host_.WriteTest(*letter, kProbeName);
  if (!r) {
    // A directory that cannot be reached counts as a drive that is not there.
    Fail(r.code() == DosError::PathNotFound ? DosError::InvalidDrive : r.code());
    return false;
  }
  return true;
}

}  // namespace tolv
