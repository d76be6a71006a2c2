// Loading a directory of 10,000 and of 100,000 files into EntryList (the log
// merged and rewritten, one name in ten a long name that gets an alias)
// against `ls -l` on the same directory in the same run, and sorting the
// 100,000 lines by name and by date.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "console/console.h"
#include "fs/dos_services.h"
#include "model/load_directory.h"
#include "model/sort.h"
#include "platform/dos/host_dos.h"
#include "platform/headless/headless_backend.h"
#include "platform/interpreter/interpreter.h"
#include "platform/lpt/printer.h"
#include "program/entry_list.h"
#include "program/program_state.h"
#include "timed_load.h"

namespace fs = std::filesystem;

namespace {

fs::path gRoot;
std::map<std::string, double> gSeconds;  // best run of each measurement
std::map<int, tolv::EntryList> gLoaded;  // the list of the last load, by size
std::map<int, int> gDirCount;

void Record(const std::string& name, double seconds) {
  auto it = gSeconds.find(name);
  if (it == gSeconds.end() || seconds < it->second) gSeconds[name] = seconds;
}

std::string DirName(int files) {
  std::string name(1, 'D');
  name += std::to_string(files);
  return name;
}

// `files` files with sizes and times spread out, one in ten with a long
// name, and 50 subdirectories.
void MakeDirectory(int files) {
  const fs::path dir = gRoot / DirName(files);
  fs::create_directories(dir);
  std::mt19937 random(static_cast<unsigned>(files));
  for (int d = 0; d < 50; ++d) fs::create_directory(dir / ("SUB" + std::to_string(d)));
  const auto base = fs::file_time_type::clock::now();
  for (int i = 0; i < files; ++i) {
    std::string name;
    if (i % 10 == 0) {
      char stem[16];
      std::snprintf(stem, sizeof stem, "%06x", static_cast<unsigned>(random() & 0xFFFFFF));
      name = std::string(stem) + " holiday picture " + std::to_string(i) + ".jpeg";
    } else {
      static const char* kExt[] = {"TXT", "DAT", "C", "H", "DOC", "EXE"};
      name.assign(1, 'F');
      name += std::to_string(i);
      name += '.';
      name += kExt[i % 6];
    }
    const fs::path p = dir / name;
    std::ofstream(p, std::ios::binary) << std::string(static_cast<std::size_t>(random() % 64), 'x');
    std::error_code ec;
    fs::last_write_time(p, base - std::chrono::minutes(random() % 500000), ec);
  }
}

// One load of the directory on a headless platform with drive C at gRoot.
// A key wait would throw: nothing may ask the user here.
double LoadOnce(int files) {
  TimedLoadResult r = TimedLoad(gRoot, DirName(files));
  if (r.errorCode != 0 || r.fileCount < files)
    std::fprintf(stderr, "model_load: error %d, %lld files of %d\n", r.errorCode,
                 static_cast<long long>(r.fileCount), files);
  gLoaded[files] = std::move(r.entries);
  gDirCount[files] = r.dirCount;
  return r.seconds;
}

double RunShell(const std::string& line) {
  const auto t0 = std::chrono::steady_clock::now();
  const int status = std::system(line.c_str());
  const auto t1 = std::chrono::steady_clock::now();
  if (status != 0) std::fprintf(stderr, "model_load: '%s' failed\n", line.c_str());
  return std::chrono::duration<double>(t1 - t0).count();
}

double ListOnce(int files) {
  return RunShell("LC_ALL=C ls -l '" + (gRoot / DirName(files)).string() + "' > /dev/null");
}

double SortOnce(int request) {
  const int files = 100000;
  tolv::EntryList list = gLoaded[files];
  const int dirCount = gDirCount[files];
  const int fileCount = static_cast<int>(list.size()) - dirCount - 3;
  const auto t0 = std::chrono::steady_clock::now();
  tolv::SortEntries(list, dirCount, fileCount, static_cast<tolv::SortKey>(request));
  const auto t1 = std::chrono::steady_clock::now();
  return std::chrono::duration<double>(t1 - t0).count();
}

template <class Run, class Arg>
void Measure(benchmark::State& st, const std::string& name, Run run, Arg arg) {
  for (auto _ : st) {
    const double seconds = run(arg);
    st.SetIterationTime(seconds);
    Record(name, seconds);
  }
}

void Register(const std::string& label, const std::string& key, double (*run)(int), int arg) {
  benchmark::RegisterBenchmark(label.c_str(), Measure<double (*)(int), int>, key, run, arg)
      ->UseManualTime()
      ->Iterations(3)
      ->Unit(benchmark::kMillisecond);
}

}  // namespace

int main(int argc, char** argv) {
  std::string tmpl = (fs::temp_directory_path() / "tolv-bench-load-XXXXXX").string();
  gRoot = mkdtemp(tmpl.data());
  for (int files : {10000, 100000}) {
    MakeDirectory(files);
    LoadOnce(files);  // creates the log; the timed loads merge and rewrite it
    ListOnce(files);  // the same warm cache for both sides
  }

  Register("load_10k/tolv", "load10k", LoadOnce, 10000);
  Register("load_100k/tolv", "load100k", LoadOnce, 100000);
  Register("load_100k/ls", "ls100k", ListOnce, 100000);
  Register("sort_100k/name", "sortName", SortOnce, static_cast<int>(tolv::SortKey::Name));
  Register("sort_100k/date", "sortDate", SortOnce, static_cast<int>(tolv::SortKey::Date));
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();

  const double small = gSeconds["load10k"], large = gSeconds["load100k"], ls = gSeconds["ls100k"];
  std::printf("bench: model_load_10k value %.3f s\n", small);
  std::printf("bench: model_load_100k value %.3f s\n", large);
  // n log n from 10,000 to 100,000 entries allows a factor of 12.5.
  std::printf("bench: model_load_growth_10k_to_100k value %.2f x\n", small > 0 ? large / small : 0.0);
  std::printf("bench: model_load_100k ratio %.2f (tolv %.3f s, ls %.3f s)\n", ls > 0 ? large / ls : 0.0,
              large, ls);
  std::printf("bench: model_sort_name_100k value %.3f s\n", gSeconds["sortName"]);
  std::printf("bench: model_sort_date_100k value %.3f s\n", gSeconds["sortDate"]);

  std::error_code ec;
  fs::current_path(fs::temp_directory_path(), ec);
  fs::remove_all(gRoot, ec);
  return 0;
}
