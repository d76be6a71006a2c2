// Listing a directory of 100,000 and of 300,000 files (LoadDirectory: the
// names, one look at each entry, the aliases and the log merged) against
// the floor of any listing: one thread reading the directory with
// getdents64 and calling fstatat once per entry, over the same directory
// in the same run. Also the growth from 100,000 to 300,000 entries and the
// peak memory of the real program listing 100,000 entries.
#include <benchmark/benchmark.h>
#include <dirent.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <sstream>
#include <string>

#include "best_times.h"
#include "console/console.h"
#include "fs/dos_services.h"
#include "model/load_directory.h"
#include "platform/dos/host_dos.h"
#include "platform/headless/headless_backend.h"
#include "platform/interpreter/interpreter.h"
#include "platform/lpt/printer.h"
#include "program/program_state.h"
#include "timed_load.h"

namespace fs = std::filesystem;

namespace {

fs::path gRoot;
std::string gReplay;  // the real program's replay tool, for the memory figure

std::string DirName(int files) { return "D" + std::to_string(files); }

// `files` empty-ish files with spread-out times; one name in ten is long
// (an alias), the others are plain 8.3 names.
void MakeDirectory(int files) {
  const fs::path dir = gRoot / DirName(files);
  fs::create_directories(dir);
  const int dirFd = open(dir.c_str(), O_RDONLY | O_DIRECTORY);
  std::mt19937 random(static_cast<unsigned>(files));
  const time_t now = time(nullptr);
  static const char* kExt[] = {"TXT", "DAT", "C", "H", "DOC", "EXE"};
  for (int i = 0; i < files; ++i) {
    char name[64];
    if (i % 10 == 0) {
      std::snprintf(name, sizeof name, "%06x holiday picture %d.jpeg",
                    static_cast<unsigned>(random() & 0xFFFFFF), i);
    } else {
      std::snprintf(name, sizeof name, "F%d.%s", i, kExt[i % 6]);
    }
    const int fd = openat(dirFd, name, O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
    if (fd < 0) continue;
    const std::string body(static_cast<std::size_t>(random() % 64), 'x');
    if (write(fd, body.data(), body.size()) < 0) std::perror("listing_scale: write");
    const time_t when = now - static_cast<time_t>(random() % 30000000);
    const struct timespec times[2] = {{when, 0}, {when, 0}};
    futimens(fd, times);
    close(fd);
  }
  close(dirFd);
}

double LoadOnce(int files) {
  TimedLoadResult r = TimedLoad(gRoot, DirName(files));
  if (r.errorCode != 0 || r.fileCount < files)
    std::fprintf(stderr, "listing_scale: error %d, %lld files of %d\n", r.errorCode,
                 static_cast<long long>(r.fileCount), files);
  return r.seconds;
}

// The floor: getdents64 and one fstatat per entry, on one thread.
double FloorOnce(int files) {
  const fs::path dir = gRoot / DirName(files);
  const auto t0 = std::chrono::steady_clock::now();
  const int fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  alignas(8) static char buffer[64 * 1024];
  long seen = 0;
  for (;;) {
    const long got = syscall(SYS_getdents64, fd, buffer, sizeof buffer);
    if (got <= 0) break;
    for (long at = 0; at < got;) {
      const auto* e = reinterpret_cast<const struct dirent64*>(buffer + at);
      at += e->d_reclen;
      struct stat st {};
      if (fstatat(fd, e->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0) ++seen;
    }
  }
  close(fd);
  const auto t1 = std::chrono::steady_clock::now();
  if (seen < files) std::fprintf(stderr, "listing_scale: floor saw %ld of %d\n", seen, files);
  return std::chrono::duration<double>(t1 - t0).count();
}

double Load100k() { return LoadOnce(100000); }
double Load300k() { return LoadOnce(300000); }
double Floor100k() { return FloorOnce(100000); }
double Floor300k() { return FloorOnce(300000); }

// The peak resident size of the real program (the replay tool) listing the
// 100,000 files and waiting for a key, in MB, as /usr/bin/time reports it:
// the tool is started by that small process, not forked from this large
// one, whose pages a forked child would count as its own.
double PeakMegabytes() {
  const std::string report = (gRoot / "peak.txt").string();
  const std::string line = "cd '" + (gRoot / DirName(100000)).string() +
                           "' && TOLV_DRIVES='C=" + gRoot.string() + "' /usr/bin/time -f %M -o '" + report +
                           "' '" + gReplay + "' '' > /dev/null 2>&1";
  if (access("/usr/bin/time", X_OK) != 0 || std::system(line.c_str()) != 0) {
    std::fprintf(stderr, "listing_scale: the peak memory needs /usr/bin/time and the replay tool\n");
    return 0;
  }
  long kilobytes = 0;
  if (FILE* f = std::fopen(report.c_str(), "r")) {
    if (std::fscanf(f, "%ld", &kilobytes) != 1) kilobytes = 0;
    std::fclose(f);
  }
  return static_cast<double>(kilobytes) / 1024.0;
}

}  // namespace

int main(int argc, char** argv) {
  gReplay = (fs::canonical("/proc/self/exe").parent_path() / "tolv-replay").string();
  std::string tmpl = (fs::temp_directory_path() / "tolv-bench-scale-XXXXXX").string();
  gRoot = mkdtemp(tmpl.data());
  for (int files : {100000, 300000}) MakeDirectory(files);
  // The new files are written out before anything is timed: otherwise the
  // kernel writes back the 400,000 new inodes while one side or the other
  // is being timed, whichever runs about half a minute after they were made.
  sync();
  for (int files : {100000, 300000}) {
    LoadOnce(files);   // creates the log; the timed loads merge it
    FloorOnce(files);  // the same warm cache for both sides
  }
  sync();
  tolv::bench::RegisterTimed("list_100k/tolv", "tolv100k", Load100k, 5);
  tolv::bench::RegisterTimed("list_100k/floor", "floor100k", Floor100k, 5);
  tolv::bench::RegisterTimed("list_300k/tolv", "tolv300k", Load300k, 3);
  tolv::bench::RegisterTimed("list_300k/floor", "floor300k", Floor300k, 3);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();

  auto& best = tolv::bench::BestSeconds();
  const double tolv = best["tolv100k"], floor = best["floor100k"], large = best["tolv300k"];
  std::printf("bench: list_100k ratio %.2f (tolv %.3f s, floor %.3f s)\n", floor > 0 ? tolv / floor : 0.0,
              tolv, floor);
  std::printf("bench: list_growth_100k_to_300k value %.2f x\n", tolv > 0 ? large / tolv : 0.0);
  // The floor's own growth on the same directories, for comparison.
  const double floorLarge = best["floor300k"];
  std::printf("bench: list_floor_growth_100k_to_300k value %.2f x\n", floor > 0 ? floorLarge / floor : 0.0);
  std::printf("bench: list_100k_peak_memory value %.1f MB\n", PeakMegabytes());

  std::error_code ec;
  fs::current_path(fs::temp_directory_path(), ec);
  fs::remove_all(gRoot, ec);
  return 0;
}
