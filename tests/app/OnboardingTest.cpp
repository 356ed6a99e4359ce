/*
 * Exercises the onboarding screen alone, with no app launch: the fixture builds it, appear() runs
 * the appearance transition by hand, and the tests then tap the button or send keys. Results are
 * read from the screen's views, a delegate that records its calls, the haptics log, the analytics
 * events and the stored flag. kPages is indexed like currentPage and holds the text and image
 * expected on each page.
 */
#include <gtest/gtest.h>

#include "AppFixture.h"
#include "OnboardingViewControllerV2.h"

namespace {

// buttonWasEnabled starts true, so a later EXPECT_FALSE passes only if the callback ran and found
// the button already disabled.
struct RecordingDelegate : OnboardingDelegate {
  std::shared_ptr<OnboardingViewControllerV2> screen;
  int calls = 0;
  bool buttonWasEnabled = true;
  void onboardingDidFinish() override {
    ++calls;
    buttonWasEnabled = screen->continueButton->isEnabled();
  }
};

struct PageText {
  std::string title, message, button, image;
};

const PageText kPages[] = {
    {"Welcome to Woofsy", "The easiest way to identify dog breeds!", "Continue", "Intro1"},
    {"Connect with your dog",
     "Get to know more about your dog's breed and explore the fascinating world of your best friend", "Continue",
     "Intro2"},
    {"Turn heads and have fun", "Use the Attention Whistle to capture your dog's attention for the perfect picture",
     "Start", "Intro3"},
};

}  // namespace

class Onboarding : public AppFixture {
 protected:
  Onboarding() {
    UserSettings::shared();
    screen = std::make_shared<OnboardingViewControllerV2>();
    delegate->screen = screen;
    screen->delegate = delegate;
  }
  void appear() {
    screen->beginAppearanceTransition(true, false);
    screen->endAppearanceTransition();
  }
  void expectPage(const PageText& page) {
    EXPECT_EQ(screen->titleLabel->text(), page.title);
    EXPECT_EQ(screen->descriptionLabel->text(), page.message);
    EXPECT_EQ(screen->continueButton->title(), page.button);
    // A failed ASSERT leaves only expectPage(), not the calling test; it keeps the next line from
    // following a null image.
    ASSERT_TRUE(screen->backgroundImageView->image());
    EXPECT_EQ(screen->backgroundImageView->image()->file().stem(), page.image);
  }

  // The screen's delegate pointer is weak, so this member keeps the recorder alive; its
  // initializer runs before the constructor body, which already uses it.
  std::shared_ptr<RecordingDelegate> delegate = std::make_shared<RecordingDelegate>();
  std::shared_ptr<OnboardingViewControllerV2> screen;
};

TEST_F(Onboarding, WalksThroughThreePagesAndHandsOverOnceWithTheButtonAlreadyDisabled) {
  appear();
  expectPage(kPages[0]);
  for (int tap = 1; tap <= 2; ++tap) {
    screen->continueButton->sendActions();
    EXPECT_EQ(screen->currentPage, tap);
    expectPage(kPages[tap]);
    EXPECT_EQ(delegate->calls, 0);
  }
  // The third tap, made on page index 2, is the first one that may reach the delegate.
  screen->continueButton->sendActions();
  EXPECT_EQ(delegate->calls, 1);
  EXPECT_FALSE(delegate->buttonWasEnabled);
  screen->continueButton->sendActions();  // a disabled button sends nothing
  EXPECT_EQ(delegate->calls, 1);
  // Three impacts for four sendActions() calls: the one on the disabled button leaves no trace.
  EXPECT_EQ(HapticsLog::events(),
            std::vector<HapticEvent>(3, HapticEvent{HapticEvent::Kind::impact, static_cast<int>(ImpactStyle::medium)}));
  EXPECT_EQ(screen->feedbackGenerator.prepareCount(), 1);
}

TEST_F(Onboarding, SpaceAndEnterMoveOnLikeTheButtonAndFinishOnlyOnce) {
  appear();
  const std::string keys[] = {KeyInput::space, KeyInput::enter, KeyInput::space, KeyInput::enter};
  // The first three keys take currentPage from 0 to 3, one past the last index of kPages; the
  // fourth must change nothing.
  for (const auto& key : keys) KeyCommandRouter::handleKey(screen, key, kKeyModifierNone, false);
  EXPECT_EQ(screen->currentPage, 3);
  EXPECT_EQ(delegate->calls, 1) << "a key after the last page finishes nothing again";
}

TEST_F(Onboarding, EveryPageChangeIsAPointThreeSecondCrossDissolveOfTheFourViews) {
  appear();
  screen->continueButton->sendActions();
  for (const auto& view : std::vector<std::shared_ptr<View>>{screen->backgroundImageView, screen->titleLabel,
                                                             screen->descriptionLabel, screen->continueButton}) {
    // One transition comes from appearing and one from the single tap.
    ASSERT_EQ(view->transitions().size(), 2u) << "page 0 is put in place through the same transitions";
    for (const auto& transition : view->transitions()) {
      EXPECT_DOUBLE_EQ(transition.duration, 0.3);
      EXPECT_EQ(transition.options, AnimationOptions::transitionCrossDissolve);
    }
  }
  EXPECT_EQ(screen->overlayView->transitions().size(), 0u);
}

TEST_F(Onboarding, WithoutADelegateTheLastTapOnlyDisablesTheButton) {
  // Clears only the screen's weak pointer; the fixture's recorder lives on but is no longer
  // reached.
  screen->delegate.reset();
  appear();
  for (int tap = 0; tap < 3; ++tap) screen->continueButton->sendActions();
  EXPECT_FALSE(screen->continueButton->isEnabled());
  expectPage(kPages[2]);
}

TEST_F(Onboarding, OnScreenItLogsTheTutorialStartAndMarksItselfShown) {
  EXPECT_FALSE(store().boolForKey("ONBOARDING_KEY"));
  screen->loadViewIfNeeded();
  EXPECT_FALSE(store().boolForKey("ONBOARDING_KEY")) << "loading alone does not count as shown";
  appear();
  EXPECT_TRUE(store().boolForKey("ONBOARDING_KEY"));
  EXPECT_EQ(eventNames(), std::vector<std::string>{"started_tutorial"});
  EXPECT_FALSE(AnalyticsClient::shared()->events().front().parameters.has_value());
}

TEST_F(Onboarding, WithUsageDataOffNothingIsLoggedButTheFlagIsStillWritten) {
  // Switched off before the screen appears, since that is when the event would be logged; the flag
  // must not depend on this switch.
  store().set(false, "SEND_USAGE_DATA");
  appear();
  EXPECT_TRUE(store().boolForKey("ONBOARDING_KEY"));
  EXPECT_TRUE(eventNames().empty());
}

TEST_F(Onboarding, PrefersLightStatusBarText) {
  EXPECT_EQ(screen->preferredStatusBarStyle(), StatusBarStyle::lightContent);
}
