#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "UserDefaults.h"

// The app's persisted flags, reached through the standard settings store.
// One process-wide instance, created on first use on the main queue; creating
// it registers the usage-data default (true), which is never persisted.
class UserSettings {
 public:
  static UserSettings& shared();
  // Forgets the instance, as a new process would. For tests.
  static void resetSharedForTesting();

  const std::shared_ptr<UserDefaults> userDefaults;
  const std::string sendUsageDataKey = "SEND_USAGE_DATA";
  const std::string achievedSuccessKey = "ACHIEVED_SUCCESS";
  const std::string didShowOnboardingKey = "ONBOARDING_KEY";
  const std::string didRequestKey = "DID_REQUEST";

  explicit UserSettings(std::shared_ptr<UserDefaults> store);
};

// The key of the counter behind the feedback ask.
inline constexpr std::string_view kRelevantActionCountKey = "RELEVANT_ACTION_COUNT_VAR3";

// Counts this process once under `key` and answers true exactly once over the
// app's life: at the first call in the process where the count reaches 2.
// Main queue only.
bool relevantActionCountReached(UserDefaults& store, std::string_view key);
// This process is no visit (a run for one photo): the gate neither counts it
// nor answers true in it.
void skipRelevantActionGateThisRun();
// Clears the gate's per-process memory, as a new process would. For tests.
void resetRelevantActionGateForTesting();
