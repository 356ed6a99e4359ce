/*
 * Keeps one wall clock for the whole process and lets it be swapped. Reading and swapping take the
 * same mutex, so both work from any thread. A caller shares ownership of the clock it was given,
 * which outlives a later swap.
 */
#include "WallClock.h"

#include <chrono>
#include <mutex>

namespace {
std::mutex& wallClockMutex() {
  static std::mutex mutex;
  return mutex;
}
std::shared_ptr<WallClock>& installedWallClock() {
  static std::shared_ptr<WallClock> clock = std::make_shared<SystemWallClock>();
  return clock;
}
}  // namespace

std::int64_t SystemWallClock::millisecondsSinceEpoch() const {
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

std::shared_ptr<WallClock> WallClock::current() {
  std::lock_guard lock(wallClockMutex());
  return installedWallClock();
}

std::shared_ptr<WallClock> WallClock::install(std::shared_ptr<WallClock> clock) {
  std::lock_guard lock(wallClockMutex());
  auto previous = installedWallClock();
  installedWallClock() = clock ? std::move(clock) : std::make_shared<SystemWallClock>();
  return previous;
}
