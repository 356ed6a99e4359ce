#pragma once

#include <cstdint>
#include <memory>

// The date and time of day: what is kept with a date (a scan in the
// history) and what a screen shows as one ("Today, 14:03"). Milliseconds
// since the Unix epoch, UTC; the local time zone is the process's (TZ).
// Clock is for differences between moments; this one is for the calendar.
// Tests install a fixed one and choose the time zone, so a date reads the
// same at any hour the suite runs. Any thread.
class WallClock {
 public:
  virtual ~WallClock() = default;
  virtual std::int64_t millisecondsSinceEpoch() const = 0;

  // The installed wall clock; the system's unless a test installed one.
  static std::shared_ptr<WallClock> current();
  // Installs `clock` (nullptr restores the system's); returns the previous one.
  static std::shared_ptr<WallClock> install(std::shared_ptr<WallClock> clock);
};

class SystemWallClock final : public WallClock {
 public:
  std::int64_t millisecondsSinceEpoch() const override;
};
