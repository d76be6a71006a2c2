#pragma once
// The best time of each measured run, for benchmarks that time their own
// runs (manual time) and print their figures as `bench:` lines afterwards.
#include <benchmark/benchmark.h>

#include <map>
#include <string>

namespace tolv::bench {

inline std::map<std::string, double>& BestSeconds() {
  static std::map<std::string, double> best;
  return best;
}

inline void Record(const std::string& name, double seconds) {
  auto& best = BestSeconds();
  auto it = best.find(name);
  if (it == best.end() || seconds < it->second) best[name] = seconds;
}

// A benchmark body: each iteration runs `run`, which returns its own time.
inline void Measure(benchmark::State& st, const std::string& name, double (*run)()) {
  for (auto _ : st) {
    const double seconds = run();
    st.SetIterationTime(seconds);
    Record(name, seconds);
  }
}

// Registers `run` under `label`, its best time kept under `name`.
inline void RegisterTimed(const char* label, const std::string& name, double (*run)(), int iterations) {
  benchmark::RegisterBenchmark(label, Measure, name, run)
      ->UseManualTime()
      ->Iterations(iterations)
      ->Unit(benchmark::kMillisecond);
}

}  // namespace tolv::bench
