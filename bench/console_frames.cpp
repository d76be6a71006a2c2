// Bytes and time per frame on a terminal (xterm-256color, UTF-8): a full
// repaint of a list-like screen, and moving the highlight bar by one row
// (two PaintBox calls). Then the program itself on a directory of files:
// the bytes of its first screen (a full list), the most of one Down in the
// list and the most of one Down that scrolls the list, as the terminal
// front end writes them between two keys.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/lib/run_program.h"
#include "console/console.h"
#include "console/status_line.h"
#include "fs/dos_services.h"
#include "platform/dos/host_dos.h"
#include "platform/headless/headless_backend.h"
#include "platform/interpreter/interpreter.h"
#include "platform/lpt/printer.h"
#include "platform/term/term_caps.h"
#include "platform/term/term_renderer.h"

namespace {

using tolv::Attribute;
using tolv::platform::ColourMode;

constexpr Attribute kList{15}, kBar{63}, kStatus{116};
constexpr int kFirstRow = 4, kLastRow = 22;

struct ListScreen {
  std::ostringstream sink;
  tolv::HeadlessBackend backend{{}, sink, sink};
  tolv::Console console{backend};

  ListScreen() {
    console.SetPalette(7, 63);
    tolv::DrawTitle(console, "DIRECTORY: ", "C:\\WORK\\PROJECTS", Attribute{15}, Attribute{14});
    console.PrintAt("\xCC" + std::string(78, '\xCD') + "\xB9", 3, 1, kList);
    for (int row = kFirstRow; row <= kLastRow; ++row) {
      char line[100];
      std::snprintf(line, sizeof line, "\xBA report%02d.txt    %7d 03-14-91 10:%02da  %-38s\xBA", row,
                    row * 1234, row, "quarterly figures, second draft");
      console.PrintAt(line, row, 1, kList);
    }
    console.PrintAt("\xC8" + std::string(78, '\xCD') + "\xBC", kLastRow + 1, 1, kList);
    tolv::ShowStatus(console, " F1=HELP  F3=COPY  F4=MOVE  F5=DELETE  F8=VIEW  ESC=QUIT", 25, kStatus);
    console.PaintBox(kFirstRow, 2, kFirstRow, 79, kBar);
  }
};

tolv::platform::TermCaps Caps(ColourMode colours) {
  tolv::platform::TermCaps caps;
  std::string whyNot;
  if (!tolv::platform::LoadTermCaps("xterm-256color", caps, whyNot)) {
    std::fprintf(stderr, "console_frames: %s\n", whyNot.c_str());
    std::exit(1);
  }
  caps.colours = colours;
  caps.utf8 = true;
  return caps;
}

std::map<std::string, double> figures;

void FullRepaint(benchmark::State& state, ColourMode colours) {
  ListScreen screen;
  tolv::platform::TermRenderer renderer(Caps(colours));
  std::string out;
  for (auto _ : state) {
    out.clear();
    renderer.Invalidate();
    renderer.Render(screen.console.Screen(), out);
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["bytes"] = static_cast<double>(out.size());
}

void BarMove(benchmark::State& state, ColourMode colours) {
  ListScreen screen;
  tolv::platform::TermRenderer renderer(Caps(colours));
  std::string out;
  renderer.Render(screen.console.Screen(), out);
  int row = kFirstRow;
  std::size_t largest = 0;
  for (auto _ : state) {
    int next = row == kLastRow ? kFirstRow : row + 1;
    screen.console.PaintBox(row, 2, row, 79, kList);
    screen.console.PaintBox(next, 2, next, 79, kBar);
    row = next;
    out.clear();
    renderer.Render(screen.console.Screen(), out);
    if (row != kFirstRow) largest = std::max(largest, out.size());
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["bytes"] = static_cast<double>(largest);
}

BENCHMARK_CAPTURE(FullRepaint, sixteen, ColourMode::Sixteen)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(FullRepaint, truecolor, ColourMode::TrueColour)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BarMove, sixteen, ColourMode::Sixteen)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BarMove, truecolor, ColourMode::TrueColour)->Unit(benchmark::kMicrosecond);

// The headless console with the terminal front end's renderer behind it:
// every time the program shows the screen or asks for a key, the frame is
// rendered as the terminal would get it, and the bytes are counted for the
// key handed out last (index 0: before the first key).
class CountingBackend : public tolv::ConsoleBackend {
 public:
  CountingBackend(std::vector<tolv::ScriptItem> script, ColourMode colours)
      : inner_(std::move(script), screens_, log_), renderer_(Caps(colours)), bytes_(1, 0) {}

  void Fill(tolv::KeyRequest request, const tolv::ScreenModel& screen,
            std::deque<tolv::KeyText>& buffer) override {
    Present(screen);
    std::size_t before = buffer.size();
    inner_.Fill(request, screen, buffer);
    for (std::size_t i = before; i < buffer.size(); ++i) bytes_.push_back(0);
  }
  void Present(const tolv::ScreenModel& screen) override {
    frame_.clear();
    renderer_.Render(screen, frame_);
    bytes_.back() += static_cast<long>(frame_.size());
  }
  void Tone(int frequency, int ticks) override { inner_.Tone(frequency, ticks); }
  void WaitTicks(int ticks) override { inner_.WaitTicks(ticks); }
  int DisplayFlags() override { return inner_.DisplayFlags(); }
  void Suspend() override {}
  void Resume() override { renderer_.Invalidate(); }
  void WatchOutput(const tolv::OutputActivity& activity) { inner_.WatchOutput(activity); }
  const std::vector<long>& Bytes() const { return bytes_; }

