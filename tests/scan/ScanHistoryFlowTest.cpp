// Every result the scan screen opens is kept in the history, and a failing
// history never stands between the user and the result.
#include <gtest/gtest.h>

#include <fstream>

#include "AlertController.h"
#include "BreedBrowserViewController.h"
#include "BreedPageViewController.h"
#include "ConsoleCapture.h"
#include "HistoryEntryCell.h"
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
  ScanHistoryFlow() { registerWoofsyClasses(); }

  // A live beagle, found and tapped: the result screen on top.
  std::shared_ptr<ScanResultViewController> scanABeagle() {
    if (!screen) {
      showScanScreen();
      main->advance(1.5);
      liveFrame(Picture::kBeagle);
    }
    screen->scanTapped();
    main->advance(1.0);
    return std::dynamic_pointer_cast<ScanResultViewController>(top());
  }
  // A beagle photo chosen in the picker from the user's Pictures folder, on
  // the scan screen shown (a new one if there is none).
  std::shared_ptr<ScanResultViewController> pickABeaglePhoto(const std::string& name) {
    auto bytes = jpegData(*Picture::frame(Picture::kBeagle), 0.95);
    std::ofstream(user.pictures() / name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes->data()), static_cast<std::streamsize>(bytes->size()));
    if (!screen) showScanScreen();
    screen->fromPhotosTapped();
    main->advance(1.0);
    auto picker = std::dynamic_pointer_cast<ImagePickerController>(screen->presentedViewController());
    if (!picker || picker->entries().empty()) return nullptr;
    picker->activateEntry(0);
    main->advance(1.0);
    return std::dynamic_pointer_cast<ScanResultViewController>(top());
  }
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
  ASSERT_TRUE(stored && *stored);
  EXPECT_FALSE((*stored)->thumbnail.empty());

  back();
  auto second = scanABeagle();
  ASSERT_TRUE(second);
  EXPECT_EQ(kept().size(), 2u) << "opening the same result again is another scan";
  EXPECT_NE(second->historyEntryID, first->historyEntryID);
}

// The live frames follow one dog; the picture the scan opened is read as a
// photo is, once the result shows, and every dog it shows joins the screen
// and the kept scan. A picked photo was read that way already.
TEST_F(ScanHistoryFlow, ALiveScanWhosePictureShowsSeveralDogsShowsAndKeepsThemAll) {
  showScanScreen();
  main->advance(1.5);
  liveFrame(Picture::kBeagle);
  int reads = 0;
  std::shared_ptr<const PixelBuffer> readPicture;
  screen->readPicture = [&](std::shared_ptr<const PixelBuffer> picture) {
    ++reads;
    readPicture = picture;
    return std::optional<ScanResult>(ScanResult({{"dalmatian", 0.9}}, picture)
                                         .withDogs({{{2, 4, 30, 40, 0.6}, {{"dalmatian", 0.9}}},
                                                    {{36, 6, 24, 36, 0.3}, {{"rottweiler", 0.85}}}}));
  };
  auto result = scanABeagle();
  ASSERT_TRUE(result);
  main->runUntilIdle();
  ASSERT_EQ(reads, 1);
  EXPECT_EQ(readPicture, result->scanResult.baseImageBuffer()) << "the picture the result shows";
  ASSERT_EQ(result->dogPicker->count(), 2u);
  EXPECT_EQ(result->breedNameLabel->text(), "Beagle") << "the dog the scan named leads, as it was named";
  EXPECT_EQ(result->dogPicker->tabs[1]->accessibleName(), "Dog 2 of 2: Rottweiler");
  auto entry = **ScanHistory::store()->entry(*result->historyEntryID);
  EXPECT_EQ(entry.topBreed()->identifier, "beagle");
  ASSERT_EQ(entry.otherDogs.size(), 1u);
  EXPECT_EQ(entry.otherDogs[0].breeds.front().identifier, "rottweiler");

  back();
  auto photo = pickABeaglePhoto("dog.jpg");
  ASSERT_TRUE(photo);
  main->runUntilIdle();
  EXPECT_EQ(reads, 1) << "a photo is not read twice";
  EXPECT_EQ(photo->dogPicker->count(), 1u);
}

