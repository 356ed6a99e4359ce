// The history screen headless on the manual main queue, over a real store.
#include <gtest/gtest.h>

#include <algorithm>

#include "AlertController.h"
#include "ConsoleCapture.h"
#include "HistoryDateText.h"
#include "HistoryViewController.h"
#include "ManualQueue.h"
#include "NavigationController.h"
#include "ScanHistory.h"
#include "ScanResultViewController.h"
#include "SpeechSynthesizer.h"
#include "TableViewCell.h"
#include "TemporaryHome.h"
#include "TestCalendar.h"
#include "Thumbnail.h"

namespace {

// The tests put scans into a real store, open the history screen in a navigation controller and
// act on it as a user would, then compare the rows with the store. Nothing queued on the main
// queue happens by itself: after an action a test drains the queue or advances its clock before it
// looks. The calendar is fixed, so times and date texts come out the same on any day. This speech
// engine says nothing, which lets the screens run without sound.
class SilentSpeech : public SpeechEngine {
 public:
  void speak(const SpeechUtterance&) override {}
};

// Blue comes first and alpha last in this format. Green follows x and wraps to 0 at column 256.
// The picture is narrower than the 512 that keep() asks for, so it stays 300 wide.
std::shared_ptr<PixelBuffer> photo(std::uint8_t red) {
  auto buffer = PixelBuffer::create(300, 200, PixelFormat::BGRA32);
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 300; ++x) {
      std::uint8_t* pixel = buffer->row(y) + x * 4;
      pixel[0] = 40;
      pixel[1] = static_cast<std::uint8_t>(x);
      pixel[2] = red;
      pixel[3] = 255;
    }
  }
  return buffer;
}

class HistoryScreen : public ::testing::Test {
 protected:
  HistoryScreen() { SpeechEngine::install(std::make_shared<SilentSpeech>()); }
  // The engine is global, so it is taken out again and does not reach other tests.
  ~HistoryScreen() override { SpeechEngine::install(nullptr); }

  // Keeps a scan made `minutesAgo`, as the app would.
  std::int64_t keep(std::vector<Pupkin> breeds, int minutesAgo, ScanSource source = ScanSource::camera(),
                    bool mixed = false) {
    HistoryEntry entry;
    // Counted back from the fixed calendar, so a test that moves the clock must do so before
    // keeping scans.
    entry.time = calendar.minutesAgo(minutesAgo);
    entry.breeds = std::move(breeds);
    entry.source = std::move(source);
    entry.mixed = mixed;
    entry.thumbnail = *jpegThumbnail(*photo(200), 512, 0.8);
    return ScanHistory::store()->add(entry).value();
  }
  // Builds a new screen on top of a root controller, which gives the screen something to be popped
  // back to. The navigation controller is made visible before the push, and the queue is drained
  // so the rows exist on return. A second call replaces both controllers.
  std::shared_ptr<HistoryViewController> open() {
    screen = std::make_shared<HistoryViewController>();
    navigation = std::make_shared<NavigationController>(std::make_shared<ViewController>("Root"));
    navigation->beginAppearanceTransition(true, false);
    navigation->endAppearanceTransition();
    navigation->pushViewController(screen, false);
    main->runUntilIdle();
    return screen;
  }
  // Section 0 holds the scans. The result is null when the row has no cell of this type.
  std::shared_ptr<HistoryEntryCell> row(int index) const {
    return std::dynamic_pointer_cast<HistoryEntryCell>(screen->tableView->cellForRow({0, index}));
  }
  // Read from the cells, so it tells what the user sees and not what the store holds.
  std::vector<std::string> names() const {
    std::vector<std::string> list;
    for (int i = 0; i < screen->tableView->numberOfRows(0); ++i) list.push_back(row(i)->nameLabel->text());
    return list;
  }
  // Null while nothing is presented or when it is something other than an alert.
  std::shared_ptr<AlertController> alert() const {
    return std::dynamic_pointer_cast<AlertController>(screen->presentedViewController());
  }

  // Sun 12 May 2024, 14:00 in Berlin, whenever the test runs.
  TestCalendar calendar;
  TemporaryHome home;
  ManualMainQueue main;
  ConsoleCapture console;
  // The two controllers are declared last and so destroyed first, while the queue and the home
  // still exist.
  std::shared_ptr<HistoryViewController> screen;
  std::shared_ptr<NavigationController> navigation;
};

