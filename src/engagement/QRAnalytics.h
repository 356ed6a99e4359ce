#pragma once

#include <optional>
#include <string>

#include "AnalyticsClient.h"

// The app's only way to the analytics client: hands an event over while the
// user allows usage data, and drops it otherwise (the flag is read at every
// event, so a change counts from the very next one). Main queue only.
class QRAnalytics {
 public:
  QRAnalytics() = delete;
  static void log(const std::string& event, const std::optional<AnalyticsParameters>& parameters = std::nullopt);
};
