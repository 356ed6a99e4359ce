// Launches as a new user has them: the onboarding once, the scan screen after
// it, the feedback ask on the second launch only, and a review prompt that
// does not nag.
#include "JourneyTest.h"
#include "SharedPhotos.h"

namespace {

using LaunchJourney = JourneyTest;

TEST_F(LaunchJourney, FirstLaunchOnboardsOnceThenOpensTheScanScreen) {
  ASSERT_TRUE(app_->launch());
  finishOnboarding();
  for (const char* control : {"Choose a photo", "Whistle", "Settings"}) {
    EXPECT_TRUE(app_->screen().shows(control, "button")) << control;
  }
  app_->quit();

  ASSERT_TRUE(app_->launch());
  ASSERT_TRUE(app_->waitFor("Scan", "button"));
  EXPECT_FALSE(app_->screen().shows("Welcome to Woofsy"));
  EXPECT_EQ(consoleComplaints(), std::vector<std::string>{});
}

// Each launch that reaches the scan screen counts; the second one asks, and no
// later one does, whatever the answer was.
TEST_F(LaunchJourney, TheFeedbackAskComesOnTheSecondLaunchAndNeverAgain) {
  ASSERT_TRUE(app_->launch());
  finishOnboarding();
  app_->quit();

  ASSERT_TRUE(app_->launch());
  ASSERT_TRUE(app_->waitFor("Do you enjoy Woofsy?")) << app_->screen().describe();
  ASSERT_TRUE(app_->tap("Not really", "button"));
  ASSERT_TRUE(app_->waitUntilGone("Do you enjoy Woofsy?"));
  // The negative answer leads to the support mail.
  ASSERT_TRUE(app_->waitUntil([&](const Screen&) { return !openedAddresses().empty(); }));
  EXPECT_EQ(openedAddresses().front().rfind("mailto:", 0), 0u) << openedAddresses().front();
  app_->quit();

  for (int launch = 3; launch <= 4; ++launch) {
    ASSERT_TRUE(app_->launch());
    ASSERT_TRUE(app_->waitFor("Scan", "button"));
    EXPECT_FALSE(app_->waitFor("Do you enjoy Woofsy?", "", 2)) << "launch " << launch;
    app_->quit();
  }
}

// A happy user is asked for a review at most once, however often the scan
// screen comes back in that run or the next.
TEST_F(LaunchJourney, TheReviewPromptDoesNotComeBackAfterItWasShown) {
  ASSERT_TRUE(app_->launch());
  finishOnboarding();
  app_->quit();

  ASSERT_TRUE(app_->launch());
  ASSERT_TRUE(app_->tap("Yes, I love it!", "button"));
  ASSERT_TRUE(app_->waitFor("Enjoying Woofsy?")) << app_->screen().describe();
  ASSERT_TRUE(app_->tap("Not Now", "button"));
  ASSERT_TRUE(app_->waitUntilGone("Enjoying Woofsy?"));
  for (int visit = 1; visit <= 3; ++visit) {
    ASSERT_TRUE(app_->tap("Settings", "button"));
    ASSERT_TRUE(app_->waitFor("Back", "button"));
    ASSERT_TRUE(app_->tap("Back", "button"));
    ASSERT_TRUE(app_->waitFor("Scan", "button"));
    EXPECT_FALSE(app_->waitFor("Enjoying Woofsy?", "", 1.5)) << "visit " << visit;
  }
  app_->quit();

  ASSERT_TRUE(app_->launch());
  ASSERT_TRUE(app_->waitFor("Scan", "button"));
  EXPECT_FALSE(app_->waitFor("Enjoying Woofsy?", "", 2));
}

// `woofsy --photo` is a look at one photo, not a visit: the next ordinary
// launch is still a first launch with its onboarding, and asks nothing.
TEST_F(LaunchJourney, APhotoRunDoesNotCountAsALaunch) {
  ASSERT_TRUE(app_->launch({"--photo", kNamedDogPhoto.string()}));
  ASSERT_TRUE(app_->waitFor("Scan Result", "heading"));
  app_->quit();

  ASSERT_TRUE(app_->launch());
  finishOnboarding();
  EXPECT_FALSE(app_->waitFor("Do you enjoy Woofsy?", "", 2));
  app_->quit();

  ASSERT_TRUE(app_->launch());
  EXPECT_TRUE(app_->waitFor("Do you enjoy Woofsy?")) << "the second ordinary launch asks";
}

}  // namespace