TEST_F(HistoryScreen, ListsTheKeptScansNewestFirstWithThumbnailNameDateAndSource) {
  keep({{"pug", 0.9}}, 30, ScanSource::photo("/home/me/Pictures/pug.jpg"));
  auto corrected = keep({{"beagle", 0.8}}, 0);
  // 40 days back. The three scans are added out of time order, so the list has to sort them.
  keep({{"basset", 0.4}, {"whippet", 0.3}}, 60 * 24 * 40, ScanSource::camera(), true);
  ASSERT_TRUE(*ScanHistory::store()->setCorrection(corrected, HistoryCorrection{"harrier"}));
  open();

  EXPECT_EQ(screen->title(), "History");
  EXPECT_EQ(names(), (std::vector<std::string>{"harrier", "Pug", "Mixed Breed"}));
  // The chosen breed becomes the name of the row, and the original verdict moves to this line.
  EXPECT_EQ(row(0)->correctionLabel->text(), "Corrected · was Beagle");
  EXPECT_FALSE(row(0)->correctionLabel->isHidden());
  EXPECT_TRUE(row(1)->correctionLabel->isHidden());
  // The row shows only the file name, though the store has the whole path.
  EXPECT_EQ(row(1)->sourceLabel->text(), "Photo · pug.jpg");
  EXPECT_EQ(row(2)->sourceLabel->text(), "Camera");
  EXPECT_EQ(row(0)->dateLabel->text(), "Today, 14:00");
  EXPECT_EQ(row(1)->dateLabel->text(), "Today, 13:30");
  // 40 days before 12 May is 2 April. Summer time had already begun in Berlin, so the hour is
  // still 14:00.
  EXPECT_EQ(row(2)->dateLabel->text(), "2 Apr 2024, 14:00");
  auto picture = row(0)->thumbnailView->image();
  ASSERT_TRUE(picture && picture->pixelBuffer());
  EXPECT_EQ(picture->pixelBuffer()->width(), HistoryViewController::kRowThumbnailSide) << "small in the list";
  EXPECT_TRUE(screen->emptyView->isHidden());
  EXPECT_FALSE(screen->clearButton->isHidden());
}

TEST_F(HistoryScreen, SearchNarrowsAsTheUserTypesAndSaysWhenNothingMatches) {
  keep({{"beagle", 0.9}}, 3);
  keep({{"basset", 0.4}, {"whippet", 0.3}}, 2, ScanSource::camera(), true);
  keep({{"pug", 0.9}}, 1);
  open();
  screen->searchField->userSetText("b");
  EXPECT_EQ(names(), (std::vector<std::string>{"Pug", "Mixed Breed", "Beagle"})) << "rows wait for the layout pass";
  main->runUntilIdle();
  // "b" is in Beagle and in Basset Hound, a part of the mix, but not in Pug.
  EXPECT_EQ(names(), (std::vector<std::string>{"Mixed Breed", "Beagle"}));
  screen->searchField->userSetText("whip");
  main->runUntilIdle();
  EXPECT_EQ(names(), std::vector<std::string>{"Mixed Breed"});
  screen->searchField->userSetText("collie");
  main->runUntilIdle();
  EXPECT_TRUE(names().empty());
  EXPECT_FALSE(screen->emptyView->isHidden());
  EXPECT_EQ(screen->emptyTitleLabel->text(), "No matches");
  EXPECT_FALSE(screen->searchField->isHidden()) << "the user can still change the search";
}

TEST_F(HistoryScreen, AnEmptyHistorySaysWhyItIsEmpty) {
  open();
  EXPECT_FALSE(screen->emptyView->isHidden());
  EXPECT_EQ(screen->emptyTitleLabel->text(), "No scans yet");
  EXPECT_TRUE(screen->clearButton->isHidden());
  // With no scans there is nothing to search or clear, so both controls go. A search without
  // matches keeps its field.
  EXPECT_TRUE(screen->searchField->isHidden());

  ScanHistory::setKeeping(false);
  // Opened anew, so that the screen is built with the switch already off.
  open();
  EXPECT_EQ(screen->emptyMessageLabel->text(), "Keeping history is switched off in the settings.");
}

TEST_F(HistoryScreen, AHistoryThatCannotBeReadSaysWhy) {
  std::filesystem::create_directories(home.path() / "history.sqlite");
  open();
  EXPECT_EQ(screen->emptyTitleLabel->text(), "History unavailable");
  EXPECT_NE(screen->emptyMessageLabel->text().find("cannot be opened"), std::string::npos);
}

TEST_F(HistoryScreen, DeletingOneAndClearingAllAfterAsking) {
  keep({{"beagle", 0.9}}, 2);
  auto pug = keep({{"pug", 0.9}}, 1);
  open();
  ASSERT_EQ(row(0)->entryID(), pug);
  row(0)->deleteButton->sendActions();
  // The bin asks nothing; only clearing everything brings up an alert.
  main->runUntilIdle();
  EXPECT_EQ(names(), std::vector<std::string>{"Beagle"});
  EXPECT_EQ(*ScanHistory::store()->count(), 1u);

  screen->clearButton->sendActions();
  ASSERT_TRUE(alert());
  EXPECT_EQ(alert()->title(), "Clear History?");
  // Action 0 is Cancel and action 1 clears.
  alert()->chooseAction(0);
  main->advance(1.0);
  EXPECT_EQ(*ScanHistory::store()->count(), 1u) << "Cancel keeps everything";

  screen->clearButton->sendActions();
  alert()->chooseAction(1);
  main->advance(1.0);
  EXPECT_EQ(*ScanHistory::store()->count(), 0u);
  EXPECT_TRUE(names().empty());
  EXPECT_FALSE(screen->emptyView->isHidden());
  EXPECT_TRUE(screen->clearButton->isHidden());
}

