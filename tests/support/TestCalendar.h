#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "WallClock.h"

// The date, the time of day and the time zone of a test, for as long as the
// object lives: WallClock::current() reads `now` (which the test may move)
// and local times are those of `timeZone` (TZ). Restores both afterwards.
// Whatever hour the suite runs at, a test that formats a date sees the one it
// chose.
class TestCalendar {
 public:
  // Sun 12 May 2024, 14:00 in Berlin (12:00 UTC): an afternoon, far from
  // midnight, unless a test asks for another moment.
  static constexpr std::int64_t kSundayAfternoon = 1'715'515'200'000;
  // Central European time with its summer time, as a POSIX rule: needs no
  // time zone database on the machine.
  static constexpr const char* kBerlin = "CET-1CEST,M3.5.0,M10.5.0/3";

  explicit TestCalendar(std::int64_t now = kSundayAfternoon, const std::string& timeZone = kBerlin);
  ~TestCalendar();
  TestCalendar(const TestCalendar&) = delete;
  TestCalendar& operator=(const TestCalendar&) = delete;

  std::int64_t now() const;
  void setNow(std::int64_t millisecondsSinceEpoch);
  // `now` minus that many minutes.
  std::int64_t minutesAgo(std::int64_t minutes) const { return now() - minutes * 60'000; }

 private:
  class Fixed;
  std::shared_ptr<Fixed> clock_;
  std::shared_ptr<WallClock> previousClock_;
  bool hadTimeZone_ = false;
  std::string previousTimeZone_;
};
