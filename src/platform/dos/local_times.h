#pragma once
// Local dates and times of host times, field for field what localtime_r
// gives, without taking the C library's zone lock for each one: a listing
// converts the time of every entry, on several threads at once, and the
// lock made those threads wait on each other.
#include <ctime>
#include <optional>

namespace tolv::platform {

// The fields of a local time that a DOS entry holds.
struct LocalFields {
  int year = 0;   // 2024 for 2024
  int month = 0;  // 1-12
  int day = 0;    // 1-31
  int hour = 0, minute = 0, second = 0;
  bool operator==(const LocalFields&) const = default;
};

// The local time of `when` in the zone localtime_r uses now; empty where
// localtime_r fails. The UTC offset of each day (UTC) is learnt once from
// localtime_r, with the moment it changes within that day, and the times of
// that day are then converted by arithmetic; a change of TZ starts afresh.
// This relies on a zone changing its offset at most once a day (in the
// zone database such changes are days apart); a day where localtime_r does
// not follow its offset (leap seconds) is always converted by localtime_r.
std::optional<LocalFields> LocalTimeFields(std::time_t when);

}  // namespace tolv::platform
