#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "AnalyticsClient.h"
#include "Application.h"
#include "ConsoleCapture.h"
#include "Haptics.h"
#include "ManualQueue.h"
#include "TemporaryHome.h"
#include "UserSettings.h"
#include "WoofsyClasses.h"

// A headless app on a temporary home with the manual main queue. Each
// launch() is a new process on the same home.
class AppFixture : public ::testing::Test {
 protected:
  AppFixture() { HapticsLog::clear(); }
  ~AppFixture() override { forgetProcess(); }

  static void forgetProcess() {
    TemporaryHome::simulateNewProcess();
    UserSettings::resetSharedForTesting();
    resetRelevantActionGateForTesting();
    AnalyticsClient::resetSharedForTesting();
    Application::resetForTesting();
  }

  // Starts a new process: launch sequence and scene connection, then lets the
  // main queue settle so the first screen has appeared.
  bool launch(std::vector<std::string> arguments = {"woofsy"}) {
    forgetProcess();
    registerWoofsyClasses();
    bool launched = Application::shared().launch(std::move(arguments), "AppDelegate");
    main->runUntilIdle();
    return launched;
  }

  std::shared_ptr<ViewController> root() const {
    return Application::shared().keyWindow()->rootViewController();
  }

  std::vector<std::string> eventNames() const {
    std::vector<std::string> names;
    for (const auto& event : AnalyticsClient::shared()->events()) names.push_back(event.name);
    return names;
  }

  UserDefaults& store() const { return *UserSettings::shared().userDefaults; }

  TemporaryHome home;
  ManualMainQueue main;
};
