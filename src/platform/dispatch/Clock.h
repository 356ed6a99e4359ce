#pragma once

#include <memory>

// "Now" for everything that compares moments (debounces, throttles, caches).
// Seconds on a monotonic scale; only differences mean anything. Tests install
// a clock they advance by hand.
class Clock {
 public:
  virtual ~Clock() = default;
  virtual double now() const = 0;

  // The installed clock; a monotonic system clock unless a test installed one.
  static std::shared_ptr<Clock> current();
  // Installs `clock` (nullptr restores the system clock); returns the previous one.
  static std::shared_ptr<Clock> install(std::shared_ptr<Clock> clock);
};

// Seconds since an arbitrary fixed moment, from the monotonic system clock.
class SystemClock final : public Clock {
 public:
  double now() const override;
};
