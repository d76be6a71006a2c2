#pragma once
// The marked files of one command, named as the list showed them.
//
// A generated alias (a name with "~") is given by the other names sharing
// its stem, so it passes to another file when one of them vanishes: once a
// command has moved or deleted VIRTIO~1.H, the file the list showed as
// VIRTIO~3.H is called VIRTIO~2.H and VIRTIO~3.H is the next one. Each
// marked alias is therefore tied to its host file when the command starts,
// and the file is named by what it is called at its turn.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "fs/dos_services.h"
#include "program/entry_list.h"
#include "program/renamed_entries.h"

namespace tolv {

class MarkedNames {
 public:
  // Ties the marked entries among `list[first..last]` of the DOS directory
  // `dir` ("C:\SUB\", with its "\") to their host files.
  MarkedNames(const DosServices& dos, std::string dir, const std::vector<EntryLine>& list, int first,
              int last);

  // The name (without the directory) by which entry `index`, listed as
  // `listedName`, is to be acted on now: its host file's DOS name now, or
  // the listed name where that cannot move to another file. Nothing when
  // the file is gone and another file has taken the listed name.
  std::optional<std::string> NameNow(int index, const std::string& listedName) const;

  // The entries of the directory whose DOS names passed on since the
  // command started, or went with their files; nothing when none could.
  std::optional<RenamedEntries> Renamed(const std::string& logName) const;

 private:
  const DosServices& dos_;
  std::string dir_;
  int first_ = 0;
  std::vector<std::optional<platform::HostPath>> hosts_;  // by index - first
  // The directory's names (host name, DOS name) as the command started,
  // taken only where a marked name may pass on.
  std::optional<platform::HostPath> hostDir_;
  std::vector<std::pair<std::string, std::string>> before_;
};

// Gives the program state the names that passed on in the listed
// directory when the command that moves or deletes its files ends, however
// it ends.
class RenamedOnExit {
 public:
  RenamedOnExit(std::optional<RenamedEntries>& into, const MarkedNames& marked, std::string logName)
      : into_(into), marked_(marked), logName_(std::move(logName)) {}
  ~RenamedOnExit();
  RenamedOnExit(const RenamedOnExit&) = delete;
  RenamedOnExit& operator=(const RenamedOnExit&) = delete;

 private:
  std::optional<RenamedEntries>& into_;
  const MarkedNames& marked_;
  std::string logName_;
};

}  // namespace tolv
