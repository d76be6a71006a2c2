// CountFiles + ReadFileEntries (aliases included) over a directory of
// 100,000 files against `ls -l` on the same directory in the same run.
// Three names in ten are long names sharing one stem, so they all fall into
// one alias group.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "best_times.h"
#include "fs/dos_services.h"
#include "platform/dos/host_dos.h"

namespace fs = std::filesystem;

namespace {

// By the last digit of the index this makes 30,000 long names, 10,000 mixed-case names and 60,000
// plain ones.
constexpr int kFiles = 100000;
fs::path gRoot;

// The fixed seed repeats the same sizes and age offsets in every run; the times themselves count
// back from now.
void MakeDirectory() {
  const fs::path dir = gRoot / "BIG";
  fs::create_directories(dir);
  std::mt19937 random(42);
  const auto base = fs::file_time_type::clock::now();
  for (int i = 0; i < kFiles; ++i) {
    static const char* kExt[] = {"TXT", "DAT", "C", "H", "DOC", "EXE"};
    char name[64];
    // For example, 12 gives "Holiday picture 12.jpeg", 13 gives "Mixed13.TXT", and 14 gives
    // "F14.C", since 14 % 6 is 2. The index in each name keeps them all distinct.
    if (i % 10 < 3) {
      std::snprintf(name, sizeof name, "Holiday picture %d.jpeg", i);
    } else if (i % 10 == 3) {
      std::snprintf(name, sizeof name, "Mixed%d.TXT", i);
    } else {
      std::snprintf(name, sizeof name, "F%d.%s", i, kExt[i % 6]);
    }
    const fs::path p = dir / name;
    // The temporary stream closes at the end of this statement, so the 0 to 63 bytes are written
    // before the time is set below. A later write would move the time to now again.
    std::ofstream(p, std::ios::binary) << std::string(static_cast<std::size_t>(random() % 64), 'x');
    std::error_code ec;
    fs::last_write_time(p, base - std::chrono::minutes(random() % 500000), ec);
  }
}

// Host and services are built anew for each run, before the clock starts.
double ReadOnce() {
  tolv::platform::HostDos host({tolv::platform::DriveMapping{'C', gRoot, false}});
  tolv::DosServices dos(host);
  const std::string spec = "C:\\BIG\\*.*";
  const auto t0 = std::chrono::steady_clock::now();
  int count = dos.CountFiles(spec);
  // One slot more than the files found, as slot 0 carries the search spec into ReadFileEntries:
  // 100,001 lines here. Allocating them is part of the measured time.
  std::vector<std::string> lines(static_cast<std::size_t>(count) + 1, std::string(tolv::kFileLineWidth, ' '));
  lines[0] = spec;
  dos.ReadFileEntries(lines);
  const auto t1 = std::chrono::steady_clock::now();
  if (count != kFiles || dos.DosFailed())
    std::fprintf(stderr, "dos_listing: %d files, code %d\n", count, tolv::ErrorNumber(dos.DosErrorCode()));
  return std::chrono::duration<double>(t1 - t0).count();
}

// The C locale spares ls the cost of locale-aware sorting, and /dev/null keeps a terminal's speed
// out of the figure. Starting the shell is included.
double ListOnce() {
  const std::string line = "LC_ALL=C ls -l '" + (gRoot / "BIG").string() + "' > /dev/null";
  const auto t0 = std::chrono::steady_clock::now();
  const int status = std::system(line.c_str());
  const auto t1 = std::chrono::steady_clock::now();
  if (status != 0) std::fprintf(stderr, "dos_listing: ls failed\n");
  return std::chrono::duration<double>(t1 - t0).count();
}

}  // namespace

int main(int argc, char** argv) {
  std::string tmpl = (fs::temp_directory_path() / "tolv-bench-listing-XXXXXX").string();
  gRoot = mkdtemp(tmpl.data());
  MakeDirectory();
  ReadOnce();  // the same warm cache for both sides
  ListOnce();
  for (auto [label, key, run] : {std::tuple{"dos_listing_100k/tolv", "tolv", &ReadOnce},
                                 std::tuple{"dos_listing_100k/ls", "ls", &ListOnce}}) {
    // Five timed runs each; the two warm-up calls above are not recorded, since only Measure calls
    // Record.
    tolv::bench::RegisterTimed(label, key, run, 5);
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();

  // A missing entry reads as 0, so a filtered-out ls gives a ratio of 0.00 instead of a division
  // by zero.
  const double tolv = tolv::bench::BestSeconds()["tolv"], ls = tolv::bench::BestSeconds()["ls"];
  std::printf("bench: dos_listing_100k ratio %.2f (tolv %.3f s, ls %.3f s)\n", ls > 0 ? tolv / ls : 0.0, tolv,
              ls);

  std::error_code ec;
  // With an error code, a failed cleanup does not throw after the figures are printed.
  fs::remove_all(gRoot, ec);
  return 0;
}
