/*
 * Checks when the scan screen asks whether the user likes the app and what each answer leads to: a
 * stored flag, an analytics event, a store review request or a support mail. launch() resets the
 * process-wide singletons but keeps the home, so what a later run knows has to come from the saved
 * settings. The tests answer through form() and read the fixture's recording outputs. The last
 * test swaps the recording review output for InAppReviewPrompt and drives it with a clock of its
 * own.
 */
#include <gtest/gtest.h>

#include "CanAskAppFeedback.h"
#include "FeedbackFormViewController.h"
#include "StoreReviewController.h"
#include "ScanFixture.h"

// Whole processes on one home: each launch() is a new run of the app that
// reaches the scan screen (the onboarding was shown before).
class Feedback : public ScanFixture {
 protected:
  // Runs once the base fixture has set up the home. launch() later drops the shared settings
  // object, so the flag reaches each run through the saved defaults.
  Feedback() {
    UserSettings::shared().userDefaults->set(true, UserSettings::shared().didShowOnboardingKey);
  }

  std::shared_ptr<ScanViewController> launch() {
    // The reset comes first because everything after it fills the fresh process: the classes, the
    // outputs, then the launch, which names its delegate by string.
    forgetProcess();
    registerWoofsyClasses();
    // Each process gets the test's outputs again.
    StoreReviewController::install(reviews);
    URLOpener::install(urls);
    Application::shared().launch({"woofsy"}, "AppDelegate");
    main->advance(1.0);
    navigation = std::dynamic_pointer_cast<NavigationController>(
        Application::shared().keyWindow()->rootViewController());
    screen = navigation ? std::dynamic_pointer_cast<ScanViewController>(navigation->viewControllers().front())
                        : nullptr;
    return screen;
  }
  std::shared_ptr<FeedbackFormViewController> form() const {
    return std::dynamic_pointer_cast<FeedbackFormViewController>(screen->presentedViewController());
  }
  // Leaves the scan screen for another and comes back: one more appearance.
  void visitAnotherScreenAndReturn() {
    navigation->pushViewController(std::make_shared<ViewController>("Other"), true);
    main->advance(1.0);
    navigation->popViewController(true);
    main->advance(1.0);
  }
  // A key that was never stored reads as false here as well. Tests that must tell a stored false
  // from no answer compare object() instead.
  bool achievedSuccess() const {
    auto& settings = UserSettings::shared();
    return settings.userDefaults->boolForKey(settings.achievedSuccessKey);
  }
};

TEST_F(Feedback, TheFormComesAtTheFirstAppearanceOfTheSecondProcessAndNeverAgain) {
  ASSERT_TRUE(launch());
  EXPECT_FALSE(form());
  visitAnotherScreenAndReturn();
  EXPECT_FALSE(form());

  ASSERT_TRUE(launch());
  ASSERT_TRUE(form());
  EXPECT_EQ(form()->questionLabel->text(), "Do you enjoy Woofsy?");
  // Already set while the form is still open, so closing it unanswered does not bring it back.
  EXPECT_TRUE(UserSettings::shared().userDefaults->boolForKey(UserSettings::shared().didRequestKey));
  EXPECT_EQ(reviews->requests, 0);
  // Closed without an answer: asked all the same.
  screen->dismiss(false);
  main->advance(1.0);
  visitAnotherScreenAndReturn();
  EXPECT_FALSE(form());

  for (int run = 3; run <= 4; ++run) {
    ASSERT_TRUE(launch());
    EXPECT_FALSE(form()) << "run " << run;
  }
  EXPECT_EQ(reviews->requests, 0) << "no answer, no review requests";
  EXPECT_TRUE(eventNames().empty());
}

TEST_F(Feedback, AFavourableAnswerLogsSetsTheFlagAndAsksForReviewsFromThenOn) {
  launch();
  ASSERT_TRUE(launch());
  ASSERT_TRUE(form());
  form()->favourableButton->sendActions();
  EXPECT_EQ(reviews->requests, 0) << "only once the form is closed";
  main->advance(1.0);
  EXPECT_FALSE(form());
  EXPECT_EQ(eventNames(), std::vector<std::string>{"positive_review"});
  EXPECT_TRUE(achievedSuccess());
  EXPECT_EQ(reviews->requests, 1);

  visitAnotherScreenAndReturn();
  // With the flag set, each appearance counts: the return makes two requests, the next run's first
  // appearance three.
  EXPECT_EQ(reviews->requests, 2);
  ASSERT_TRUE(launch());
  EXPECT_EQ(reviews->requests, 3);
  EXPECT_TRUE(urls->opened.empty());
}

TEST_F(Feedback, AnUnfavourableAnswerLogsClearsTheFlagAndOpensASupportMail) {
  launch();
  ASSERT_TRUE(launch());
  ASSERT_TRUE(form());
  // Held in a pointer of its own, because form() may be empty once the first tap starts the
  // dismissal.
  auto answered = form();
  answered->unfavourableButton->sendActions();
  answered->unfavourableButton->sendActions();  // a second tap while it closes counts for nothing
  main->advance(1.0);
  EXPECT_FALSE(form());
  EXPECT_EQ(eventNames(), std::vector<std::string>{"negative_review"});
  auto& settings = UserSettings::shared();
  // Compared as a stored value: boolForKey would also be false if the answer had written nothing.
  EXPECT_EQ(settings.userDefaults->object(settings.achievedSuccessKey), DefaultsValue(false));
  EXPECT_EQ(urls->opened,
            std::vector<std::string>{"mailto:support@woofsy.app?subject=Support%20Request%20for%20Woofsy"});

  visitAnotherScreenAndReturn();
  launch();
  EXPECT_EQ(reviews->requests, 0);
}

