#pragma once
// How a directory's times tell that its names are still those read: the
// times must not have moved, and must have been older than the read by a
// settling time, since a file system that keeps coarse times could change
// the directory again within the same tick without moving them.
#include <ctime>

namespace tolv::platform {

inline bool SameTime(const struct timespec& a, const struct timespec& b) {
  return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

// `t` lies at least `seconds` before `now`.
inline bool OlderBy(const struct timespec& t, const struct timespec& now, time_t seconds) {
  if (t.tv_sec + seconds != now.tv_sec) return t.tv_sec + seconds < now.tv_sec;
  return t.tv_nsec <= now.tv_nsec;
}

}  // namespace tolv::platform
