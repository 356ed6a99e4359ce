// Sharing a result's photo: the share sheet's ways out, each ending with the
// sheet gone, the app responsive and the photo where the user sent it.
#include "JourneyTest.h"

namespace fs = std::filesystem;

namespace {

class ShareJourney : public JourneyTest {
 protected:
  void SetUp() override {
    JourneyTest::SetUp();
    if (HasFatalFailure()) return;
  }

  // The result screen of a beagle photo, its share sheet open.
  void openShareSheet() {
    ASSERT_TRUE(app_->launch({"--photo", sharedPhoto("dogs/beagle").string()}));
    ASSERT_TRUE(app_->waitFor("Scan Result", "heading"));
    ASSERT_TRUE(app_->tap("Share", "button"));
    ASSERT_TRUE(app_->waitFor("Open With…", "button")) << app_->screen().describe();
  }

  // What the X clipboard offers, by asking it as another program would.
  std::string clipboardTargets() {
    ChildProcess::Options options;
    options.arguments = {"xclip", "-selection", "clipboard", "-o", "-t", "TARGETS"};
    options.environment = {{"DISPLAY", display_->name()}};
    options.standardOutput = home_ / "targets.txt";
    fs::remove(home_ / "targets.txt");
    ChildProcess::run(options, 10);
    return readWholeFile(home_ / "targets.txt");
  }

  std::vector<fs::path> handedOverCopies() {
    std::vector<fs::path> copies;
    std::error_code ignored;
    for (fs::recursive_directory_iterator it(app_->stateHome() / "outputs" / "opened", ignored), end; it != end;
         it.increment(ignored)) {
      if (it->is_regular_file()) copies.push_back(it->path());
    }
    return copies;
  }
};

TEST_F(ShareJourney, CopyImagePutsThePictureOnTheClipboard) {
  openShareSheet();
  ASSERT_TRUE(app_->tap("Copy Image", "button"));
  ASSERT_TRUE(app_->waitUntilGone("Open With…", "button"));
  EXPECT_TRUE(app_->waitUntil([&](const Screen&) { return clipboardTargets().find("image/png") != std::string::npos; }))
      << clipboardTargets();
  EXPECT_TRUE(app_->tap("Back", "button"));
  EXPECT_TRUE(app_->waitFor("Scan", "button"));
  EXPECT_EQ(consoleComplaints(), std::vector<std::string>{});
}

// The desktop's opener here behaves like one that waits for its viewer to be
// closed; the sheet must not wait with it, and the copy must not stay behind.
TEST_F(ShareJourney, OpenWithLeavesAtOnceWhileTheViewerIsOpen) {
  installTool("xdg-open", "echo \"$1\" >> \"" + (home_ / "opened.log").string() + "\"; sleep 20");
  openShareSheet();
  ASSERT_TRUE(app_->tap("Open With…", "button"));
  EXPECT_TRUE(app_->waitUntilGone("Open With…", "button", 3)) << "the sheet waits for the viewer";
  ASSERT_TRUE(app_->waitUntil([&](const Screen&) { return !openedAddresses().empty(); }));
  EXPECT_EQ(openedAddresses().front().rfind("file://", 0), 0u) << openedAddresses().front();
  EXPECT_EQ(handedOverCopies().size(), 1u) << "the viewer has a copy to read";
  ASSERT_TRUE(app_->tap("Back", "button"));
  EXPECT_TRUE(app_->waitFor("Scan", "button")) << "the app answers while the viewer is open";
  app_->quit();

  ASSERT_TRUE(app_->launch());
  EXPECT_TRUE(handedOverCopies().empty()) << "the next launch clears what viewers were given";
}

}  // namespace
