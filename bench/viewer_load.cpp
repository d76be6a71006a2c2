// The text viewer: loading a file of 1500 long lines (8 MB), in ASCII and in UTF-8 (decoded to code page
// 437 on loading), and one PgDn through a file of long lines:
// the time of the move and redraw, the screen cells it changes, and the
// bytes the terminal front end writes to show it, at 25 and at 60 rows (xterm-256color, 16
// colours, UTF-8).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>

#include "console/console.h"
#include "fs/dos_services.h"
#include "platform/dos/host_dos.h"
#include "platform/headless/headless_backend.h"
#include "platform/interpreter/interpreter.h"
#include "platform/lpt/printer.h"
#include "platform/term/term_caps.h"
#include "platform/term/term_renderer.h"
#include "program/program_state.h"
#include "viewer/text_loader.h"
#include "viewer/view_keys.h"
#include "viewer/viewer.h"
#include "viewer/viewer_screen.h"

namespace fs = std::filesystem;

namespace {

fs::path gRoot;
std::map<std::string, double> gSeconds;  // best run of each measurement
long gCellsPerPageDown = 0;
long gBytesPerPageDown = 0;
constexpr int kLines = 1500;
constexpr std::size_t kTextBytes = 8 * 1024 * 1024 - 3000;  // the files of the former size limit
constexpr int kPageDowns = 70;                              // 1500 lines are 71 windows

void Record(const std::string& name, double seconds) {
  auto it = gSeconds.find(name);
  if (it == gSeconds.end() || seconds < it->second) gSeconds[name] = seconds;
}

// Lines of lower-case words, `length` bytes each, ended by CR LF. With
// `accents` about one letter in eight is a two-byte UTF-8 "é".
void MakeFile(const std::string& name, int lines, std::size_t length, bool accents = false) {
  std::mt19937 random(42);
  std::ofstream out(gRoot / name, std::ios::binary);
  std::string line;
  for (int n = 0; n < lines; ++n) {
    line.clear();
    while (line.size() < length) {
      if (accents && line.size() + 2 <= length && random() % 8 == 0) {
        line += "\xC3\xA9";
      } else {
        line += (random() % 6 == 0) ? ' ' : static_cast<char>('a' + random() % 26);
      }
    }
    out << line << "\r\n";
  }
}

// A headless platform with drive C at gRoot and a program state on it.
struct Platform {
  std::ostringstream screens, log;
  tolv::HeadlessBackend backend{{}, screens, log};
  tolv::Console console{backend};
  tolv::platform::HostDos host{{tolv::platform::DriveMapping{'C', gRoot, false}}};
  tolv::DosServices dos{host};
  tolv::OutputActivity activity;
  tolv::platform::Interpreter interpreter{host, activity};
  std::unique_ptr<tolv::platform::Printer> printer =
      tolv::platform::MakePrinter((gRoot / "LPT1.PRN").string());
  tolv::ProgramState state{tolv::Platform{console, dos, interpreter, *printer, activity}};
  Platform() { host.SelectDrive('C'); }
};

double LoadOnce(const std::string& name) {
  Platform p;
  tolv::Viewer viewer;
  viewer.fileName = name;
  const auto t0 = std::chrono::steady_clock::now();
  const tolv::LoadResult result = tolv::LoadTextLines(p.state, viewer);
  const auto t1 = std::chrono::steady_clock::now();
  if (result != tolv::LoadResult::Loaded || viewer.LineCount() != kLines)
    std::fprintf(stderr, "viewer_load: %s not loaded (error %d)\n", name.c_str(), p.state.errorCode);
  return std::chrono::duration<double>(t1 - t0).count();
}

// PgDn from the first window to the last at a height; the time and cells
// of one.
double PageDownAt(const std::string& name, int rows) {
  Platform p;
  p.backend.SetRows(rows);
  tolv::Viewer viewer;
  viewer.fileName = name;
  tolv::LoadTextLines(p.state, viewer);
  tolv::SetUpScreen(p.state, viewer);
  tolv::RedrawWindow(p.console, viewer);
  tolv::platform::TermCaps caps;
  std::string whyNot;
  if (!tolv::platform::LoadTermCaps("xterm-256color", caps, whyNot)) {
    std::fprintf(stderr, "viewer_load: %s\n", whyNot.c_str());
    std::exit(1);
  }
  caps.colours = tolv::platform::ColourMode::Sixteen;
  caps.utf8 = true;
  tolv::platform::TermRenderer renderer(caps);
  renderer.SetSize(rows, 80);
  std::string frame;
  renderer.Render(p.console.Screen(), frame);
  long cells = 0;
  long bytes = 0;
  double seconds = 0;
  // Every PgDn that moves a whole window.
  const int pages = std::min(kPageDowns, kLines / viewer.WindowRows() - 1);
  for (int i = 0; i < pages; ++i) {
    const tolv::ScreenModel before = p.console.Screen();
    const auto t0 = std::chrono::steady_clock::now();
    tolv::PageDown(p.console, viewer);
    const auto t1 = std::chrono::steady_clock::now();
    seconds += std::chrono::duration<double>(t1 - t0).count();
    const tolv::ScreenModel& after = p.console.Screen();
    for (std::size_t c = 0; c < after.cells.size(); ++c) cells += after.cells[c] == before.cells[c] ? 0 : 1;
    frame.clear();
    renderer.Render(after, frame);
    bytes += static_cast<long>(frame.size());
  }
  gCellsPerPageDown = cells / pages;
  gBytesPerPageDown = bytes / pages;
  return seconds / pages;
}

double PageDownOnce(const std::string& name) { return PageDownAt(name, 25); }

void Measure(benchmark::State& st, const std::string& key, double (*run)(const std::string&),
             const std::string& file) {
  for (auto _ : st) {
    const double seconds = run(file);
    st.SetIterationTime(seconds);
    Record(key, seconds);
  }
}

}  // namespace

