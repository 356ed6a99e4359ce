// Every result the scan screen opens is kept in the history, and a failing
// history never stands between the user and the result.
#include <gtest/gtest.h>

#include <fstream>

#include "AlertController.h"
#include "BreedBrowserViewController.h"
#include "BreedPageViewController.h"
#include "ConsoleCapture.h"
#include "HistoryViewController.h"
#include "ImageEncoding.h"
#include "ImagePickerController.h"
#include "ScanFixture.h"
#include "ScanHistory.h"
#include "ScanResultViewController.h"
#include "UserHome.h"

namespace {

class ScanHistoryFlow : public ScanFixture {
 protected:
  // Members are constructed before this body runs, so the console is already being captured when
  // the classes are registered.
  ScanHistoryFlow() { registerWoofsyClasses(); }

  // A live beagle, found and tapped: the result screen on top.
  std::shared_ptr<ScanResultViewController> scanABeagle() {
    // Only the first call sets up the screen and its frame. A later call taps the same result
    // again, so the caller has to go back to the scan screen first.
    if (!screen) {
      showScanScreen();
      main->advance(1.5);
      liveFrame(Picture::kBeagle);
    }
    // The full second covers both the short delay before the push and the animations around it, so
    // the top screen is settled when it is read.
    screen->scanTapped();
    main->advance(1.0);
    return std::dynamic_pointer_cast<ScanResultViewController>(top());
  }
  // A beagle photo chosen in the picker from the user's Pictures folder.
  std::shared_ptr<ScanResultViewController> pickABeaglePhoto(const std::string& name) {
    auto bytes = jpegData(*Picture::frame(Picture::kBeagle), 0.95);
    std::ofstream(user.pictures() / name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes->data()), static_cast<std::streamsize>(bytes->size()));
    // The file is written before the picker opens, so it is there to be listed. Each test writes a
    // single photo, which makes entry 0 the one just written.
    showScanScreen();
    screen->fromPhotosTapped();
    main->advance(1.0);
    auto picker = std::dynamic_pointer_cast<ImagePickerController>(screen->presentedViewController());
    // Returning null here lets the caller's assertion fail cleanly instead of activating an entry
    // that does not exist.
    if (!picker || picker->entries().empty()) return nullptr;
    picker->activateEntry(0);
    main->advance(1.0);
    return std::dynamic_pointer_cast<ScanResultViewController>(top());
  }
  // Calling value() on a failed read throws, so a store that cannot be read fails the test rather
  // than passing for an empty history.
  std::vector<HistoryEntry> kept() const { return ScanHistory::store()->entries().value(); }
  void back() {
    navigation->popViewController(true);
    main->advance(1.0);
  }

  // What the history said on the console (the profile manager's first use
  // prints a line of its own).
  std::vector<std::string> historyLines() const {
    std::vector<std::string> lines;
    for (const auto& line : console.lines()) {
      if (line.find("history") != std::string::npos) lines.push_back(line);
    }
    return lines;
  }

  UserHome user{home.path()};
  ConsoleCapture console;
};

TEST_F(ScanHistoryFlow, EveryOpenedLiveResultIsKeptFromTheCamera) {
  auto first = scanABeagle();
  ASSERT_TRUE(first);
  ASSERT_TRUE(first->historyEntryID);
  EXPECT_FALSE(first->notRightButton->isHidden());
  auto entries = kept();
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].id, *first->historyEntryID);
  EXPECT_EQ(entries[0].source, ScanSource::camera());
  EXPECT_EQ(entries[0].topBreed()->identifier, "beagle");
  auto stored = ScanHistory::store()->entry(entries[0].id);
  // There are two questions here: whether the store could be read, and whether it holds an entry
  // with this id.
  ASSERT_TRUE(stored && *stored);
  EXPECT_FALSE((*stored)->thumbnail.empty());

  back();
  auto second = scanABeagle();
  ASSERT_TRUE(second);
  EXPECT_EQ(kept().size(), 2u) << "opening the same result again is another scan";
  // Both openings come from one live frame and show the same result, so only a new id per opening
  // can tell the two scans apart.
  EXPECT_NE(second->historyEntryID, first->historyEntryID);
}

