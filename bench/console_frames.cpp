// Bytes and time per frame on a terminal (xterm-256color, UTF-8): a full
// repaint of a list-like screen, and moving the highlight bar by one row
// (two PaintBox calls).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <sstream>
#include <string>

#include "console/console.h"
#include "console/status_line.h"
#include "platform/headless/headless_backend.h"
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
  benchmark::Shutdown();
  return 0;
}
