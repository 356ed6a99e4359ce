// Ending the app the desktop's ways: the keys every program answers, the
// title bar's close button, and the display server taking the window away.
// Each ends the process, cleanly and soon, on any screen and while a photo
// is being classified.
#include "JourneyTest.h"
#include "SharedPhotos.h"

namespace {

struct Ending {
  const char* name;
  std::function<void(RealApp&)> end;
};

void PrintTo(const Ending& ending, std::ostream* out) { *out << ending.name; }

const Ending kEndings[] = {
    {"CtrlQ", [](RealApp& app) { app.pressKey("ctrl+q"); }},
    {"CtrlW", [](RealApp& app) { app.pressKey("ctrl+w"); }},
    {"CloseButton", [](RealApp& app) { app.closeWindow(); }},
    {"DestroyedByTheDisplay", [](RealApp& app) { app.destroyWindow(); }},
};

class ClosingJourney : public JourneyTest, public ::testing::WithParamInterface<Ending> {
 protected:
  void SetUp() override {
    JourneyTest::SetUp();
    if (HasFatalFailure()) return;
    skipOnboarding();
  }
  void expectTheProcessEnds() {
    auto ending = app_->waitForEnd(15);
    ASSERT_TRUE(ending) << "still running after " << GetParam().name;
    EXPECT_TRUE(ending->succeeded()) << ending->describe();
    EXPECT_EQ(consoleComplaints(), std::vector<std::string>{});
  }
};

TEST_P(ClosingJourney, EndsTheAppFromTheScanScreen) {
  ASSERT_TRUE(app_->launch());
  ASSERT_TRUE(app_->waitFor("Scan", "button"));
  app_->focusWindow();
  GetParam().end(*app_);
  expectTheProcessEnds();
}

TEST_P(ClosingJourney, EndsTheAppFromASheetInFrontOfAResult) {
  ASSERT_TRUE(app_->launch({"--photo", kNamedDogPhoto.string()}));
  ASSERT_TRUE(app_->waitFor("Scan Result", "heading"));
  ASSERT_TRUE(app_->tap("Share", "button"));
  ASSERT_TRUE(app_->waitFor("Save As…", "button"));
  app_->focusWindow();
  GetParam().end(*app_);
  expectTheProcessEnds();
}

// The window answers while the photo is classified, so it closes at once
// rather than when the result is ready.
TEST_P(ClosingJourney, EndsTheAppWhileAPhotoIsClassified) {
  ASSERT_TRUE(app_->launch());
  ASSERT_TRUE(app_->waitFor("Scan", "button"));
  app_->focusWindow();
  ASSERT_TRUE(app_->tap("Choose a photo", "button"));
  ASSERT_TRUE(app_->tap("Location", "textfield"));
  app_->pressKey("ctrl+a");
  app_->typeText(kNamedDogPhoto.string());
  app_->pressKey("Return");
  GetParam().end(*app_);
  expectTheProcessEnds();
}

INSTANTIATE_TEST_SUITE_P(Ways, ClosingJourney, ::testing::ValuesIn(kEndings),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