int main(int argc, char** argv) {
  std::string tmpl = (fs::temp_directory_path() / "tolv-bench-viewer-XXXXXX").string();
  gRoot = mkdtemp(tmpl.data());
  // 1500 lines of CR LF, 8 MB in all.
  MakeFile("LARGEST.TXT", kLines, kTextBytes / kLines - 2);
  MakeFile("UTF8.TXT", kLines, kTextBytes / kLines - 2, true);
  MakeFile("PAGES.TXT", kLines, 120);

  benchmark::RegisterBenchmark("viewer_load/1500_long_lines", Measure, "load", LoadOnce, "LARGEST.TXT")
      ->UseManualTime()
      ->Iterations(5)
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("viewer_load/1500_long_utf8_lines", Measure, "load_utf8", LoadOnce, "UTF8.TXT")
      ->UseManualTime()
      ->Iterations(5)
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("viewer_pgdn/redraw", Measure, "pgdn", PageDownOnce, "PAGES.TXT")
      ->UseManualTime()
      ->Iterations(5)
      ->Unit(benchmark::kMicrosecond);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();

  std::printf("bench: viewer_load_1500_long_lines value %.1f ms (%.2f MB)\n", gSeconds["load"] * 1e3,
              static_cast<double>(fs::file_size(gRoot / "LARGEST.TXT")) / 1e6);
  std::printf("bench: viewer_load_1500_long_utf8_lines value %.1f ms (%.2f MB)\n",
              gSeconds["load_utf8"] * 1e3, static_cast<double>(fs::file_size(gRoot / "UTF8.TXT")) / 1e6);
  std::printf("bench: viewer_pgdn_time value %.1f us\n", gSeconds["pgdn"] * 1e6);
  std::printf("bench: viewer_pgdn_cells_changed value %ld cells\n", gCellsPerPageDown);
  std::printf("bench: viewer_pgdn_terminal_bytes value %ld bytes\n", gBytesPerPageDown);
  // The same at 60 rows: at most 60/25 of the bytes at 25.
  const long bytesAt25 = gBytesPerPageDown;
  PageDownAt("PAGES.TXT", 60);
  std::printf("bench: viewer_pgdn_terminal_bytes_60_rows value %ld bytes (60/25 of 25 rows: %ld)\n",
              gBytesPerPageDown, bytesAt25 * 60 / 25);
  // Per row of the window (21 at 25 rows, 56 at 60), where every cell changes.
  std::printf("bench: viewer_pgdn_bytes_per_window_row value %.1f bytes (60 rows) vs %.1f (25 rows)\n",
              static_cast<double>(gBytesPerPageDown) / 56, static_cast<double>(bytesAt25) / 21);

  std::error_code ec;
  fs::remove_all(gRoot, ec);
  return 0;
}