 private:
  std::ostringstream screens_, log_;
  tolv::HeadlessBackend inner_;
  tolv::platform::TermRenderer renderer_;
  std::string frame_;
  std::vector<long> bytes_;
};

constexpr int kListFiles = 60;  // more than two pages: the list is full
constexpr int kDowns = 12;      // none of them scrolls the list
// Downs from the top of the list to where every further one scrolls it by
// one row, and those that scroll.
constexpr int kDownsToScroll = 20, kScrollingDowns = 20;

// A directory of files with fixed sizes and times.
std::filesystem::path MakeListDirectory() {
  std::string pattern = (std::filesystem::temp_directory_path() / "tolv-bench-frames-XXXXXX").string();
  std::filesystem::path root = mkdtemp(pattern.data());
  for (int i = 0; i < kListFiles; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "report%02d.txt", i);
    std::ofstream(root / name) << std::string(static_cast<std::size_t>(1000 + 617 * i), 'x');
    timespec times[2] = {{670000000 + i * 86400, 0}, {670000000 + i * 86400, 0}};
    utimensat(AT_FDCWD, (root / name).c_str(), times, 0);
  }
  return root;
}

// The bytes the program writes for its first screen (index 0) and for each
// of `downs` Downs in the list.
std::vector<long> ListFrames(const std::filesystem::path& root, ColourMode colours, int downs) {
  std::string keys;
  for (int i = 0; i < downs; ++i) keys += "{Down}";
  tolv::KeyScript script = tolv::ParseKeyScript(keys);
  CountingBackend backend(std::move(script.items), colours);
  tolv::OutputActivity activity;
  backend.WatchOutput(activity);
  tolv::Console console(backend);
  tolv::platform::HostDos host({tolv::platform::DriveMapping{'C', root, false}});
  host.SelectDrive('C');
  tolv::DosServices dos(host);
  tolv::platform::Interpreter interpreter(host, activity);
  std::unique_ptr<tolv::platform::Printer> printer =
      tolv::platform::MakePrinter((root / "LPT1.PRN").string());
  try {
    tolv::RunProgram(console, dos, interpreter, *printer, activity);
  } catch (const tolv::ScriptExhausted&) {
  }
  const std::vector<long>& bytes = backend.Bytes();
  if (bytes.size() != static_cast<std::size_t>(downs + 1)) {
    std::fprintf(stderr, "console_frames: %zu keys typed, not %d\n", bytes.size() - 1, downs);
    std::exit(1);
  }
  return bytes;
}

// Prints each run's figures as `bench:` lines besides the usual table.
class BenchLines : public benchmark::ConsoleReporter {
 public:
  BenchLines() : ConsoleReporter(OO_Tabular) {}  // no colour codes before the lines
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      std::string name = run.benchmark_name();
      for (char& c : name)
        if (c == '/') c = '_';
      std::string base = "console_" + std::string(name.rfind("Full", 0) == 0 ? "full_repaint" : "bar_move") +
                         name.substr(name.find('_'));
      double micros = run.GetAdjustedRealTime();  // in the benchmark's unit, microseconds
      lines_ += "bench: " + base + "_time value " + Format(micros) + " us\n";
      auto bytes = run.counters.find("bytes");
      if (bytes != run.counters.end())
        lines_ += "bench: " + base + "_bytes value " + Format(bytes->second.value) + " bytes\n";
    }
  }
  const std::string& Lines() const { return lines_; }

 private:
  std::string lines_;
  static std::string Format(double v) {
    char text[64];
    std::snprintf(text, sizeof text, "%.2f", v);
    return text;
  }
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  BenchLines reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::fputs(reporter.Lines().c_str(), stdout);
  std::filesystem::path root = MakeListDirectory();
  for (auto [mode, name] :
       {std::pair{ColourMode::Sixteen, "sixteen"}, std::pair{ColourMode::TrueColour, "truecolor"}}) {
    std::vector<long> bytes = ListFrames(root, mode, kDowns);
    std::printf("bench: console_list_first_screen_%s_bytes value %ld bytes\n", name, bytes.front());
    std::printf("bench: console_list_down_%s_bytes value %ld bytes\n", name,
                *std::max_element(bytes.begin() + 1, bytes.end()));
  }
  long scrolling = 0;
  for (auto [mode, name] :
       {std::pair{ColourMode::Sixteen, "sixteen"}, std::pair{ColourMode::TrueColour, "truecolor"}}) {
    std::vector<long> bytes = ListFrames(root, mode, kDownsToScroll + kScrollingDowns);
    long most = *std::max_element(bytes.begin() + 1 + kDownsToScroll, bytes.end());
    std::printf("bench: down_scroll_bytes_%s value %ld bytes\n", name, most);
    scrolling = std::max(scrolling, most);
  }
  std::printf("bench: down_scroll_bytes value %ld bytes\n", scrolling);
  std::filesystem::remove_all(root);
  benchmark::Shutdown();
  return 0;
}
