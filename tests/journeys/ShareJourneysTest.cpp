// Sharing a result's photo: the share sheet's ways out, each ending with the
// sheet gone, the app responsive and the photo where the user sent it.
#include <fstream>

#include "JourneyTest.h"
#include "SharedPhotos.h"

namespace fs = std::filesystem;

namespace {

// Without the desktop portal's choice, the sheet says which application
// opens the photo.
const char* const kOpen = "Open in Image Viewer";

class ShareJourney : public JourneyTest {
 protected:
  void SetUp() override {
    JourneyTest::SetUp();
    if (HasFatalFailure()) return;
    // A desktop without the portal whose default for JPEG photos is an image
    // viewer: the sheet names it.
    installTool("xdg-mime",
                "case \"$2\" in filetype) echo image/jpeg ;; default) echo woofsy-test-viewer.desktop ;; esac; exit 0");
    fs::create_directories(app_->userHome() / ".local/share/applications");
    std::ofstream(app_->userHome() / ".local/share/applications/woofsy-test-viewer.desktop")
        << "[Desktop Entry]\nType=Application\nName=Image Viewer\nExec=true %f\n";
  }

  // The result screen of a dog photo, its share sheet open.
  void openShareSheet() {
    ASSERT_TRUE(app_->launch({"--photo", kNamedDogPhoto.string()}));
    ASSERT_TRUE(app_->waitFor("Scan Result", "heading"));
    ASSERT_TRUE(app_->tap("Share", "button"));
    ASSERT_TRUE(app_->waitFor(kOpen, "button")) << app_->screen().describe();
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
  ASSERT_TRUE(app_->waitUntilGone(kOpen, "button"));
  EXPECT_TRUE(app_->waitFor("Copied", "text")) << "a short word says it worked";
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
  ASSERT_TRUE(app_->tap(kOpen, "button"));
  EXPECT_TRUE(app_->waitUntilGone(kOpen, "button", 3)) << "the sheet waits for the viewer";
  ASSERT_TRUE(app_->waitUntil([&](const Screen&) { return !openedAddresses().empty(); }));
  EXPECT_EQ(openedAddresses().front().rfind("file://", 0), 0u) << openedAddresses().front();
  EXPECT_EQ(handedOverCopies().size(), 1u) << "the viewer has a copy to read";
  ASSERT_TRUE(app_->tap("Back", "button"));
  EXPECT_TRUE(app_->waitFor("Scan", "button")) << "the app answers while the viewer is open";
  app_->quit();

  ASSERT_TRUE(app_->launch());
  EXPECT_TRUE(handedOverCopies().empty()) << "the next launch clears what viewers were given";
}

// Save As offers "scan.jpg" in the Pictures folder; Enter saves; saving over
// a file asks first.
TEST_F(ShareJourney, SaveAsWritesScanJpgAndAsksBeforeReplacing) {
  fs::path pictures = app_->userHome() / "Pictures";
  fs::create_directories(pictures);
  fs::create_directories(app_->userHome() / ".config");
  std::ofstream(app_->userHome() / ".config" / "user-dirs.dirs") << "XDG_PICTURES_DIR=\"$HOME/Pictures\"\n";
  openShareSheet();
  ASSERT_TRUE(app_->tap("Save As…", "button"));
  auto name = app_->waitFor("File name", "textfield");
  ASSERT_TRUE(name) << app_->screen().describe();
  EXPECT_EQ(name->value, "scan.jpg");
  EXPECT_TRUE(app_->screen().shows("Save", "button"));
  app_->pressKey("Return");
  ASSERT_TRUE(app_->waitUntilGone("File name", "textfield"));
  EXPECT_TRUE(app_->waitUntil([&](const Screen&) { return fs::exists(pictures / "scan.jpg"); }));
  auto saved = fs::file_size(pictures / "scan.jpg");
  EXPECT_GT(saved, 1000u);

  std::ofstream(pictures / "scan.jpg", std::ios::trunc) << "an older picture";
  ASSERT_TRUE(app_->tap("Share", "button"));
  ASSERT_TRUE(app_->tap("Save As…", "button"));
  ASSERT_TRUE(app_->waitFor("File name", "textfield"));
  app_->pressKey("Return");
  ASSERT_TRUE(app_->waitFor("Replace", "button")) << app_->screen().describe();
  EXPECT_EQ(readWholeFile(pictures / "scan.jpg"), "an older picture") << "nothing replaced before the answer";
  ASSERT_TRUE(app_->tap("Replace", "button"));
  EXPECT_TRUE(app_->waitUntil([&](const Screen&) { return fs::file_size(pictures / "scan.jpg") == saved; }))
      << fs::file_size(pictures / "scan.jpg") << " bytes, saved first " << saved;
  EXPECT_TRUE(app_->waitUntilGone("File name", "textfield"));
  EXPECT_EQ(consoleComplaints(), std::vector<std::string>{});
}

}  // namespace
