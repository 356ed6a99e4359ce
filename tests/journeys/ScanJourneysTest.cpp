// The scan screen as a user works it: the live camera (a video of a dog as
// the camera), the scan button, the whistle and the settings.
#include <chrono>

#include "JourneyTest.h"

namespace {

class ScanJourney : public JourneyTest {
 protected:
  void SetUp() override {
    JourneyTest::SetUp();
    if (HasFatalFailure()) return;
    skipOnboarding();
    ASSERT_TRUE(app_->launch());
    ASSERT_TRUE(app_->waitFor("Scan", "button"));
  }
};

// Taps the scan button as a person would while the dog is in view, again
// and again, until a result opens. The dog in the video runs: the result
// may be gone by the time a tap lands (the button then does nothing).
bool tapUntilAResultOpens(RealApp& app) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
  while (std::chrono::steady_clock::now() < deadline) {
    if (!app.alive()) return false;
    // A tap that found no button (the result screen already on its way)
    // is no failure: the heading tells.
    app.tap("Scan", "button");
    if (app.waitFor("Scan Result", "heading", 2)) return true;
  }
  return false;
}

// The dog is in the clip from its first frame: the indicator comes within
// moments, not only after the dog has once been lost.
TEST_F(ScanJourney, ADogInViewFromTheStartGetsTheIndicator) {
  EXPECT_TRUE(app_->waitFor("Dog found! Tap to scan", "text", 10)) << app_->screen().describe();
  EXPECT_TRUE(app_->screen().shows("Dog found", "text"));
  EXPECT_TRUE(tapUntilAResultOpens(*app_));
}

TEST_F(ScanJourney, ADogInViewOpensItsResultAndBackReturnsToTheCamera) {
  ASSERT_TRUE(tapUntilAResultOpens(*app_));
  // A breed's details, or the closest matches of a mix.
  EXPECT_TRUE(app_->waitUntil([](const Screen& screen) {
    return screen.shows("About", "heading") || screen.shows("Closest matches", "heading");
  }));
  ASSERT_TRUE(app_->tap("Back", "button"));
  ASSERT_TRUE(app_->waitUntilGone("Scan Result", "heading"));
  EXPECT_TRUE(tapUntilAResultOpens(*app_)) << "the camera runs again";
  EXPECT_EQ(consoleComplaints(), std::vector<std::string>{});
}

// No sound server on this machine: the whistle stays silent and the screen
// says so, the app lives and says nothing about it on the console.
TEST_F(ScanJourney, TheWhistleCanBeBlownAgainAndAgain) {
  for (int blow = 0; blow < 4; ++blow) {
    ASSERT_TRUE(app_->tap("Whistle", "button"));
    ASSERT_TRUE(app_->waitFor("Scan", "button"));
  }
  EXPECT_TRUE(app_->waitFor("The whistle cannot sound: no sound output", "text", 3)) << app_->screen().describe();
  EXPECT_TRUE(app_->alive());
  EXPECT_EQ(consoleComplaints(), std::vector<std::string>{});
}

TEST_F(ScanJourney, TheUsageSwitchInTheSettingsIsStoredAndShownAgain) {
  ASSERT_TRUE(app_->tap("Settings", "button"));
  auto usage = app_->waitFor("Keep a usage log", "checkbox");
  ASSERT_TRUE(usage);
  EXPECT_EQ(usage->checked, true);
  app_->click(*usage);
  ASSERT_TRUE(app_->waitUntil([](const Screen& screen) {
    auto now = screen.find("Keep a usage log", "checkbox");
    return now && now->checked == false;
  }));
  EXPECT_EQ(runCli(*app_, {"defaults", "get", "SEND_USAGE_DATA"}), "false\n");

  ASSERT_TRUE(app_->tap("Back", "button"));
  ASSERT_TRUE(app_->tap("Settings", "button"));
  usage = app_->waitFor("Keep a usage log", "checkbox");
  ASSERT_TRUE(usage);
  EXPECT_EQ(usage->checked, false);
}

// A cat the classifier now and then takes for a dog: whatever it decides,
// the badge and the status line say the same at every look.
class CatScanJourney : public JourneyTest {
 protected:
  void SetUp() override {
    JourneyTest::SetUp();
    if (HasFatalFailure()) return;
    skipOnboarding();
    app_->environment["WOOFSY_CAMERA"] = std::string(WOOFSY_SHARED_DIR) + "/video/cat_negative_640x338.mp4";
    ASSERT_TRUE(app_->launch());
    ASSERT_TRUE(app_->waitFor("Scan", "button"));
  }
};

TEST_F(CatScanJourney, TheBadgeAndTheStatusLineAlwaysAgree) {
  auto until = std::chrono::steady_clock::now() + std::chrono::seconds(9);
  int looks = 0;
  while (std::chrono::steady_clock::now() < until) {
    Screen screen = app_->screen();
    const bool badge = screen.shows("Dog found", "text");
    const bool found = screen.shows("Dog found! Tap to scan", "text");
    const bool looking = screen.shows("Point the camera at a dog", "text");
    ASSERT_EQ(badge, found) << "look " << looks << ":\n" << screen.describe();
    ASSERT_NE(found, looking) << screen.describe();
    ++looks;
  }
  EXPECT_GT(looks, 20);
  EXPECT_EQ(consoleComplaints(), std::vector<std::string>{});
}

}  // namespace
