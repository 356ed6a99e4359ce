/*
 * Checks what a launch draws offscreen: the onboarding on a fresh home, the scan screen once the
 * onboarding flag is stored. The fixture gives each test its own home and resets the shared
 * settings and application before and after, so nothing carries over. A test stores the settings
 * it needs first, then launches, then reads the visible texts. The last test destroys the front
 * end and goes on changing the window it used to draw.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQuickWindow>
#include <set>

#include "Application.h"
#include "FrontEnd.h"
#include "OnboardingViewControllerV2.h"
#include "QtTestApplication.h"
#include "TemporaryHome.h"
#include "UserSettings.h"
#include "WoofsyClasses.h"

namespace {

class OnScreen : public ::testing::Test {
 protected:
  OnScreen() {
    qtApplication();
    UserSettings::resetSharedForTesting();
    Application::resetForTesting();
    registerWoofsyClasses();
  }
  // The front end goes first, while the application it follows still exists. The temporary home is
  // a member, so it outlasts this whole body.
  ~OnScreen() override {
    frontEnd.reset();
    Application::resetForTesting();
    UserSettings::resetSharedForTesting();
  }
  void launchAndShow() {
    frontEnd = std::make_unique<FrontEnd>();
    Application::shared().launch({"woofsy"}, "AppDelegate");
    ASSERT_TRUE(frontEnd->show());
    runEventsFor(800);
  }
  void saveScreenshot(const QString& name) { keepScreenshot(frontEnd->grab(), name); }

  TemporaryHome home;
  std::unique_ptr<FrontEnd> frontEnd;
};

}  // namespace

TEST_F(OnScreen, AFreshInstallShowsTheFirstOnboardingPageAndItsButtonAdvances) {
  launchAndShow();
  QStringList texts = frontEnd->visibleTexts();
  EXPECT_TRUE(texts.contains("Welcome to Woofsy")) << texts.join(" | ").toStdString();
  EXPECT_TRUE(texts.contains("The easiest way to identify dog breeds!"));
  EXPECT_TRUE(texts.contains("Continue"));
  EXPECT_EQ(frontEnd->window()->width(), 390);
  EXPECT_EQ(frontEnd->window()->height(), 844);
  saveScreenshot("onboarding.png");

  auto onboarding = std::dynamic_pointer_cast<OnboardingViewControllerV2>(
      Application::shared().keyWindow()->rootViewController());
  ASSERT_NE(onboarding, nullptr);
  // Fires the button's actions directly, without a mouse event, so this covers the page change and
  // not the hit area.
  onboarding->continueButton->sendActions();
  runEventsFor(600);
  texts = frontEnd->visibleTexts();
  EXPECT_TRUE(texts.contains("Connect with your dog")) << texts.join(" | ").toStdString();
  EXPECT_FALSE(texts.contains("Welcome to Woofsy")) << "the old title has dissolved away";
}

TEST_F(OnScreen, ALaterLaunchShowsTheScanScreen) {
  // Stored before the launch, because the launch picks the first screen.
  UserSettings::shared().userDefaults->set(true, "ONBOARDING_KEY");
  launchAndShow();
  EXPECT_TRUE(frontEnd->visibleTexts().contains("Point the camera at a dog"));
  EXPECT_FALSE(frontEnd->visibleTexts().contains("Welcome to Woofsy"));
  saveScreenshot("scan.png");
}

TEST_F(OnScreen, AClosedFrontEndNoLongerFollowsTheWindowOrTheApplication) {
  launchAndShow();
  // This pointer keeps the window alive after the front end is gone, so the changes below act on a
  // real object.
  auto window = Application::shared().keyWindow();
  frontEnd.reset();
  // Both changes used to reach the deleted renderer.
  window->setRootViewController(std::make_shared<ViewController>("ViewController"));
  Application::shared().setKeyWindow(nullptr);
  Application::shared().setKeyWindow(window);
  // Getting here without a crash is the whole check.
  SUCCEED();
}
