/*
 * Launches the real application in-process, draws it offscreen and checks what the window shows:
 * texts, geometry and screenshots. The shared Application and UserSettings outlive a single test,
 * so the fixture resets both before and after it. A test first sets any stored flag it needs, then
 * launches, because the flag decides the opening screen. Animations are waited out by running the
 * event loop for a fixed time before the window is read.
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
  // Members are built before this body runs, so `home` already exists when the shared settings are
  // dropped, and it is still there when the destructor body drops them again.
  OnScreen() {
    qtApplication();
    UserSettings::resetSharedForTesting();
    Application::resetForTesting();
    registerWoofsyClasses();
  }
  ~OnScreen() override {
    // Left to member destruction, the front end would go after the Application reset instead of
    // before it.
    frontEnd.reset();
    Application::resetForTesting();
    UserSettings::resetSharedForTesting();
  }
  void launchAndShow() {
    frontEnd = std::make_unique<FrontEnd>();
    Application::shared().launch({"woofsy"}, "AppDelegate");
    // A failed assertion here returns from this helper alone; the calling test carries on.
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
  onboarding->continueButton->sendActions();
  runEventsFor(600);
  texts = frontEnd->visibleTexts();
  EXPECT_TRUE(texts.contains("Connect with your dog")) << texts.join(" | ").toStdString();
  EXPECT_FALSE(texts.contains("Welcome to Woofsy")) << "the old title has dissolved away";
}

TEST_F(OnScreen, ALaterLaunchShowsTheScanScreen) {
  UserSettings::shared().userDefaults->set(true, "ONBOARDING_KEY");
  launchAndShow();
  EXPECT_TRUE(frontEnd->visibleTexts().contains("Point the camera at a dog"));
  EXPECT_FALSE(frontEnd->visibleTexts().contains("Welcome to Woofsy"));
  saveScreenshot("scan.png");
}

TEST_F(OnScreen, AClosedFrontEndNoLongerFollowsTheWindowOrTheApplication) {
  launchAndShow();
  // Held here so the same window can be put back after the key window has been cleared.
  auto window = Application::shared().keyWindow();
  frontEnd.reset();
  // Both changes used to reach the deleted renderer.
  window->setRootViewController(std::make_shared<ViewController>("ViewController"));
  Application::shared().setKeyWindow(nullptr);
  Application::shared().setKeyWindow(window);
  SUCCEED();
}

// The pages' pictures are drawn whole at any window size: never cut at the
// top or the sides, as large as the window lets them be, centred.
TEST_F(OnScreen, TheOnboardingPictureStaysWholeAtEveryWindowSize) {
  launchAndShow();
  const double pictureAspect = 2532.0 / 1170.0;  // Intro1.png
  // The first size fits the picture almost exactly: 390 * 2532 / 1170 = 844. At 800 x 844 the
  // height limits it, so it stays 390 wide with 205 free on both sides; at 390 x 1100 the width
  // limits it and 256 of the height is left over.
  for (QSize size : {QSize(390, 844), QSize(800, 844), QSize(1280, 844), QSize(320, 560), QSize(390, 1100)}) {
    SCOPED_TRACE(std::to_string(size.width()) + " x " + std::to_string(size.height()));
    frontEnd->window()->resize(size);
    runEventsFor(400);
    auto* picture = findItem(frontEnd->window()->contentItem(),
                             [](QQuickItem* item) { return item->objectName() == "onboardingPicture"; });
    ASSERT_TRUE(picture);
    QRectF box = picture->mapRectToScene(QRectF(0, 0, picture->width(), picture->height()));
    EXPECT_GE(box.left(), 0);
    EXPECT_GE(box.top(), 0);
    EXPECT_LE(box.right(), size.width());
    EXPECT_LE(box.bottom(), size.height());
    // The tolerance is two pixels of height expressed as a ratio, about 0.005 at a width of 390.
    EXPECT_NEAR(box.height() / box.width(), pictureAspect, 2.0 / box.width()) << "the picture's own shape: nothing cut";
    EXPECT_TRUE(std::abs(box.width() - size.width()) < 2 || std::abs(box.height() - size.height()) < 2)
        << "as large as the window lets it be";
    EXPECT_NEAR(box.center().x(), size.width() / 2.0, 1);
    auto* button = findText(frontEnd->window(), "Continue");
    ASSERT_TRUE(button);
    QRectF place = button->mapRectToScene(QRectF(0, 0, button->width(), button->height()));
    EXPECT_TRUE(box.contains(place)) << "the button stays on the picture";
    if (size.width() == 800) saveScreenshot("onboarding-800.png");
  }
}
