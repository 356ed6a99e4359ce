// The app without a mouse and through a screen reader's eyes: what the scan
// screen's controls are called, the order Tab visits them in, and a whole
// round (a photo picked, its result, back, the settings, the keyboard help)
// with keys alone.
#include <fstream>

#include "JourneyTest.h"
#include "SharedPhotos.h"

namespace fs = std::filesystem;

namespace {

class KeyboardJourney : public JourneyTest {
 protected:
  void SetUp() override {
    JourneyTest::SetUp();
    if (HasFatalFailure()) return;
    fs::path pictures = app_->userHome() / "Pictures";
    fs::create_directories(pictures / "dogs");
    fs::create_directories(app_->userHome() / ".config");
    std::ofstream(app_->userHome() / ".config" / "user-dirs.dirs") << "XDG_PICTURES_DIR=\"$HOME/Pictures\"\n";
    fs::copy_file(kNamedDogPhoto, pictures / "dogs" / "dalmatian.jpg");
    skipOnboarding();
    ASSERT_TRUE(app_->launch());
    ASSERT_TRUE(app_->waitFor("Scan", "button"));
    app_->focusWindow();
  }

  // Presses `key` and waits for `name` (of `role`) to show.
  bool pressFor(const std::string& key, const std::string& name, const std::string& role) {
    app_->pressKey(key);
    return app_->waitFor(name, role).has_value();
  }
};

// Every control a screen reader meets on the scan screen says what it is
// and what it does; the camera picture and the dog indicator's line too.
TEST_F(KeyboardJourney, TheScanScreensControlsHaveNamesRolesAndDescriptions) {
  Screen screen = app_->screen();
  const std::pair<const char*, const char*> expected[] = {
      {"Settings", "button"}, {"History", "button"}, {"Breeds", "button"}, {"Choose a photo", "button"},
      {"Scan", "button"},     {"Whistle", "button"}, {"Camera picture", "image"},
  };
  for (const auto& [name, role] : expected) {
    auto element = screen.find(name, role);
    ASSERT_TRUE(element) << role << " \"" << name << "\" missing; the screen shows:\n" << screen.describe();
    EXPECT_FALSE(element->description.empty()) << name << " has no description";
  }
  // The line that says whether a dog is in view, whichever it says now.
  auto status = screen.find("Point the camera at a dog", "text");
  if (!status) status = screen.find("Dog found! Tap to scan", "text");
  ASSERT_TRUE(status) << screen.describe();
  EXPECT_EQ(status->description, "Whether a dog is in view");
  for (const auto& element : screen.elements) {
    EXPECT_FALSE(element.name.empty()) << "a " << element.role << " without a name at " << element.x << ","
                                       << element.y;
  }
}

// Tab follows the layout: the buttons at the top right, top to bottom, then
// the row at the bottom, left to right; each shows it has the focus.
TEST_F(KeyboardJourney, TabVisitsTheScanScreenInTheOrderItIsLaidOut) {
  const std::vector<std::string> order = {"Settings", "History", "Breeds", "Choose a photo", "Scan", "Whistle"};
  std::vector<std::string> visited;
  for (std::size_t step = 0; step < order.size(); ++step) {
    app_->pressKey("Tab");
    std::optional<Element> focused;
    app_->waitUntil([&](const Screen& screen) {
      focused = screen.focused();
      return focused && (visited.empty() || focused->name != visited.back());
    }, 5);
    visited.push_back(focused ? focused->name : "(nothing)");
  }
  EXPECT_EQ(visited, order);
  // Space presses the focused control rather than scanning.
  app_->pressKey("space");
  EXPECT_TRUE(app_->waitFor("Whistle", "button"));
  EXPECT_FALSE(app_->waitFor("Scan Result", "heading", 2));
}

// A sheet closed with Esc gives the keys back to the control that opened it,
// so the next Tab goes on from there rather than from the top.
TEST_F(KeyboardJourney, ClosingASheetGivesTheKeysBackToTheControlThatOpenedIt) {
  auto focusedName = [&] {
    std::optional<Element> focused;
    app_->waitUntil([&](const Screen& screen) { return (focused = screen.focused()).has_value(); }, 3);
    return focused ? focused->name : "(nothing)";
  };
  for (int step = 0; step < 4; ++step) {
    std::string before = focusedName();
    app_->pressKey("Tab");
    app_->waitUntil([&](const Screen& screen) { return screen.focused() && screen.focused()->name != before; }, 5);
  }
  ASSERT_EQ(focusedName(), "Choose a photo");
  ASSERT_TRUE(pressFor("Return", "Choose a Photo", "heading")) << app_->screen().describe();
  app_->pressKey("Escape");
  ASSERT_TRUE(app_->waitUntilGone("Choose a Photo", "heading"));
  app_->waitUntil([](const Screen& screen) { return screen.focused().has_value(); }, 5);
  EXPECT_EQ(focusedName(), "Choose a photo") << app_->screen().describe();
  app_->pressKey("Tab");
  app_->waitUntil([](const Screen& screen) { return screen.focused() && screen.focused()->name != "Choose a photo"; }, 5);
  EXPECT_EQ(focusedName(), "Scan");
}

TEST_F(KeyboardJourney, APhotoItsResultTheSettingsAndTheHelpWithKeysAlone) {
  ASSERT_TRUE(pressFor("ctrl+o", "Choose a Photo", "heading")) << app_->screen().describe();
  // The list has the focus: folders first, so the first row is "dogs".
  app_->pressKey("Down");
  ASSERT_TRUE(pressFor("Return", "dalmatian.jpg", "listitem")) << app_->screen().describe();
  app_->pressKey("Down");
  ASSERT_TRUE(pressFor("Return", "Scan Result", "heading")) << app_->screen().describe();
  EXPECT_TRUE(app_->waitFor("Dalmatian", "text"));

  ASSERT_TRUE(pressFor("F1", "Keyboard Shortcuts", "heading"));
  auto save = app_->waitFor("Save the photo", "listitem");
  ASSERT_TRUE(save) << app_->screen().describe();
  EXPECT_EQ(save->description, "Ctrl+S");
  auto back = app_->waitFor("Back", "listitem");
  ASSERT_TRUE(back);
  EXPECT_EQ(back->description, "Esc or Alt+Left");
  app_->pressKey("Escape");
  ASSERT_TRUE(app_->waitUntilGone("Keyboard Shortcuts", "heading"));
  EXPECT_TRUE(app_->screen().shows("Scan Result", "heading")) << "Esc closed the help, nothing more";

  app_->pressKey("Escape");
  ASSERT_TRUE(app_->waitUntilGone("Scan Result", "heading"));
  ASSERT_TRUE(pressFor("ctrl+comma", "Keep a usage log", "checkbox")) << app_->screen().describe();
  app_->pressKey("Escape");
  ASSERT_TRUE(app_->waitUntilGone("Keep a usage log", "checkbox"));
  EXPECT_TRUE(app_->waitFor("Scan", "button"));
  EXPECT_EQ(consoleComplaints(), std::vector<std::string>{});
}

}  // namespace
