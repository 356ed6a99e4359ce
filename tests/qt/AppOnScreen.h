#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "Application.h"
#include "FrontEnd.h"
#include "LLMManager.h"
#include "NavigationController.h"
#include "QtTestApplication.h"
#include "SystemLanguageModel.h"
#include "TemporaryHome.h"
#include "TestCalendar.h"
#include "UserSettings.h"
#include "WoofsyClasses.h"

// The app launched in the real front end, drawn offscreen, on a temporary
// home: every process-wide object is forgotten before and after, so each
// test is a first start. Onboarding and the feedback ask are taken as seen
// (their own tests start without this), no language model is configured.
// GUI thread.
class AppOnScreen : public ::testing::Test {
 protected:
  AppOnScreen() {
    qtApplication();
    unsetenv("WOOFSY_LLM_URL");
    forgetProcess();
    registerWoofsyClasses();
    auto& settings = UserSettings::shared();
    settings.userDefaults->set(true, settings.didShowOnboardingKey);
    settings.userDefaults->set(true, settings.didRequestKey);
  }
  ~AppOnScreen() override {
    frontEnd.reset();
    forgetProcess();
  }
  static void forgetProcess() {
    Application::resetForTesting();
    UserSettings::resetSharedForTesting();
    LLMManager::resetSharedForTesting();
    SystemLanguageModel::resetDefaultForTesting();
  }

  // Starts the app as `woofsy ARGUMENTS…` would and shows its window.
  void launch(std::vector<std::string> arguments = {"woofsy"}) {
    frontEnd = std::make_unique<FrontEnd>();
    Application::shared().launch(arguments, "AppDelegate");
    ASSERT_TRUE(frontEnd->show());
    runEventsFor(600);
  }
  std::shared_ptr<NavigationController> navigation() const {
    return std::dynamic_pointer_cast<NavigationController>(Application::shared().keyWindow()->rootViewController());
  }
  // The screen on top of the navigation once it is a `Screen` and visible,
  // or none after `waitMilliseconds`.
  template <typename Screen>
  std::shared_ptr<Screen> top(int waitMilliseconds = 30000) const {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < waitMilliseconds) {
      auto nav = navigation();
      if (auto screen = nav ? std::dynamic_pointer_cast<Screen>(nav->topViewController()) : nullptr) {
        if (screen->isVisible()) {
          runEventsFor(500);
          return screen;
        }
      }
      QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return nullptr;
  }
  bool shows(const QString& text) const { return frontEnd->visibleTexts().contains(text); }
  std::string texts() const { return frontEnd->visibleTexts().join(" | ").toStdString(); }

  // Dates on screen (the history's) read the same whenever the suite runs.
  TestCalendar calendar;
  TemporaryHome home;
  std::unique_ptr<FrontEnd> frontEnd;
};
