/*
 * Keeps one process-wide list of played haptics: the generators append the raw value of their
 * style or type, and reading, clearing and recording take the same mutex.
 */
#include "Haptics.h"

#include <mutex>

namespace {
std::mutex& logMutex() {
  static std::mutex mutex;
  return mutex;
}
std::vector<HapticEvent>& log() {
  static std::vector<HapticEvent> events;
  return events;
}
}  // namespace

namespace HapticsLog {
std::vector<HapticEvent> events() {
  std::lock_guard lock(logMutex());
  // The copy is made before the lock is released, so later records don't change the caller's list.
  return log();
}
void clear() {
  std::lock_guard lock(logMutex());
  log().clear();
}
void record(HapticEvent event) {
  std::lock_guard lock(logMutex());
  log().push_back(event);
}
}  // namespace HapticsLog

void ImpactFeedbackGenerator::impactOccurred() {
  HapticsLog::record({HapticEvent::Kind::impact, static_cast<int>(style_)});
}

void NotificationFeedbackGenerator::notificationOccurred(NotificationFeedbackType type) {
  HapticsLog::record({HapticEvent::Kind::notification, static_cast<int>(type)});
}
