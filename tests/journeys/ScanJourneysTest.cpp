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
// may be gone by the time a tap lands (the button then does nothing), and
// the found indicator stays hidden after a detection that comes within a
// second of the last one, so its text is no signal to wait for.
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

// No sound server on this machine: the whistle stays silent, the app lives
// and says nothing about it on the console.
TEST_F(ScanJourney, TheWhistleCanBeBlownAgainAndAgain) {
  for (int blow = 0; blow < 4; ++blow) {
    ASSERT_TRUE(app_->tap("Whistle", "button"));
    ASSERT_TRUE(app_->waitFor("Scan", "button"));
  }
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

}  // namespace
