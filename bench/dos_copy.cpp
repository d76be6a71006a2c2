// CopyFile of a 1 GiB file (written data, no holes) against `cp` on the
// same file in the same run, each copy to a new target after a sync, and a move within one file system, which
// is a rename whatever the size.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "best_times.h"
#include "fs/dos_services.h"
#include "platform/dos/host_dos.h"

namespace fs = std::filesystem;

namespace {

// 2^30 is 1,073,741,824 bytes, exactly 1024 of the 1 MiB blocks that MakeSource writes. The size
// must stay a multiple of the block, as the loop there writes whole blocks only.
constexpr std::size_t kSize = std::size_t{1} << 30;
// Set once in main before anything else uses it: the root of drive C: for the program's runs, and
// the plain path handed to cp.
fs::path gRoot;

// The fixed seed gives the same bytes every time, and the block is refilled before each write so
// no two parts of the file are plain repeats. A short write counts as a failure too.
bool MakeSource() {
  int fd = open((gRoot / "SOURCE.BIN").c_str(), O_CREAT | O_WRONLY | O_TRUNC, 0644);
  if (fd < 0) return false;
  std::vector<char> block(std::size_t{1} << 20);
  std::mt19937_64 random(1);
  for (std::size_t done = 0; done < kSize; done += block.size()) {
    for (std::size_t i = 0; i < block.size(); i += 8) {
      std::uint64_t v = random();
      std::memcpy(block.data() + i, &v, 8);
    }
    if (write(fd, block.data(), block.size()) != static_cast<ssize_t>(block.size())) {
      close(fd);
      return false;
    }
  }
  // A late write error may surface only at close, so its result decides as well.
  return close(fd) == 0;
}

double Seconds(std::chrono::steady_clock::time_point a, std::chrono::steady_clock::time_point b) {
  return std::chrono::duration<double>(b - a).count();
}

// Only the CopyFile call is timed. The target is removed after the clock stops, so the next run
// creates it anew. A failed copy is reported on stderr, but its time is still returned and
// recorded.
double CopyTolv() {
  tolv::platform::HostDos host({tolv::platform::DriveMapping{'C', gRoot, false}});
  tolv::DosServices dos(host);
  std::string buffer(4096, ' ');
  int stage = 0;
  sync();  // both sides start without dirty pages of the run before
  const auto t0 = std::chrono::steady_clock::now();
  dos.CopyFile("C:\\SOURCE.BIN", "C:\\TARGET.BIN", buffer, stage);
  const auto t1 = std::chrono::steady_clock::now();
  if (dos.DosFailed()) std::fprintf(stderr, "dos_copy: code %d\n", tolv::ErrorNumber(dos.DosErrorCode()));
  fs::remove(gRoot / "TARGET.BIN");
  return Seconds(t0, t1);
}

double CopyCp() {
  const std::string line =
      "cp '" + (gRoot / "SOURCE.BIN").string() + "' '" + (gRoot / "TARGET.BIN").string() + "'";
  sync();
  const auto t0 = std::chrono::steady_clock::now();
  // The time includes starting the shell and cp itself, a small part of copying 1 GiB.
  const int status = std::system(line.c_str());
  const auto t1 = std::chrono::steady_clock::now();
  if (status != 0) std::fprintf(stderr, "dos_copy: cp failed\n");
  fs::remove(gRoot / "TARGET.BIN");
  return Seconds(t0, t1);
}

// Only the first rename is timed. The second puts the source back, because the next iteration
// looks for it under its old name.
double MoveTolv() {
  tolv::platform::HostDos host({tolv::platform::DriveMapping{'C', gRoot, false}});
  fs::create_directories(gRoot / "SUB");
  const auto t0 = std::chrono::steady_clock::now();
  auto there = host.Rename("C:\\SOURCE.BIN", "C:\\SUB\\SOURCE.BIN");
  const auto t1 = std::chrono::steady_clock::now();
  auto back = host.Rename("C:\\SUB\\SOURCE.BIN", "C:\\SOURCE.BIN");
  if (!there || !back)
    std::fprintf(stderr, "dos_copy: move failed %d %d\n", tolv::ErrorNumber(there.code()),
                 tolv::ErrorNumber(back.code()));
  return Seconds(t0, t1);
}

}  // namespace

int main(int argc, char** argv) {
  // mkdtemp writes the final name over the X's in place, so it needs a string it can change.
  std::string tmpl = (fs::temp_directory_path() / "tolv-bench-copy-XXXXXX").string();
  gRoot = mkdtemp(tmpl.data());
  if (!MakeSource()) {
    std::fprintf(stderr, "dos_copy: cannot write the 1 GiB source\n");
    std::error_code ec;
    fs::remove_all(gRoot, ec);
    return 1;
  }
  CopyCp();  // the source in the page cache for both sides
  for (auto [label, key, run] :
       {std::tuple{"dos_copy_1g/tolv", "tolv", &CopyTolv}, std::tuple{"dos_copy_1g/cp", "cp", &CopyCp},
        std::tuple{"dos_move_1g/tolv", "move", &MoveTolv}}) {
    tolv::bench::RegisterTimed(label, key, run, 3);
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();

  // A name that was never recorded, say because a filter left its benchmark out, reads as 0 here,
  // hence the test before dividing. With tolv at 0.6 s and cp at 0.5 s the ratio prints as 1.20.
  const double tolv = tolv::bench::BestSeconds()["tolv"], cp = tolv::bench::BestSeconds()["cp"];
  std::printf("bench: dos_copy_1g ratio %.2f (tolv %.3f s, cp %.3f s)\n", cp > 0 ? tolv / cp : 0.0, tolv, cp);
  std::printf("bench: dos_move_1g value %.3f ms\n", tolv::bench::BestSeconds()["move"] * 1000.0);

  std::error_code ec;
  fs::remove_all(gRoot, ec);
  return 0;
}
