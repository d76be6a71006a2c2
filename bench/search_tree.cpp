// F5 (search for *.TXT) and F12 (the directory tree) over a generated tree
// of 102,000 files in 6,000 directories (24,000 hits), against `find -iname
// '*.txt'` and `find -type d` over the same tree in the same run. The
// commands run through the library on a console whose keyboard answers
// every page prompt at once, so the figures measure the walk, not a typist.
// Where strace is installed, the system calls of one search per directory
// searched are counted too, and find's beside them.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>

#include "console/console.h"
#include "filemgr/commands.h"
#include "fs/dos_services.h"
#include "platform/dos/host_dos.h"
#include "platform/interpreter/interpreter.h"
#include "platform/lpt/printer.h"
#include "program/program_state.h"

namespace fs = std::filesystem;

namespace {

constexpr int kTopDirs = 60;
constexpr int kSubDirs = 99;      // 60 + 60 x 99 = 6,000 directories
constexpr int kFilesPerDir = 17;  // 102,000 files, one in five a .txt
constexpr int kDirs = kTopDirs + kTopDirs * kSubDirs;

// A keyboard with the answer typed first and then a space for every later
// question; nothing is ever waiting when the program only peeks.
class AnsweringBackend : public tolv::ConsoleBackend {
 public:
  explicit AnsweringBackend(std::string answer) {
    for (char c : answer) keys_.push_back(tolv::KeyText(1, c));
  }
  void Fill(tolv::KeyRequest request, const tolv::ScreenModel&, std::deque<tolv::KeyText>& buffer) override {
    if (request == tolv::KeyRequest::Peek || request == tolv::KeyRequest::Glance) return;
    if (!keys_.empty()) {
      buffer.push_back(keys_.front());
      keys_.pop_front();
    } else {
      buffer.push_back(" ");
    }
  }
  void Present(const tolv::ScreenModel&) override {}
  void Tone(int, int) override {}
  void WaitTicks(int) override {}
  int DisplayFlags() override { return 32; }
  void Suspend() override {}
  void Resume() override {}