// Back on the scan screen before the picture is read: the kept scan still
// takes every dog.
TEST_F(ScanHistoryFlow, AResultLeftBeforeItsPictureIsReadStillKeepsEveryDog) {
  showScanScreen();
  main->advance(1.5);
  liveFrame(Picture::kBeagle);
  // The picture takes long to read: meanwhile the user goes back, and the
  // screen is gone once its transitions have ended.
  bool goneWhileRead = false;
  screen->readPicture = [&](std::shared_ptr<const PixelBuffer> picture) {
    std::weak_ptr<ViewController> left = top();
    navigation->popViewController(false);
    main->advance(2.0);
    goneWhileRead = left.expired();
    return std::optional<ScanResult>(ScanResult({{"dalmatian", 0.9}}, picture)
                                         .withDogs({{{2, 4, 30, 40, 0.6}, {{"dalmatian", 0.9}}},
                                                    {{36, 6, 24, 36, 0.3}, {{"rottweiler", 0.85}}}}));
  };
  scanABeagle();
  main->advance(3.0);  // the read's answer, due when the read ended
  ASSERT_EQ(top(), screen);
  ASSERT_TRUE(goneWhileRead) << "nothing holds the screen left";
  auto entries = kept();
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].topBreed()->identifier, "beagle");
  ASSERT_EQ(entries[0].otherDogs.size(), 1u);
  EXPECT_EQ(entries[0].otherDogs[0].breeds.front().identifier, "rottweiler");
}

// A scan of two dogs, its second dog corrected, comes back from the history
// with both dogs where they stood, each with its breeds and correction, and
// without its picture read again.
TEST_F(ScanHistoryFlow, AScanOfTwoDogsComesBackFromTheHistoryAsItWasLeft) {
  showScanScreen();
  main->advance(1.5);
  liveFrame(Picture::kBeagle);
  int reads = 0;
  screen->readPicture = [&](std::shared_ptr<const PixelBuffer> picture) {
    ++reads;
    return std::optional<ScanResult>(ScanResult({{"dalmatian", 0.9}}, picture)
                                         .withDogs({{{2, 4, 30, 40, 0.6}, {{"dalmatian", 0.9}}},
                                                    {{36, 6, 24, 36, 0.3}, {{"rottweiler", 0.85}}}}));
  };
  auto scanned = scanABeagle();
  ASSERT_TRUE(scanned);
  main->runUntilIdle();
  ASSERT_EQ(scanned->dogPicker->count(), 2u);
  const DogMarker::Box secondBox = scanned->dogPicker->boxes[1]->box();
  scanned->dogPicker->select(1);
  scanned->notRightButton->sendActions();
  main->advance(1.0);
  auto browser = std::dynamic_pointer_cast<BreedBrowserViewController>(top());
  ASSERT_TRUE(browser);
  browser->searchField->userSetText("boxer");
  main->runUntilIdle();
  browser->tableView->userSelectRow({1, 0});
  main->advance(1.0);
  ASSERT_EQ(top(), scanned);
  back();

  screen->historyTapped();
  main->advance(1.0);
  auto history = std::dynamic_pointer_cast<HistoryViewController>(top());
  ASSERT_TRUE(history);
  ASSERT_EQ(history->tableView->numberOfRows(0), 1);
  auto row = std::dynamic_pointer_cast<HistoryEntryCell>(history->tableView->cellForRow({0, 0}));
  ASSERT_TRUE(row);
  EXPECT_EQ(row->nameLabel->text(), "Beagle");
  EXPECT_EQ(row->otherDogsLabel->text(), "+1 dog");
  EXPECT_TRUE(row->correctionLabel->isHidden()) << "the dog listed was not corrected";
  history->tableView->userSelectRow({0, 0});
  main->advance(1.0);
  auto reopened = std::dynamic_pointer_cast<ScanResultViewController>(top());
  ASSERT_TRUE(reopened);
  EXPECT_NE(reopened, scanned);
  main->runUntilIdle();
  EXPECT_EQ(reads, 1) << "a kept scan is not read again";
  EXPECT_EQ(reopened->historyEntryID, scanned->historyEntryID);
  ASSERT_EQ(reopened->dogPicker->count(), 2u);
  EXPECT_EQ(reopened->breedNameLabel->text(), "Beagle");
  EXPECT_TRUE(reopened->correctionLabel->isHidden());
  const DogMarker::Box box = reopened->dogPicker->boxes[1]->box();
  EXPECT_NEAR(box.left, secondBox.left, 0.01);
  EXPECT_NEAR(box.top, secondBox.top, 0.01);
  EXPECT_NEAR(box.width, secondBox.width, 0.01);
  EXPECT_NEAR(box.height, secondBox.height, 0.01);
  reopened->dogPicker->select(1);
  EXPECT_EQ(reopened->breedNameLabel->text(), "Rottweiler");
  EXPECT_EQ(reopened->correctionLabel->text(), "You said: Boxer");
  EXPECT_EQ(kept().size(), 1u) << "opened again, not kept again";
}

