#include "platform/dos/local_times.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <string>

namespace tolv::platform {

namespace {

constexpr std::int64_t kDaySeconds = 86400;

// Days since 1970-01-01 of a date (proleptic Gregorian calendar).
constexpr std::int64_t DaysFromCivil(std::int64_t year, unsigned month, unsigned day) {
  year -= month <= 2 ? 1 : 0;
  const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
  const auto yearOfEra = static_cast<unsigned>(year - era * 400);
  const unsigned dayOfYear = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
  const unsigned dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  return era * 146097 + static_cast<std::int64_t>(dayOfEra) - 719468;
}

// The days whose times are converted by arithmetic: 1900 to 2299, a wide
// margin around what a DOS date can hold. The others go to localtime_r.
constexpr std::int64_t kFirstDay = DaysFromCivil(1900, 1, 1);
constexpr std::int64_t kLastDay = DaysFromCivil(2300, 1, 1) - 1;

// The date and time of a count of seconds since 1970-01-01 00:00:00 of
// local time.
LocalFields FieldsOfLocalSeconds(std::int64_t local) {
  std::int64_t days = local / kDaySeconds;
  std::int64_t rest = local % kDaySeconds;
  if (rest < 0) rest += kDaySeconds, --days;
  const std::int64_t shifted = days + 719468;
  const std::int64_t era = (shifted >= 0 ? shifted : shifted - 146096) / 146097;
  const auto dayOfEra = static_cast<unsigned>(shifted - era * 146097);
  const unsigned yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  const unsigned dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  const unsigned shiftedMonth = (5 * dayOfYear + 2) / 153;  // 0 for March
  LocalFields fields;
  fields.day = static_cast<int>(dayOfYear - (153 * shiftedMonth + 2) / 5 + 1);
  fields.month = static_cast<int>(shiftedMonth < 10 ? shiftedMonth + 3 : shiftedMonth - 9);
  fields.year =
      static_cast<int>(static_cast<std::int64_t>(yearOfEra) + era * 400 + (fields.month <= 2 ? 1 : 0));
  fields.hour = static_cast<int>(rest / 3600);
  fields.minute = static_cast<int>(rest / 60 % 60);
  fields.second = static_cast<int>(rest % 60);
  return fields;
}

LocalFields FieldsOf(const std::tm& tm) {
  return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

std::optional<LocalFields> AskLibrary(std::time_t when) {
  std::tm tm{};
  if (localtime_r(&when, &tm) == nullptr) return std::nullopt;
  return FieldsOf(tm);
}

// What localtime_r says of one second: its fields and UTC offset.
struct Sample {
  LocalFields fields;
  long offset = 0;
};

std::optional<Sample> Ask(std::int64_t when) {
  std::tm tm{};
  const auto t = static_cast<std::time_t>(when);
  if (localtime_r(&t, &tm) == nullptr) return std::nullopt;
  return Sample{FieldsOf(tm), tm.tm_gmtoff};
}

// The sample is what arithmetic with its offset gives (not so where the
// zone counts leap seconds, or for an offset of a day or more).
bool Follows(const Sample& sample, std::int64_t when) {
  return sample.offset > -kDaySeconds && sample.offset < kDaySeconds &&
         FieldsOfLocalSeconds(when + sample.offset) == sample.fields;
}

// One day (UTC) of the zone: its offset before `change` seconds into the
// day, and from then on.
struct DayPlan {
  std::int32_t change = 0;  // kDaySeconds when one offset holds all day
  std::int32_t before = 0, after = 0;
  bool arithmetic = false;  // false: each time of the day goes to localtime_r
};

DayPlan PlanDay(std::int64_t day) {
  DayPlan plan;
  const std::int64_t first = day * kDaySeconds, last = first + kDaySeconds - 1;
  const std::optional<Sample> start = Ask(first), end = Ask(last);
  if (!start || !end || !Follows(*start, first) || !Follows(*end, last)) return plan;
  plan.before = static_cast<std::int32_t>(start->offset);
  plan.after = static_cast<std::int32_t>(end->offset);
  plan.change = static_cast<std::int32_t>(kDaySeconds);
  plan.arithmetic = true;
  if (start->offset == end->offset) return plan;
  // The first second of the later offset, by halving: `early` has the
  // earlier offset, `late` the later one.
  std::int64_t early = first, late = last;
  while (late - early > 1) {
    const std::int64_t middle = early + (late - early) / 2;
    const std::optional<Sample> sample = Ask(middle);
    if (!sample || !Follows(*sample, middle) ||
        (sample->offset != start->offset && sample->offset != end->offset)) {
      plan.arithmetic = false;  // no arithmetic answer, or a third offset
      return plan;
    }
    (sample->offset == start->offset ? early : late) = middle;
  }
  plan.change = static_cast<std::int32_t>(late - first);
  return plan;
}

// The plans of recent days, shared by every thread and read without a
// lock: a day's slot is its number modulo the count. A writer makes
// `version` odd while it writes; a reader keeps what it read only when
// `version` was even and the same before and after.
struct Slot {
  std::atomic<std::uint32_t> version{0};
  std::atomic<std::uint32_t> zone{0};  // the zone it was planned in; 0 for none
  std::atomic<std::int64_t> day{0};
  std::atomic<std::int32_t> change{0}, before{0}, after{0};
  std::atomic<bool> arithmetic{false};
};
constexpr std::size_t kSlots = 4096;  // eleven years of days
Slot gSlots[kSlots];

std::optional<DayPlan> ReadPlan(const Slot& slot, std::int64_t day, std::uint32_t zone) {
  const std::uint32_t version = slot.version.load(std::memory_order_acquire);
  if ((version & 1u) != 0) return std::nullopt;
  const bool same =
      slot.day.load(std::memory_order_relaxed) == day && slot.zone.load(std::memory_order_relaxed) == zone;
  DayPlan plan;
  plan.change = slot.change.load(std::memory_order_relaxed);
  plan.before = slot.before.load(std::memory_order_relaxed);
  plan.after = slot.after.load(std::memory_order_relaxed);
  plan.arithmetic = slot.arithmetic.load(std::memory_order_relaxed);
  std::atomic_thread_fence(std::memory_order_acquire);
  if (!same || slot.version.load(std::memory_order_relaxed) != version) return std::nullopt;
  return plan;
}

void WritePlan(Slot& slot, std::int64_t day, std::uint32_t zone, const DayPlan& plan) {
  std::uint32_t version = slot.version.load(std::memory_order_relaxed);
  // A slot another thread is writing is left to it.
  if ((version & 1u) != 0 ||
      !slot.version.compare_exchange_strong(version, version + 1, std::memory_order_acquire))
    return;
  std::atomic_thread_fence(std::memory_order_release);
  slot.day.store(day, std::memory_order_relaxed);
  slot.zone.store(zone, std::memory_order_relaxed);
  slot.change.store(plan.change, std::memory_order_relaxed);
  slot.before.store(plan.before, std::memory_order_relaxed);
  slot.after.store(plan.after, std::memory_order_relaxed);
  slot.arithmetic.store(plan.arithmetic, std::memory_order_relaxed);
  slot.version.store(version + 2, std::memory_order_release);
}

// The zone localtime_r uses is the one the last tzset() (or a call that
// makes one, as mktime does) loaded for the TZ variable of its time; a
// conversion leaves TZ alone, though it may change tzname and timezone.
// Any change of TZ counts as a new zone: a tzset() that follows it loads
// one, and until then the days planned anew are the same as before.
struct ZoneSeen {
  bool tzSet = false;
  std::string tz;

  static ZoneSeen Now(const char* tz) { return tz ? ZoneSeen{true, tz} : ZoneSeen{}; }
  bool Matches(const char* nowTz) const { return tzSet == (nowTz != nullptr) && (!nowTz || tz == nowTz); }
};

// The number of the zone now (from 1): it changes with the zone.
std::uint32_t CurrentZone() {
  static thread_local ZoneSeen seen;
  static thread_local std::uint32_t number = 0;
  const char* tz = std::getenv("TZ");
  if (number != 0 && seen.Matches(tz)) return number;
  static std::mutex mutex;
  static ZoneSeen latest;
  static std::uint32_t latestNumber = 0;
  const std::lock_guard<std::mutex> lock(mutex);
  if (latestNumber == 0 || !latest.Matches(tz)) {
    latest = ZoneSeen::Now(tz);
    if (++latestNumber == 0) latestNumber = 1;
  }
  seen = latest;
  number = latestNumber;
  return number;
}

}  // namespace

std::optional<LocalFields> LocalTimeFields(std::time_t when) {
  const auto t = static_cast<std::int64_t>(when);
  const std::int64_t day = t / kDaySeconds - (t % kDaySeconds < 0 ? 1 : 0);
  if (day < kFirstDay || day > kLastDay) return AskLibrary(when);
  const std::uint32_t zone = CurrentZone();
  Slot& slot = gSlots[static_cast<std::size_t>(day - kFirstDay) % kSlots];
  const std::optional<DayPlan> plan = ReadPlan(slot, day, zone);
  const DayPlan known = plan ? *plan : PlanDay(day);
  if (!plan) WritePlan(slot, day, zone, known);
  if (!known.arithmetic) return AskLibrary(when);
  const std::int64_t into = t - day * kDaySeconds;
  return FieldsOfLocalSeconds(t + (into < known.change ? known.before : known.after));
}

}  // namespace tolv::platform
