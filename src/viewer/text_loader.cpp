/*
 * Opens the viewer's file and gives LineStore a reader on it, through which lines can be fetched
 * again long after loading has returned.
 */
#include "viewer/text_loader.h"

#include <memory>
#include <new>
#include <utility>

#include "program/file_statements.h"

namespace tolv {

LoadResult LoadTextLines(ProgramState& state, Viewer& viewer) {
  Result<TextFile> opened =
      OpenTextSource(state, viewer.openName.empty() ? viewer.fileName : viewer.openName);
  if (!state.Trap(opened)) return LoadResult::Failed;
  // std::function needs a copyable target, so the reader shares the file by shared_ptr; the file
  // stays open for as long as the line store keeps its reader.
  auto source = std::make_shared<TextFile>(std::move(*opened));
  const std::int64_t size = source->Size();
  viewer.cut = source->Cut();
  viewer.shownBytes = size;
  LineStore::Reader read = [source](std::int64_t offset, char* data, std::size_t count) {
    return source->ReadAt(offset, data, count);
  };
  try {
    auto built = LineStore::Build(std::move(read), size, viewer.EditMode());
    if (!built) {
      state.ErrorTrap(built.code());
      return LoadResult::Failed;
    }
    viewer.lines = std::move(*built);
  } catch (const std::bad_alloc&) {
    return LoadResult::Refused;
  }
  return LoadResult::Loaded;
}

}  // namespace tolv
