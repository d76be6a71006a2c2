// Local times by arithmetic over each day's offset give exactly what
// localtime_r gives: around every change of offset, at the edges of days,
// over centuries, after a change of zone, and on several threads at once.
#include "platform/dos/local_times.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace tolv::test {
namespace {

using platform::LocalFields;

std::optional<LocalFields> Library(std::time_t when) {
  std::tm tm{};
  if (localtime_r(&when, &tm) == nullptr) return std::nullopt;
  return LocalFields{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

long OffsetAt(std::time_t when) {
  std::tm tm{};
  return localtime_r(&when, &tm) != nullptr ? tm.tm_gmtoff : 0;
}

// The seconds at which the offset changes between 1975 and 2040, found
// every six hours and narrowed to the second.
std::vector<std::time_t> Changes() {
  std::vector<std::time_t> changes;
  constexpr std::time_t kStep = 6 * 3600;
  for (std::time_t t = 157766400; t < 2208988800; t += kStep) {
    if (OffsetAt(t) == OffsetAt(t + kStep)) continue;
    std::time_t early = t, late = t + kStep;
    while (late - early > 1) {
      const std::time_t middle = early + (late - early) / 2;
      (OffsetAt(middle) == OffsetAt(t) ? early : late) = middle;
    }
    changes.push_back(late);
  }
  return changes;
}

// Times worth checking in the zone now: around each change and at the
// edges of its day, the same spread of times in every zone (so that a zone
// finds the days the one before it planned), and far ends.
std::vector<std::time_t> TimesToCheck() {
  std::vector<std::time_t> times;
  for (std::time_t change : Changes()) {
    const std::time_t day = change - change % 86400;
    for (std::time_t d : {-86401, -3601, -3600, -1, 0, 1, 3599, 3600, 86400}) times.push_back(change + d);
    for (std::time_t d : {0, 1, 86398, 86399, 86400}) times.push_back(day + d);
  }
  for (std::time_t t = 157766400; t < 410227200; t += 7 * 3600 + 13) times.push_back(t);  // 1975-1983
  std::mt19937_64 random(7);
  for (int i = 0; i < 20000; ++i)
    times.push_back(static_cast<std::time_t>(random() % 13000000000ull) - 2300000000);  // 1897-2339
  for (std::time_t t : {0L, -1L, -2208988800L, -2208988801L, 10413792000L, 10413791999L, 4354819199L,
                        1000000000000000L, -1000000000000000L, 0x7fffffffffffffffL, -0x7fffffffffffffffL})
    times.push_back(t);
  std::shuffle(times.begin(), times.end(), random);
  return times;
}

class LocalTimes : public testing::Test {
 protected:
  LocalTimes() {
    if (const char* tz = std::getenv("TZ")) savedTz_ = tz;
  }
  ~LocalTimes() override {
    if (savedTz_)
      setenv("TZ", savedTz_->c_str(), 1);
    else
      unsetenv("TZ");
    tzset();
  }
  // Sets the zone; false when the machine does not have it.
  static bool UseZone(const std::string& zone, bool mustExist) {
    if (mustExist && access(("/usr/share/zoneinfo/" + zone).c_str(), R_OK) != 0) return false;
    setenv("TZ", zone.c_str(), 1);
    tzset();
    return true;
  }

 private:
  std::optional<std::string> savedTz_;
};

TEST_F(LocalTimes, SameAsTheLibraryInEachZone) {
  // Berlin and Paris share their names and standard offset but not their
  // summers of the 1970s: going from one to the other must not reuse days.
  struct Case {
    const char* zone;
    bool mustExist;  // false: a zone file that is missing (the library takes UTC)
  } cases[] = {{"Europe/Berlin", true},
               {"Europe/Paris", true},
               {"America/New_York", true},
               {"Australia/Lord_Howe", true},
               {"UTC", true},
               {"Nowhere/Missing_Zone", false},
               {"Europe/Berlin", true},
               {"EST5EDT,M3.2.0,M11.1.0", false}};
  for (const Case& c : cases) {
    if (!UseZone(c.zone, c.mustExist)) {
      std::printf("zone %s missing here: skipped\n", c.zone);
      continue;
    }
    for (std::time_t t : TimesToCheck()) {
      ASSERT_EQ(platform::LocalTimeFields(t), Library(t)) << c.zone << " at " << t;
    }
  }
}

TEST_F(LocalTimes, SameAsTheLibraryOnThreadsAtOnce) {
  if (!UseZone("America/New_York", true)) GTEST_SKIP() << "no America/New_York here";
  const std::vector<std::time_t> times = TimesToCheck();
  std::vector<std::optional<LocalFields>> want;
  want.reserve(times.size());
  for (std::time_t t : times) want.push_back(Library(t));
  UseZone("Europe/Berlin", false);  // a different zone first, so that every day is planned anew
  UseZone("America/New_York", true);
  std::vector<int> wrong(8, 0);
  std::vector<std::thread> threads;
  for (std::size_t k = 0; k < wrong.size(); ++k) {
    threads.emplace_back([&, k] {
      for (std::size_t i = k; i < times.size() + k; ++i) {
        const std::size_t at = i % times.size();
        if (platform::LocalTimeFields(times[at]) != want[at]) ++wrong[k];
      }
    });
  }
  for (std::thread& t : threads) t.join();
  for (int w : wrong) EXPECT_EQ(w, 0);
}

}  // namespace
}  // namespace tolv::test
