/*
 * Keeps one process-wide clock behind a mutex; callers share ownership, so a clock replaced by
 * install() lives on while someone still holds it.
 */
#include "Clock.h"

#include <chrono>
#include <mutex>

namespace {
std::mutex& clockMutex() {
  static std::mutex mutex;
  return mutex;
}
std::shared_ptr<Clock>& installedClock() {
  static std::shared_ptr<Clock> clock = std::make_shared<SystemClock>();
  return clock;
}
}  // namespace

double SystemClock::now() const {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

std::shared_ptr<Clock> Clock::current() {
  std::lock_guard lock(clockMutex());
  return installedClock();
}

std::shared_ptr<Clock> Clock::install(std::shared_ptr<Clock> clock) {
  std::lock_guard lock(clockMutex());
  auto previous = installedClock();
  // Null is never stored, so current() can hand out the slot unchecked.
  installedClock() = clock ? std::move(clock) : std::make_shared<SystemClock>();
  return previous;
}
