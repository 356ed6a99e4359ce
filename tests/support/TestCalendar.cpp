/*
 * Swaps in a settable wall clock and the TZ variable for the object's life, then puts both back.
 */
#include "TestCalendar.h"

#include <atomic>
#include <cstdlib>
#include <ctime>

class TestCalendar::Fixed final : public WallClock {
 public:
  explicit Fixed(std::int64_t now) : now_(now) {}
  std::int64_t millisecondsSinceEpoch() const override { return now_.load(); }
  std::atomic<std::int64_t> now_;
};

TestCalendar::TestCalendar(std::int64_t now, const std::string& timeZone) : clock_(std::make_shared<Fixed>(now)) {
  if (const char* zone = std::getenv("TZ")) {
    hadTimeZone_ = true;
    // Copied, since the setenv below may invalidate the pointer getenv returned.
    previousTimeZone_ = zone;
  }
  setenv("TZ", timeZone.c_str(), 1);
  // Makes the C library take up the new TZ now.
  tzset();
  previousClock_ = WallClock::install(clock_);
}

TestCalendar::~TestCalendar() {
  WallClock::install(previousClock_);
  if (hadTimeZone_) {
    setenv("TZ", previousTimeZone_.c_str(), 1);
  } else {
    // A variable that was absent is removed again, not left set to empty text.
    unsetenv("TZ");
  }
  tzset();
}

std::int64_t TestCalendar::now() const { return clock_->now_.load(); }
void TestCalendar::setNow(std::int64_t millisecondsSinceEpoch) { clock_->now_ = millisecondsSinceEpoch; }
