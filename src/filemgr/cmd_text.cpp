/*
 * Cuts and builds the texts that the file commands share, and hands their questions, messages and
 * titles to the console. The entry helpers treat a list line as fixed columns counted from 1, with
 * the name in front and the mark at `markColumn`. The path helpers cut at separators or at the
 * "\*.*" of a listing.
 */
#include "filemgr/cmd_text.h"

#include "console/status_line.h"
#include "console/whole_key.h"
#include "model/load_directory.h"

namespace tolv::cmd {

std::string TrimBlanks(std::string_view text) {
  std::size_t begin = text.find_first_not_of(' ');
  // A text of blanks alone ends here; substr would throw on npos.
  if (begin == std::string_view::npos) return {};
  return TrimTrailingBlanks(text.substr(begin));
}

std::string EntryNameField(const EntryLine& line) {
  std::string name = line.substr(0, 12);
  // The padding matters when TargetLog::LineFor compares the field with the start of a log line:
  // "README" with six blanks does not match "README.TXT".
  name.resize(12, ' ');
  return name;
}

bool IsMarked(const EntryLine& line) {
  // A line too short to reach the mark column counts as unmarked. Without the cast, character 251
  // would read as -5 where char is signed.
  return line.size() >= static_cast<std::size_t>(markColumn) &&
         static_cast<unsigned char>(line[markColumn - 1]) == kMarkChar;
}

void Unmark(EntryLine& line) {
  if (line.size() < static_cast<std::size_t>(markColumn)) line.resize(markColumn, ' ');
  line[markColumn - 1] = ' ';
}

std::string CutListingSuffix(std::string_view answer) {
  std::size_t at = answer.find("\\*.*");
  if (at != std::string_view::npos && at >= 1) return std::string(answer.substr(0, at));
  return std::string(answer);
}

std::string FileSpecification(std::string_view path) {
  std::size_t at = path.find_last_of("\\:");
  return at == std::string_view::npos ? std::string(path) : std::string(path.substr(at + 1));
}

std::string FullListingPath(std::string_view currentPath) {
  std::string path(currentPath);
  std::size_t at = path.find("\\*.*");
  if (at == std::string::npos || at < 1) return path;
  StripWildcard(path);
  return path + "\\*.*";
}

std::string JoinDos(std::string_view directory, std::string_view name) {
  if (directory.empty()) return std::string(name);
  std::string out(directory);
  // "C:" and "A.TXT" give "C:A.TXT", which DOS takes from the drive's current directory; a
  // backslash here would turn it into the root.
  if (out.back() != '\\' && out.back() != ':') out += '\\';
  out += name;
  return out;
}

std::string ProgressLine(bool move, std::string_view sourceDir, std::string_view nameField,
                         std::string_view target) {
  // Returned by value, because For refers to a buffer inside the temporary object, which is gone
  // after this statement.
  return ProgressLines(move, sourceDir, target).For(nameField);
}

ProgressLines::ProgressLines(bool move, std::string_view sourceDir, std::string_view target)
    : head_(std::string(move ? " MOVING " : " COPYING ") + UpperCase(sourceDir)),
      tail_("  TO  " + UpperCase(target)) {}

// The reference stays valid as long as the object, but the next call overwrites its text.
const std::string& ProgressLines::For(std::string_view nameField) {
  line_.assign(head_);
  line_.append(UpperCase(nameField));
  line_.append(tail_);
  return line_;
}

std::string CantLine(bool move, std::string_view name) {
  return std::string(" CAN'T ") + (move ? "MOVE " : "COPY ") + std::string(name) +
         " - PRESS ANY KEY FOR NEXT FILE OR [ESCAPE] TO QUIT ";
}

void FlushAndAcknowledge(ProgramState& state, std::string_view message) {
  // Flushing comes first, or a key typed ahead could dismiss the message before it is read.
  state.console.FlushKeys();
  state.Acknowledge(message);
}

// `text` may have changed even after ESC, so callers check the returned LineEnd before using it,
// as CopyOrMove does.
LineEnd AskCommandLine(ProgramState& state, std::string_view prompt, int maximumLength, std::string& text) {
  const LinePrompt ask{.attr = state.colours.promptColour,
                       .row = 2,
                       .column = 3,
                       .prompt = prompt,
                       .maximumLength = maximumLength};
  return EditLine(state.console, ask, text);
}

void DrawListTitle(ProgramState& state, std::string_view currentPath) {
  DrawTitle(state.console, "DIRECTORY: ", currentPath, state.colours.frameColour, state.colours.promptColour);
}

}  // namespace tolv::cmd