 private:
  std::deque<tolv::KeyText> keys_;
};

fs::path MakeTree() {
  std::string tmpl = (fs::temp_directory_path() / "tolv-bench-search-XXXXXX").string();
  fs::path root = mkdtemp(tmpl.data());
  std::printf("search_tree: making the tree in %s\n", root.c_str());
  auto fill = [](const fs::path& dir) {
    fs::create_directories(dir);
    for (int f = 0; f < kFilesPerDir; ++f) {
      const char* ext = f % 5 == 0 ? ".txt" : ".dat";
      std::ofstream(dir / ("file" + std::to_string(f) + ext)) << "x";
    }
  };
  for (int t = 0; t < kTopDirs; ++t) {
    const fs::path top = root / ("top" + std::to_string(t));
    fill(top);
    for (int s = 0; s < kSubDirs; ++s) fill(top / ("sub" + std::to_string(s)));
  }
  return root;
}

fs::path gRoot;
std::map<std::string, double> gSeconds;  // best run of each measurement

void Record(const std::string& name, double seconds) {
  auto it = gSeconds.find(name);
  if (it == gSeconds.end() || seconds < it->second) gSeconds[name] = seconds;
}

// Runs one command of the file list on drive C: = the tree, listed at its root.
template <class Command>
double RunCommandOnTree(const std::string& answer, Command command) {
  AnsweringBackend backend(answer);
  tolv::Console console(backend);
  tolv::platform::HostDos host({tolv::platform::DriveMapping{'C', gRoot, false}});
  host.SelectDrive('C');
  host.ChangeDir("C:\\");
  tolv::DosServices dos(host);
  tolv::OutputActivity activity;
  tolv::platform::Interpreter interpreter(host, activity);
  auto printer = tolv::platform::MakePrinter((gRoot / "LPT1.PRN").string());
  tolv::ProgramState state(tolv::Platform{console, dos, interpreter, *printer, activity});
  tolv::FileManagerState fm;
  fm.currentPath = "C:\\*.*";
  const auto t0 = std::chrono::steady_clock::now();
  command(state, fm);
  const auto t1 = std::chrono::steady_clock::now();
  if (state.errorCode != 0) std::fprintf(stderr, "search_tree: error %d\n", state.errorCode);
  return std::chrono::duration<double>(t1 - t0).count();
}

double RunShell(const std::string& line) {
  const auto t0 = std::chrono::steady_clock::now();
  const int status = std::system(line.c_str());
  const auto t1 = std::chrono::steady_clock::now();
  if (status != 0) std::fprintf(stderr, "search_tree: '%s' failed\n", line.c_str());
  return std::chrono::duration<double>(t1 - t0).count();
}

void Measure(benchmark::State& st, const std::string& name, double (*run)()) {
  for (auto _ : st) {
    const double seconds = run();
    st.SetIterationTime(seconds);
    Record(name, seconds);
  }
}

double TolvSearch() { return RunCommandOnTree("*.TXT\r", tolv::SearchCommand); }
double TolvTree() { return RunCommandOnTree("", tolv::ShowTree); }
double FindNames() { return RunShell("find '" + gRoot.string() + "' -iname '*.txt' > /dev/null"); }
double FindDirs() { return RunShell("find '" + gRoot.string() + "' -type d > /dev/null"); }

// The system calls of a command line and its threads and children, as
// strace counts them; -1 where it cannot.
long CountSystemCalls(const std::string& commandLine) {
  const fs::path counts = gRoot / "strace.out";
  const std::string line = "strace -f -c -o '" + counts.string() + "' " + commandLine + " >/dev/null 2>&1";
  if (std::system(line.c_str()) != 0) return -1;
  std::ifstream in(counts);
  std::string text, total;
  while (std::getline(in, text))
    if (text.size() > 5 && text.compare(text.size() - 5, 5, "total") == 0) total = text;
  fs::remove(counts);
  // "100.00 seconds usecs/call calls [errors] total"
  std::istringstream fields(total);
  std::string percent, seconds, perCall;
  long calls = -1;
  fields >> percent >> seconds >> perCall >> calls;
  return calls;
}

void PrintSystemCalls(const char* self) {
  if (std::system("strace -V >/dev/null 2>&1") != 0) {
    std::printf("search_tree: strace not installed, the system calls are not counted\n");
    return;
  }
  const std::string me = std::string("'") + self + "' ";
  const long search = CountSystemCalls(me + "--search-once '" + gRoot.string() + "'");
  const long setup = CountSystemCalls(me + "--setup-once '" + gRoot.string() + "'");
  const long find = CountSystemCalls("find '" + gRoot.string() + "' -iname '*.txt'");
  if (search < 0 || setup < 0 || find < 0) {
    std::printf("search_tree: strace failed, the system calls are not counted\n");
    return;
  }
  std::printf("bench: search_f5_syscalls_per_dir value %.1f calls\n", double(search - setup) / kDirs);
  std::printf("bench: search_f5_find_syscalls_per_dir value %.1f calls\n", double(find) / kDirs);
}

void PrintRatio(const std::string& name, const std::string& ours, const std::string& peer,
                const std::string& peerName) {
  const double a = gSeconds[ours];
  const double b = gSeconds[peer] > 0 ? gSeconds[peer] : 1e-6;
  std::printf("bench: %s ratio %.2f (tolv %.3f s, %s %.3f s)\n", name.c_str(), a / b, a, peerName.c_str(), b);
}

}  // namespace

int main(int argc, char** argv) {
  // One search, or only what comes before it, for the count of system calls.
  if (argc == 3 &&
      (std::string_view(argv[1]) == "--search-once" || std::string_view(argv[1]) == "--setup-once")) {
    gRoot = argv[2];
    if (std::string_view(argv[1]) == "--search-once")
      TolvSearch();
    else
      RunCommandOnTree("", [](tolv::ProgramState&, tolv::FileManagerState&) {});
    return 0;
  }
  gRoot = MakeTree();
  RunShell("find '" + gRoot.string() + "' > /dev/null");  // same warm cache for both sides
  // A tree a moment old is not what a search meets: the program trusts a
  // directory's times only once they are two seconds old.
  std::this_thread::sleep_for(std::chrono::milliseconds(2100));

  constexpr int kRuns = 3;
  benchmark::RegisterBenchmark("f5_search_txt/tolv", Measure, "f5_tolv", TolvSearch)
      ->UseManualTime()
      ->Iterations(kRuns)
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("f5_search_txt/find", Measure, "f5_find", FindNames)
      ->UseManualTime()
      ->Iterations(kRuns)
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("f12_tree/tolv", Measure, "f12_tolv", TolvTree)
      ->UseManualTime()
      ->Iterations(kRuns)
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("f12_tree/find", Measure, "f12_find", FindDirs)
      ->UseManualTime()
      ->Iterations(kRuns)
      ->Unit(benchmark::kMillisecond);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();

  PrintRatio("search_f5", "f5_tolv", "f5_find", "find");
  PrintRatio("tree_f12_headless", "f12_tolv", "f12_find", "find");
  PrintSystemCalls(fs::read_symlink("/proc/self/exe").c_str());

  std::error_code ec;
  fs::current_path(fs::temp_directory_path(), ec);
  fs::remove_all(gRoot, ec);
  return 0;
}