TEST_F(ScanHistoryFlow, APickedPhotoIsKeptWithItsPath) {
  auto result = pickABeaglePhoto("Rex at the beach.jpg");
  ASSERT_TRUE(result);
  auto entries = kept();
  ASSERT_EQ(entries.size(), 1u);
  const ScanSource picked{ScanSource::Kind::photo, (user.pictures() / "Rex at the beach.jpg").string()};
  EXPECT_EQ(entries[0].source, picked);
  EXPECT_FALSE(entries[0].mixed);
}

TEST_F(ScanHistoryFlow, WithKeepHistoryOffTheResultOpensAndNothingIsKept) {
  ScanHistory::setKeeping(false);
  auto result = scanABeagle();
  ASSERT_TRUE(result);
  EXPECT_FALSE(result->historyEntryID);
  EXPECT_TRUE(result->notRightButton->isHidden());
  EXPECT_TRUE(kept().empty());
  EXPECT_EQ(historyLines(), std::vector<std::string>{});
}

TEST_F(ScanHistoryFlow, AHistoryThatCannotBeWrittenNeverStopsAScan) {
  // Where the store's file should be, a folder: no one can open it.
  std::filesystem::create_directories(home.path() / "history.sqlite");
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
  live->dismiss(false);
  main->runUntilIdle();

  back();
  screen.reset();
  auto photo = pickABeaglePhoto("dog.jpg");
  ASSERT_TRUE(photo) << "and so does a photo";
  EXPECT_EQ(photo->breedNameLabel->text(), "Beagle");
  EXPECT_FALSE(photo->presentedViewController()) << "said once, not at every scan";
  EXPECT_EQ(historyLines().size(), 1u);
}

TEST_F(ScanHistoryFlow, TheHistoryAndBreedsButtonsOpenTheirScreensUnderTheBar) {
  showScanScreen();
  screen->historyTapped();
  main->advance(1.0);
  ASSERT_TRUE(std::dynamic_pointer_cast<HistoryViewController>(top()));
  EXPECT_FALSE(navigation->isNavigationBarHidden());
  back();
  EXPECT_TRUE(navigation->isNavigationBarHidden());

  screen->breedsTapped();
  main->advance(1.0);
  auto browser = std::dynamic_pointer_cast<BreedBrowserViewController>(top());
  ASSERT_TRUE(browser);
  EXPECT_EQ(browser->purpose(), BreedBrowserViewController::Purpose::browse);
  browser->searchField->userSetText("pug");
  main->runUntilIdle();
  ASSERT_EQ(browser->shownBreeds().size(), 1u);
  browser->tableView->userSelectRow({1, 0});
  main->advance(1.0);
  auto page = std::dynamic_pointer_cast<BreedPageViewController>(top());
  ASSERT_TRUE(page);
  EXPECT_EQ(page->identifier(), "pug");
  EXPECT_EQ(page->title(), "Pug");
}

}  // namespace
