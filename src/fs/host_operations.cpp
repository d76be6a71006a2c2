// The services' operations that hand the host's own records across: the
// located names of a file's move, the holds a command keeps, a tree walk.
#include <optional>
#include <utility>

#include "fs/dos_services.h"
#include "platform/dos/host_dos.h"

namespace tolv {

struct FileMove::Located {
  platform::HostDos::FileMove move;
};

FileMove::FileMove() = default;
FileMove::~FileMove() = default;
FileMove::FileMove(FileMove&&) noexcept = default;
FileMove& FileMove::operator=(FileMove&&) noexcept = default;

bool FileMove::TargetFree() const { return located_ && located_->move.TargetFree(); }

std::optional<FileIdentity> FileMove::SourceIdentity() const {
  if (!located_) return std::nullopt;
  return located_->move.SourceIdentity();
}

RenameOutcome DosServices::RenameFile(std::string_view fromDos, std::string_view toDos) {
  return host_.RenameFile(fromDos, toDos);
}

FileMove DosServices::LocateFileMove(std::string_view fromDos, std::string_view toDos) const {
  FileMove located;
  located.located_ =
      std::make_unique<FileMove::Located>(FileMove::Located{host_.LocateFileMove(fromDos, toDos)});
  return located;
}

RenameOutcome DosServices::RenameFile(FileMove& move) {
  // A move that was never located has to copy, as one whose names did not
  // resolve.
  if (!move.located_) return {.kind = RenameKind::MustCopy};
  return host_.RenameFile(move.located_->move);
}

struct DosServices::Hold::Held {
  std::optional<platform::HostDos::DriveFactsHold> facts;
  std::optional<platform::HostDos::PlacesHold> places;
};

DosServices::Hold::Hold(std::unique_ptr<Held> held) : held_(std::move(held)) {}
DosServices::Hold::Hold(Hold&&) noexcept = default;
DosServices::Hold& DosServices::Hold::operator=(Hold&&) noexcept = default;
DosServices::Hold::~Hold() = default;

DosServices::Hold DosServices::HoldDriveFacts() const {
  auto held = std::make_unique<Hold::Held>();
  held->facts.emplace(host_);
  return Hold(std::move(held));
}

DosServices::Hold DosServices::HoldWritePlaces() const {
  auto held = std::make_unique<Hold::Held>();
  held->places.emplace(host_);
  return Hold(std::move(held));
}

Result<bool> DosServices::WalkTree(std::string_view dosDir, const DirectoryVisitor& visit) const {
  return host_.WalkTree(dosDir, visit);
}

}  // namespace tolv
