#pragma once

#include <string>
#include <vector>

// Impact styles and notification kinds with the platform's raw values.
enum class ImpactStyle { light = 0, medium = 1, heavy = 2, soft = 3, rigid = 4 };
enum class NotificationFeedbackType { success = 0, warning = 1, error = 2 };

// A haptic that was played (desktops have no motor, so every one is
// recorded: tests read the log, and a renderer may show it).
struct HapticEvent {
  enum class Kind { impact, notification } kind;
  int value;  // the style's or type's raw value
  bool operator==(const HapticEvent&) const = default;
};

namespace HapticsLog {
std::vector<HapticEvent> events();
void clear();
void record(HapticEvent event);
}  // namespace HapticsLog

class ImpactFeedbackGenerator {
 public:
  explicit ImpactFeedbackGenerator(ImpactStyle style) : style_(style) {}
  ImpactStyle style() const { return style_; }
  void prepare() { ++prepareCount_; }
  void impactOccurred();
  int prepareCount() const { return prepareCount_; }

 private:
  ImpactStyle style_;
  int prepareCount_ = 0;
};

class NotificationFeedbackGenerator {
 public:
  void prepare() { ++prepareCount_; }
  void notificationOccurred(NotificationFeedbackType type);
  int prepareCount() const { return prepareCount_; }

 private:
  int prepareCount_ = 0;
};
