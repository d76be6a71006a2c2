/*
 * Names a list entry's file for a command and checks, by the identity kept with the entry, that
 * the same file is still there.
 */
#include "filemgr/listed_entry.h"

#include "fs/host_queries.h"

namespace tolv::cmd {

std::string ListedFilePath(const ProgramState& state, const std::string& dir, int i) {
  return dir + state.entryList.CommandName(static_cast<std::size_t>(i));
}

bool IsListedFile(const ProgramState& state, const std::string& path, int i) {
  const ListedFile& file = state.entryList[static_cast<std::size_t>(i)].file;
  if (!file.Listed()) return true;
  const std::optional<FileIdentity> now = FileIdentityNow(state.dos, path);
  // When no identity can be had now, the answer is false, as for a different file.
  return now && file.Is(*now);
}

bool IsListedFile(const ProgramState& state, const FileMove& move, int i) {
  const ListedFile& file = state.entryList[static_cast<std::size_t>(i)].file;
  if (!file.Listed()) return true;
  const std::optional<FileIdentity> now = move.SourceIdentity();
  return now && file.Is(*now);
}

}  // namespace tolv::cmd