// The bin takes a scan away at once and offers it back for a few seconds:
// Undo keeps it again as it was, with its photo, its correction and its
// place in the list.
TEST_F(HistoryScreen, TheBinOffersUndoForAFewSeconds) {
  keep({{"beagle", 0.9}}, 3);
  auto pug = keep({{"pug", 0.9}}, 2, ScanSource::photo("/home/me/pug.jpg"));
  keep({{"collie", 0.8}}, 1);
  ASSERT_TRUE(*ScanHistory::store()->setCorrection(pug, HistoryCorrection{"harrier"}));
  open();
  ASSERT_EQ(row(1)->entryID(), pug);
  EXPECT_TRUE(screen->noticeView->isHidden());

  row(1)->deleteButton->sendActions();
  main->runUntilIdle();
  EXPECT_EQ(names(), (std::vector<std::string>{"Rough Collie", "Beagle"}));
  EXPECT_EQ(*ScanHistory::store()->count(), 2u) << "gone at once";
  ASSERT_FALSE(screen->noticeView->isHidden());
  EXPECT_EQ(screen->noticeView->text(), "Scan deleted");
  EXPECT_EQ(screen->noticeView->actionTitle(), "Undo");

  // One second before the offer ends, so Undo must still work.
  main->advance(NoticeView::kUndoDuration - 1);
  screen->noticeView->performAction();
  main->runUntilIdle();
  EXPECT_TRUE(screen->noticeView->isHidden());
  // Place in the list comes from the time of the scan, so a restored one returns between its old
  // neighbours and not to the top.
  EXPECT_EQ(names(), (std::vector<std::string>{"Rough Collie", "harrier", "Beagle"})) << "back in its place";
  EXPECT_EQ(row(1)->sourceLabel->text(), "Photo · pug.jpg");
  EXPECT_EQ(row(1)->correctionLabel->text(), "Corrected · was Pug");
  // The ID is taken from the row, so the test does not depend on the restored scan having its old
  // one.
  auto restored = ScanHistory::store()->entry(row(1)->entryID());
  ASSERT_TRUE(restored && *restored);
  EXPECT_FALSE((*restored)->thumbnail.empty()) << "with its photo";

  // Once the notice has gone, the deletion stays.
  row(0)->deleteButton->sendActions();
  main->runUntilIdle();
  main->advance(NoticeView::kUndoDuration + 0.1);
  EXPECT_TRUE(screen->noticeView->isHidden());
  // Undo on a notice that has already gone must bring nothing back.
  screen->noticeView->performAction();
  main->runUntilIdle();
  EXPECT_EQ(names(), (std::vector<std::string>{"harrier", "Beagle"}));
}

TEST_F(HistoryScreen, LongHistoriesShowAPageAtATime) {
  for (int i = 0; i < 120; ++i) keep({{"beagle", 0.9}}, i);
  open();
  // Section 0 shows 50 scans at first. Section 1 holds a single row that counts the rest, 120 - 50
  // = 70, and loads the next page when selected.
  EXPECT_EQ(screen->tableView->numberOfRows(0), 50);
  ASSERT_EQ(screen->tableView->numberOfRows(1), 1);
  EXPECT_EQ(screen->tableView->cellForRow({1, 0})->detailTextLabel()->text(), "70 older scans");
  screen->tableView->userSelectRow({1, 0});
  main->runUntilIdle();
  EXPECT_EQ(screen->tableView->numberOfRows(0), 100);
  screen->tableView->userSelectRow({1, 0});
  main->runUntilIdle();
  // The last page has only 20 scans, and with nothing left to load the extra row disappears.
  EXPECT_EQ(screen->tableView->numberOfRows(0), 120);
  EXPECT_EQ(screen->tableView->numberOfRows(1), 0);
  screen->searchField->userSetText("beag");
  main->runUntilIdle();
  // All 120 scans match, so the drop from 120 rows to 50 can only come from starting over.
  EXPECT_EQ(screen->tableView->numberOfRows(0), 50) << "a new search starts at the first page";
}

