#include "fs/host_files.h"

#include <utility>

#include "fs/host_access.h"
#include "platform/dos/directory_lock.h"
#include "platform/dos/host_file.h"
#include "platform/dos/text_source.h"

namespace tolv {

OpenedFile::OpenedFile() = default;
OpenedFile::~OpenedFile() = default;
OpenedFile::OpenedFile(OpenedFile&&) noexcept = default;
OpenedFile& OpenedFile::operator=(OpenedFile&&) noexcept = default;

OpenedFile::OpenedFile(std::unique_ptr<platform::HostFile> file)
    : file_(std::move(file)), open_(file_ && file_->IsOpen()) {}

bool OpenedFile::IsAt(const HostPath& path) const { return file_ && file_->IsAt(path); }

std::int64_t OpenedFile::Length() const { return file_ ? file_->Length() : 0; }

Result<std::size_t> OpenedFile::Read(char* data, std::size_t size) {
  if (!file_) return Failure{DosError::BadFileMode};
  return file_->Read(data, size);
}

Result<bool> OpenedFile::Write(std::string_view bytes) {
  if (!file_) return Failure{DosError::BadFileMode};
  return file_->Write(bytes);
}

Result<bool> OpenedFile::Close() {
  open_ = false;
  if (!file_) return true;
  return file_->Close();
}

void OpenedFile::Abandon() {
  open_ = false;
  if (file_) file_->Abandon();
}

Result<OpenedFile> OpenResolvedFile(const DosServices& dos, const HostPath& path, OpenedFile::Use use,
                                    bool followLink) {
  const platform::WritePlaces& places = HostAccess::Of(dos).Places();
  Result<platform::HostFile> opened =
      use == OpenedFile::Use::Read      ? platform::HostFile::OpenRead(path, followLink)
      : use == OpenedFile::Use::Replace ? platform::HostFile::OpenReplace(path, places)
                                        : platform::HostFile::OpenAppend(path, places);
  if (!opened) return Failure{opened.code()};
  return OpenedFile(std::make_unique<platform::HostFile>(std::move(*opened)));
}

Result<OpenedFile> OpenHostFileToRead(const HostPath& path, bool followLink) {
  Result<platform::HostFile> opened = platform::HostFile::OpenRead(path, followLink);
  if (!opened) return Failure{opened.code()};
  return OpenedFile(std::make_unique<platform::HostFile>(std::move(*opened)));
}

Result<bool> RemoveFileAt(const DosServices& dos, const HostPath& path) {
  return platform::RemoveHostFile(path, HostAccess::Of(dos).Places());
}

TextFile::TextFile() = default;
TextFile::~TextFile() = default;
TextFile::TextFile(TextFile&&) noexcept = default;
TextFile& TextFile::operator=(TextFile&&) noexcept = default;
TextFile::TextFile(std::unique_ptr<platform::TextSource> source) : source_(std::move(source)) {}

std::int64_t TextFile::Size() const { return source_ ? source_->Size() : 0; }
bool TextFile::Cut() const { return source_ && source_->Cut(); }

Result<std::size_t> TextFile::ReadAt(std::int64_t offset, char* data, std::size_t size) {
  if (!source_) return Failure{DosError::BadFileMode};
  return source_->ReadAt(offset, data, size);
}

Result<TextFile> OpenTextFile(const HostPath& path) {
  Result<platform::TextSource> opened = platform::TextSource::Open(path);
  if (!opened) return Failure{opened.code()};
  return TextFile(std::make_unique<platform::TextSource>(std::move(*opened)));
}

HeldOpenDirectory::HeldOpenDirectory(const HostPath& dir)
    : dir_(std::make_unique<platform::KeptDirectory>(dir)) {}
HeldOpenDirectory::~HeldOpenDirectory() = default;
void HeldOpenDirectory::Reopen() { dir_->Reopen(); }

LockedDirectory::LockedDirectory(const HostPath& dir)
    : lock_(std::make_unique<platform::DirectoryLock>(dir)) {}
LockedDirectory::LockedDirectory(HeldOpenDirectory& dir)
    : lock_(std::make_unique<platform::DirectoryLock>(*dir.dir_)) {}
LockedDirectory::~LockedDirectory() = default;
bool LockedDirectory::Held() const { return lock_->Held(); }
bool LockedDirectory::OpenedBefore() const { return lock_->OpenedBefore(); }

}  // namespace tolv
