/*
 * Keeps two pieces of process-wide state: the settings instance, built on first use and dropped
 * for tests, and the gate that decides when the feedback ask is due.
 */
#include "UserSettings.h"

namespace {

std::unique_ptr<UserSettings>& instance() {
  static std::unique_ptr<UserSettings> settings;
  return settings;
}

// Process-wide memory of the gate, shared by every key.
struct RelevantActionGate {
  bool askedThisRun = false;
  bool countedThisRun = false;
};
RelevantActionGate& gate() {
  static RelevantActionGate state;
  return state;
}

}  // namespace

UserSettings& UserSettings::shared() {
  if (!instance()) instance() = std::make_unique<UserSettings>(UserDefaults::standard());
  return *instance();
}

void UserSettings::resetSharedForTesting() { instance().reset(); }

UserSettings::UserSettings(std::shared_ptr<UserDefaults> store) : userDefaults(std::move(store)) {
  userDefaults->registerDefaults({{sendUsageDataKey, true}});
}

// The stored count rises once per process, whichever key comes first. From 0, the first process
// stores 1 and answers false; the second stores 2, answers true once, then false because
// askedThisRun is set. From 3 on the count never matches.
bool relevantActionCountReached(UserDefaults& store, std::string_view key) {
  auto& state = gate();
  if (state.askedThisRun) return false;
  if (!state.countedThisRun) {
    store.set(store.integerForKey(key) + 1, key);
    state.countedThisRun = true;
  }
  if (store.integerForKey(key) == 2) {
    state.askedThisRun = true;
    return true;
  }
  return false;
}

void skipRelevantActionGateThisRun() { gate() = {true, true}; }

void resetRelevantActionGateForTesting() { gate() = {}; }
