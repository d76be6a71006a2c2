/*
 * Collects the start directory, the drive mappings and the user's write access into a StartPlace,
 * from which alone the note and its ready-made TOLV_DRIVES setting are then built.
 */
#include "platform/dos/start_note.h"

#include <unistd.h>

#include <cstdlib>
#include <system_error>

namespace tolv::platform {

namespace {

// A shell word that stands for `text` itself: in single quotes, each single
// quote of its own written as '\''.
std::string ShellQuoted(std::string_view text) {
  std::string quoted = "'";
  // Single quotes allow no escapes inside, so a quote closes the string, adds an escaped quote and
  // opens it again: a'b becomes 'a'\''b'.
  for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

}  // namespace

StartPlace StartPlaceOf(const HostDos& host) {
  StartPlace start;
  std::error_code ec;
  start.directory = std::filesystem::current_path(ec);
  if (const DriveMapping* c = host.Mapping('C')) start.home = c->root;
  const char* spec = std::getenv("TOLV_DRIVES");
  start.defaultDrives = spec == nullptr || *spec == '\0';
  const DriveMapping* current = host.Mapping(host.CurrentDrive());
  start.onWriteProtected = current != nullptr && current->readOnly;
  // If the working directory cannot be read, this stays false, which is enough to keep the note
  // empty.
  start.writable = !ec && ::access(start.directory.c_str(), W_OK) == 0;
  return start;
}

std::string WriteProtectedStartNote(const StartPlace& start) {
  if (!start.defaultDrives || !start.onWriteProtected || !start.writable) return {};
  if (start.directory.empty() || start.directory == start.directory.root_path()) return {};
  const std::string dir = start.directory.string();
  const std::string home = start.home.string();
  // The setting is quoted as a whole, since a bare semicolon would end the shell command.
  return "tolv: " + dir + " is on D:, which the default drives (C=" + home +
         ", D:ro=/) keep write-protected.\n"
         "tolv: to write there, map it as a drive of its own: TOLV_DRIVES=" +
         ShellQuoted("C=" + home + ";D:ro=/;E=" + dir) + " tolv\n";
}

}  // namespace tolv::platform
