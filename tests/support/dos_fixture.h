#pragma once
// Temporary trees mapped as drives for the platform and file-service tests. The process's
// working directory and TZ are put back after each test.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/dos/host_dos.h"
#include "support/test_env.h"

namespace tolv::test {

class DosTest : public testing::Test {
 protected:
  DosTest() : savedCwd_(std::filesystem::current_path()) {
    if (const char* tz = std::getenv("TZ")) savedTz_ = tz;
    setenv("TZ", "UTC0", 1);
    tzset();
  }
  ~DosTest() override {
    std::error_code ec;
    std::filesystem::current_path(savedCwd_, ec);
    if (savedTz_)
      setenv("TZ", savedTz_->c_str(), 1);
    else
      unsetenv("TZ");
    tzset();
  }

  // Sets a host entry's modification time (seconds since the epoch, UTC).
  static void SetMtime(const std::filesystem::path& p, std::time_t when) {
    timespec times[2] = {{when, 0}, {when, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, p.c_str(), times, AT_SYMLINK_NOFOLLOW), 0) << p;
  }
  static void MakeReadOnly(const std::filesystem::path& p) { ASSERT_EQ(chmod(p.c_str(), 0444), 0); }
  static std::time_t Utc(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
    std::tm tm{};
    tm.tm_year = y - 1900, tm.tm_mon = mo - 1, tm.tm_mday = d, tm.tm_hour = h, tm.tm_min = mi, tm.tm_sec = s;
    return timegm(&tm);
  }

  TempTree tree;

 private:
  std::filesystem::path savedCwd_;
  std::optional<std::string> savedTz_;
};

}  // namespace tolv::test