TEST_F(HistoryScreen, AnEntryOpensItsResultFromTheKeptDataAndACorrectionShowsOnTheWayBack) {
  keep({{"beagle", 0.82}, {"basset", 0.1}}, 1, ScanSource::photo("rex.jpg"));
  open();
  screen->tableView->userSelectRow({0, 0});
  main->advance(1.0);
  auto result = std::dynamic_pointer_cast<ScanResultViewController>(navigation->topViewController());
  ASSERT_TRUE(result);
  EXPECT_EQ(result->breedNameLabel->text(), "Beagle");
  // Both breeds with their confidences come back from the store; no new scan is made.
  EXPECT_EQ(result->scanResult.breeds(), (std::vector<Pupkin>{{"beagle", 0.82}, {"basset", 0.1}}));
  ASSERT_TRUE(result->scanResult.baseImageBuffer());
  EXPECT_EQ(result->scanResult.baseImageBuffer()->width(), 300) << "the kept thumbnail is the photo";
  EXPECT_FALSE(result->notRightButton->isHidden());
  EXPECT_EQ(*ScanHistory::store()->count(), 1u) << "opening keeps nothing new";

  // Stands in for the user choosing a breed: the result screen is called as the browser would call
  // it, with a browser made just for the call.
  result->breedBrowserDidChoose(*std::make_shared<BreedBrowserViewController>(), BreedChoice{"english_foxhound"});
  main->advance(1.0);
  navigation->popViewController(false);
  main->runUntilIdle();
  // The list was built before the correction, so it has to refresh when the result screen is
  // popped.
  EXPECT_EQ(names(), std::vector<std::string>{"English Foxhound"});
}

TEST_F(HistoryScreen, AnEntryDeletedElsewhereIsDroppedInsteadOfOpened) {
  auto id = keep({{"beagle", 0.9}}, 1);
  open();
  // Removed behind the screen's back, so its row is now stale and selecting it finds no entry.
  ASSERT_TRUE(*ScanHistory::store()->remove(id));  // woofsy-cli history delete
  screen->tableView->userSelectRow({0, 0});
  main->advance(1.0);
  EXPECT_EQ(navigation->topViewController(), screen);
  EXPECT_TRUE(names().empty());
}

TEST(HistoryDateText, SaysTodayYesterdayTheWeekdayOrTheDate) {
  const TestCalendar utc(TestCalendar::kSundayAfternoon, "UTC0");
  const std::int64_t noon = TestCalendar::kSundayAfternoon;  // Sun 12 May 2024, 12:00 UTC
  const std::int64_t hour = 3'600'000;
  EXPECT_EQ(historyDateText(noon - 2 * hour, noon), "Today, 10:00");
  // Only 13 hours earlier, yet yesterday: the calendar day decides, not a span of 24 hours.
  EXPECT_EQ(historyDateText(noon - 13 * hour, noon), "Yesterday, 23:00");
  EXPECT_EQ(historyDateText(noon - 3 * 24 * hour, noon), "Thu 9 May, 12:00");
  // 12 May 2023 is 366 days back, as a 29 February lies between, and 34 more lead to 8 April. A
  // date in another year shows the year in place of the weekday.
  EXPECT_EQ(historyDateText(noon - 400 * 24 * hour, noon), "8 Apr 2023, 12:00");
}

// The local calendar decides, not UTC's: just after midnight in Berlin, a
// scan of half an hour before is yesterday's, one of a minute before
// midnight in UTC is today's.
TEST(HistoryDateText, TheDayChangesAtTheLocalMidnight) {
  const std::int64_t tenPastMidnight = TestCalendar::kSundayAfternoon - 13 * 3'600'000 - 50 * 60'000;
  const TestCalendar berlin(tenPastMidnight);  // Sun 12 May 2024, 00:10 CEST, 22:10 UTC the day before
  EXPECT_EQ(historyDateText(berlin.minutesAgo(5), berlin.now()), "Today, 00:05");
  EXPECT_EQ(historyDateText(berlin.minutesAgo(30), berlin.now()), "Yesterday, 23:40");
  // 24 hours and 20 minutes before 00:10 on Sunday is 23:50 on Friday. That is two calendar days
  // back, so it is no longer yesterday.
  EXPECT_EQ(historyDateText(berlin.minutesAgo(24 * 60 + 20), berlin.now()), "Fri 10 May, 23:50");
}

TEST_F(HistoryScreen, AScanOfLastNightIsYesterdaysJustAfterMidnight) {
  // Set before the scans are kept, because keep() counts back from the calendar's current time.
  calendar.setNow(TestCalendar::kSundayAfternoon - 13 * 3'600'000 - 50 * 60'000);  // 00:10 in Berlin
  keep({{"pug", 0.9}}, 30);
  keep({{"beagle", 0.9}}, 5);
  open();
  EXPECT_EQ(row(0)->dateLabel->text(), "Today, 00:05");
  EXPECT_EQ(row(1)->dateLabel->text(), "Yesterday, 23:40");
}

}  // namespace