TEST_F(Feedback, UsageDataOffDropsTheEventsButNotTheirEffects) {
  UserSettings::shared().userDefaults->set(false, UserSettings::shared().sendUsageDataKey);
  launch();
  ASSERT_TRUE(launch());
  ASSERT_TRUE(form());
  form()->favourableButton->sendActions();
  main->advance(1.0);
  EXPECT_TRUE(eventNames().empty());
  EXPECT_TRUE(achievedSuccess());
  EXPECT_EQ(reviews->requests, 1);
}

TEST_F(Feedback, AnAnswerAfterTheScreenIsGoneDoesNothing) {
  launch();
  ASSERT_TRUE(launch());
  auto answer = form();
  ASSERT_TRUE(answer);
  // The scene goes away with the scan screen; the form outlives it here.
  screen.reset();
  navigation.reset();
  // The window's root goes after the fixture's own two references, as one left over could keep the
  // screen alive and let the answer take effect.
  Application::shared().keyWindow()->setRootViewController(std::make_shared<ViewController>("Other"));
  main->advance(1.0);
  answer->unfavourableButton->sendActions();
  main->advance(1.0);
  EXPECT_TRUE(eventNames().empty());
  EXPECT_TRUE(urls->opened.empty());
  auto& settings = UserSettings::shared();
  EXPECT_FALSE(settings.userDefaults->object(settings.achievedSuccessKey));
}

TEST_F(Feedback, WithNothingToTakeTheMailOnlyAConsoleLine) {
  ConsoleCapture console;
  urls->canOpen = false;
  showScanScreen();
  screen->openSupportMail();
  EXPECT_TRUE(urls->opened.empty());
  EXPECT_EQ(console.lines(), std::vector<std::string>{"Failed to open mail"});
}

TEST_F(Feedback, AnAlreadyAskedInstallNeitherAsksNorRequestsAReviewOnTheGatesAppearance) {
  UserSettings::shared().userDefaults->set(true, UserSettings::shared().didRequestKey);
  UserSettings::shared().userDefaults->set(true, UserSettings::shared().achievedSuccessKey);
  launch();
  // Run one is not the gate's, so the success flag alone earns a request. Run two's first
  // appearance belongs to the gate and adds none; the next one brings the count to 2.
  EXPECT_EQ(reviews->requests, 1);
  ASSERT_TRUE(launch());
  EXPECT_FALSE(form());
  EXPECT_EQ(reviews->requests, 1) << "the gate's appearance requests nothing";
  visitAnotherScreenAndReturn();
  EXPECT_EQ(reviews->requests, 2);
}

// Scan screens request a review on every appearance; the prompt comes once a
// run at most, and not again for 120 days.
TEST_F(Feedback, TheInAppReviewPromptKeepsAPeopleFriendlyPaceAndRateOpensTheStorePage) {
  ASSERT_TRUE(launch());
  const double day = 24 * 60 * 60;
  double now = 1.7e9;
  auto promptShown = [this] { return std::dynamic_pointer_cast<AlertController>(navigation->presentedViewController()); };
  auto newRun = [&] {
    // A new prompt object stands for a new run: it forgets that it has prompted, while the date of
    // the last prompt has to survive outside it. The clock is captured by reference, so later
    // changes to now reach it.
    StoreReviewController::install(std::make_shared<InAppReviewPrompt>([&now] { return now; }));
  };
  auto requestAndAnswer = [&](std::size_t action) {
    StoreReviewController::requestReview();
    auto alert = promptShown();
    if (!alert) return false;
    EXPECT_EQ(alert->title(), "Enjoying Woofsy?");
    alert->chooseAction(action);
    main->advance(1.0);
    return true;
  };

  newRun();
  EXPECT_TRUE(requestAndAnswer(0)) << "first request ever";
  EXPECT_EQ(urls->opened, std::vector<std::string>{"itms-apps://apps.apple.com/developer/id1580000000"});
  EXPECT_FALSE(requestAndAnswer(1)) << "same run";
  struct Later {
    double days;
    bool shows;
  };
  // The 120 days count from the last prompt shown, and exactly 120 is enough. Day 120 shows it;
  // day 200 is only 80 days on and does not; day 240 is again 120 days on and does.
  for (auto [days, shows] : {Later{1, false}, Later{119.9, false}, Later{120, true}, Later{200, false}, Later{240, true}}) {
    now = 1.7e9 + days * day;
    newRun();
    EXPECT_EQ(requestAndAnswer(1), shows) << "a new run " << days << " days after the first prompt";
  }
  now = 1.7e9;  // the clock set back: the last prompt lies in the future
  newRun();
  EXPECT_FALSE(requestAndAnswer(1));
}