TEST_F(ScanHistoryFlow, APickedPhotoIsKeptWithItsPath) {
  auto result = pickABeaglePhoto("Rex at the beach.jpg");
  ASSERT_TRUE(result);
  auto entries = kept();
  ASSERT_EQ(entries.size(), 1u);
  // The source carries the full path of the chosen file, spaces included, so the whole value is
  // compared and not just the kind.
  const ScanSource picked{ScanSource::Kind::photo, (user.pictures() / "Rex at the beach.jpg").string()};
  EXPECT_EQ(entries[0].source, picked);
  EXPECT_FALSE(entries[0].mixed);
}

TEST_F(ScanHistoryFlow, WithKeepHistoryOffTheResultOpensAndNothingIsKept) {
  // Keeping is turned off before the tap, since the result is recorded when it is opened. With no
  // entry id there is nothing to correct, and the button for that stays hidden.
  ScanHistory::setKeeping(false);
  auto result = scanABeagle();
  ASSERT_TRUE(result);
  EXPECT_FALSE(result->historyEntryID);
  EXPECT_TRUE(result->notRightButton->isHidden());
  EXPECT_TRUE(kept().empty());
  // Choosing not to keep a history is no failure, so unlike a store that cannot be written it must
  // print nothing.
  EXPECT_EQ(historyLines(), std::vector<std::string>{});
}

TEST_F(ScanHistoryFlow, AHistoryThatCannotBeWrittenNeverStopsAScan) {
  // Where the store's file should be, a folder: no one can open it.
  std::filesystem::create_directories(home.path() / "history.sqlite");
  // The scan takes the usual path up to the store. The missing entry id and the hidden button show
  // that the failure was noticed, while the breed label shows that the result is complete all the
  // same.
  auto live = scanABeagle();
  ASSERT_TRUE(live) << "the live result still opens";
  EXPECT_FALSE(live->historyEntryID);
  EXPECT_TRUE(live->notRightButton->isHidden());
  EXPECT_EQ(live->breedNameLabel->text(), "Beagle");
  auto said = historyLines();
  ASSERT_EQ(said.size(), 1u) << ::testing::PrintToString(console.lines());
  EXPECT_NE(said[0].find("scans are not kept in the history until it can be written again"), std::string::npos);
  auto alert = std::dynamic_pointer_cast<AlertController>(live->presentedViewController());
  ASSERT_TRUE(alert) << "the user hears of it where they look";
  EXPECT_EQ(alert->title(), "Not Kept in History");
  // The alert is taken down before the result is popped, so the second scan starts with nothing
  // left on show from the first.
  live->dismiss(false);
  main->runUntilIdle();

  back();
  // The next scan builds a new screen. That makes the check below stronger: the warning must stay
  // silent on another screen and for another source, not just on the one that gave it.
  screen.reset();
  auto photo = pickABeaglePhoto("dog.jpg");
  ASSERT_TRUE(photo) << "and so does a photo";
  EXPECT_EQ(photo->breedNameLabel->text(), "Beagle");
  EXPECT_FALSE(photo->presentedViewController()) << "said once, not at every scan";
  // The captured lines are never cleared, so a total of one covers both scans: the first wrote its
  // line and the second added none.
  EXPECT_EQ(historyLines().size(), 1u);
}

TEST_F(ScanHistoryFlow, TheHistoryAndBreedsButtonsOpenTheirScreensUnderTheBar) {
  showScanScreen();
  screen->historyTapped();
  main->advance(1.0);
  ASSERT_TRUE(std::dynamic_pointer_cast<HistoryViewController>(top()));
  EXPECT_FALSE(navigation->isNavigationBarHidden());
  back();
  // The scan screen hides the bar and the screens it opens show it, so the state has to be put
  // back on return, before the second button is tried.
  EXPECT_TRUE(navigation->isNavigationBarHidden());

  screen->breedsTapped();
  main->advance(1.0);
  auto browser = std::dynamic_pointer_cast<BreedBrowserViewController>(top());
  ASSERT_TRUE(browser);
  EXPECT_EQ(browser->purpose(), BreedBrowserViewController::Purpose::browse);
  browser->searchField->userSetText("pug");
  main->runUntilIdle();
  // The search must have narrowed the list to this one breed before the row is chosen, or the page
  // opened below could belong to another.
  ASSERT_EQ(browser->shownBreeds().size(), 1u);
  browser->tableView->userSelectRow({1, 0});
  main->advance(1.0);
  auto page = std::dynamic_pointer_cast<BreedPageViewController>(top());
  ASSERT_TRUE(page);
  EXPECT_EQ(page->identifier(), "pug");
  EXPECT_EQ(page->title(), "Pug");
}

}  // namespace
