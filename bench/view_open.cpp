// The viewer on a 50 MB text file of 1,000,000 lines: the time from the open
// to the first screen drawn, against `wc -l` of the same file (started as a
// process, the cache warm for both); the time of Ctrl-End on it; and the
// peak memory of the whole program viewing it (tolv-replay: END and ENTER on the
// file, then Ctrl-End), against the allowance of 16 MB plus 8 bytes a line.
#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "console/console.h"
#include "fs/dos_services.h"
#include "platform/dos/host_dos.h"
#include "platform/headless/headless_backend.h"
#include "platform/interpreter/interpreter.h"
#include "platform/lpt/printer.h"
#include "program/program_state.h"
#include "viewer/text_loader.h"
#include "viewer/view_keys.h"
#include "viewer/viewer.h"
#include "viewer/viewer_screen.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {

constexpr int kLines = 1000000;
constexpr int kRuns = 5;

fs::path gRoot;

double Seconds(std::chrono::steady_clock::time_point t0) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// 1,000,000 lines of 49 characters and LF.
void MakeFile(const fs::path& path) {
  std::mt19937 random(7);
  std::ofstream out(path, std::ios::binary);
  std::string line;
  for (int n = 0; n < kLines; ++n) {
    line.clear();
    for (int i = 0; i < 49; ++i) line += (random() % 6 == 0) ? ' ' : static_cast<char>('a' + random() % 26);
    line += '\n';
    out << line;
  }
}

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

// Runs a program to its end; its peak memory in KB through `maxKb`.
double RunProcess(const std::vector<std::string>& args, long* maxKb = nullptr, const char* dir = nullptr) {
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  if (dir != nullptr) posix_spawn_file_actions_addchdir_np(&actions, dir);
  const auto t0 = std::chrono::steady_clock::now();
  pid_t pid = 0;
  if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
    std::fprintf(stderr, "view_open: cannot run %s\n", argv[0]);
    std::exit(1);
  }
  int status = 0;
  struct rusage usage {};
  wait4(pid, &status, 0, &usage);
  const double seconds = Seconds(t0);
  posix_spawn_file_actions_destroy(&actions);
  if (maxKb != nullptr) *maxKb = usage.ru_maxrss;
  return seconds;
}

}  // namespace

int main(int, char** argv) {
  // Before the program's drive moves the working directory.
  const std::string replay = (fs::absolute(argv[0]).parent_path() / "tolv-replay").string();
  std::string tmpl = (fs::temp_directory_path() / "tolv-bench-view-XXXXXX").string();
  gRoot = mkdtemp(tmpl.data());
  const fs::path file = gRoot / "BIG.TXT";
  MakeFile(file);

  // First, while this process is small: a child's peak counts the peak of
  // the process it was started from.
  long peakKb = 0;
  if (fs::exists(replay)) {
    setenv("TOLV_DRIVES", ("C=" + gRoot.string()).c_str(), 1);
    RunProcess({replay, "{End}{Enter}{Ctrl-End}"}, &peakKb, gRoot.c_str());
  }

  double open = 1e9, end = 1e9, wc = 1e9;
  int lines = 0;
  for (int run = 0; run < kRuns; ++run) {
    wc = std::min(wc, RunProcess({"wc", "-l", file.string()}));
    Platform p;
    tolv::Viewer viewer;
    viewer.fileName = "BIG.TXT";
    auto t0 = std::chrono::steady_clock::now();
    tolv::SetUpScreen(p.state, viewer);
    if (tolv::LoadTextLines(p.state, viewer) != tolv::LoadResult::Loaded) {
      std::fprintf(stderr, "view_open: not loaded (error %d)\n", p.state.errorCode);
      return 1;
    }
    tolv::RedrawWindow(p.console, viewer);
    tolv::ShowStatusRow(p.console, viewer);
    open = std::min(open, Seconds(t0));
    lines = viewer.LineCount();
    t0 = std::chrono::steady_clock::now();
    tolv::GoToLastLine(p.console, viewer);
    tolv::ShowStatusRow(p.console, viewer);
    end = std::min(end, Seconds(t0));
  }
  if (lines != kLines) std::fprintf(stderr, "view_open: %d lines, not %d\n", lines, kLines);

  std::printf("bench: view_50mb_open ratio %.2f (tolv %.4f s, wc -l %.4f s)\n", open / wc, open, wc);
  std::printf("bench: view_50mb_ctrl_end value %.3f ms\n", end * 1e3);
  if (peakKb > 0) {
    const double allowed = 16.0 + 8.0 * kLines / (1024.0 * 1024.0);
    std::printf("bench: view_50mb_peak_memory value %.1f MB (allowed %.1f MB)\n", peakKb / 1024.0, allowed);
  }
  std::error_code ec;
  fs::remove_all(gRoot, ec);
  return 0;
}
