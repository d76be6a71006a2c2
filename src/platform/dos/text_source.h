#pragma once
// A file opened for the text viewer: read by offset, never blocking. A
// regular file is read where it lies, in the pieces asked for; anything else
// (a pipe, a device, a file of /proc) gives what it holds at the moment of
// the open, kept in memory.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/dos/host_dos.h"
#include "util/result.h"

namespace tolv::platform {

class TextSource {
 public:
  // The most of a file that is read: a longer one is cut there.
  static constexpr std::int64_t kFileLimit = std::int64_t{1} << 30;
  // The most taken from a pipe or device, which may never end.
  static constexpr std::int64_t kStreamLimit = std::int64_t{16} << 20;

  TextSource() = default;
  TextSource(TextSource&& other) noexcept;
  TextSource& operator=(TextSource&& other) noexcept;
  TextSource(const TextSource&) = delete;
  TextSource& operator=(const TextSource&) = delete;
  ~TextSource();

  // A directory is refused (75); a pipe without a writer opens, with nothing
  // in it. A regular file is cut at `fileLimit`.
  static Result<TextSource> Open(const HostPath& path, std::int64_t fileLimit = kFileLimit);

  // The bytes that may be read: the file's length, or what a stream held,
  // up to the limit.
  std::int64_t Size() const { return size_; }
  // The file held more than Size().
  bool Cut() const { return cut_; }
  // Up to `size` bytes from `offset` (below Size()); fewer when the file has
  // shrunk since it was opened.
  Result<std::size_t> ReadAt(std::int64_t offset, char* data, std::size_t size);

 private:
  int fd_ = -1;
  bool held_ = false;  // the bytes are in `stream_`, not read from fd_
  std::string stream_;
  std::int64_t size_ = 0;
  bool cut_ = false;
  void Close();
};

}  // namespace tolv::platform
