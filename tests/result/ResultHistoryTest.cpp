// The result screen's part in the history and the breed pages: "Not right?"
// on a kept result, the breeds of the mixed row, and a breed's page.
#include "AIModelTableViewCell.h"
#include "AIResultTableViewCell.h"
#include "AlertController.h"
#include "BreedBrowserViewController.h"
#include "BreedCompareViewController.h"
#include "BreedDetailCell.h"
#include "BreedPageViewController.h"
#include "MixedRaceTableViewCell.h"
#include "ResultFixture.h"
#include "ScanHistory.h"

namespace {

// Both helpers work on what `showKept` leaves behind, so a test calls it first: `openNotRight`
// needs `screen` and `navigation`, and `storedCorrection` dereferences `historyEntryID`, which a
// result opened with `show` does not have.
class KeptResult : public ResultFixture {
 protected:
  // Presses the button and runs a second of main queue time so that the push is over before the
  // top controller is read. The cast gives null when something other than the browser is on top,
  // which is why callers check the result before using it.
  std::shared_ptr<BreedBrowserViewController> openNotRight() {
    screen->notRightButton->sendActions();
    main->advance(1.0);
    return std::dynamic_pointer_cast<BreedBrowserViewController>(navigation->topViewController());
  }
  // Reads the entry back from the store instead of asking the screen, so a match proves that the
  // answer was written. The scan's entry must still exist, as the lookup is dereferenced without a
  // check.
  std::optional<HistoryCorrection> storedCorrection() const {
    return ScanHistory::store()->entry(*screen->historyEntryID)->value().correction;
  }
};

TEST_F(KeptResult, NotRightKeepsTheBreedTheUserNamesAndShowsIt) {
  showKept(resultOf({{"beagle", 0.8}, {"basset", 0.1}}));
  ASSERT_TRUE(screen->historyEntryID);
  EXPECT_FALSE(screen->notRightButton->isHidden());
  EXPECT_TRUE(screen->correctionLabel->isHidden());

  auto browser = openNotRight();
  ASSERT_TRUE(browser);
  EXPECT_EQ(browser->purpose(), BreedBrowserViewController::Purpose::correct);
  EXPECT_EQ(browser->title(), "Which breed is it?");
  browser->searchField->userSetText("basset");
  main->runUntilIdle();
  // Section 1 holds the breeds that match the search, section 0 the answers that are not breeds of
  // the table. With "basset" typed, the first match is the Basset Hound.
  browser->tableView->userSelectRow({1, 0});
  main->advance(1.0);

  EXPECT_EQ(navigation->topViewController(), screen) << "the browser goes once it answered";
  EXPECT_EQ(storedCorrection(), HistoryCorrection{"basset"});
  EXPECT_FALSE(screen->correctionLabel->isHidden());
  EXPECT_EQ(screen->correctionLabel->text(), "You said: Basset Hound");
  EXPECT_EQ(screen->breedNameLabel->text(), "Beagle") << "the result itself stays what it was";
}

TEST_F(KeptResult, MixedOrUnknownAndATypedNameAreAnswersToo) {
  showKept(resultOf({{"beagle", 0.8}}));
  auto browser = openNotRight();
  ASSERT_TRUE(browser);
  ASSERT_EQ(browser->tableView->numberOfRows(0), 1) << "\"Mixed / don't know\" first";
  browser->tableView->userSelectRow({0, 0});
  main->advance(1.0);
  // "Don't know" is an answer of its own: the stored optional is filled, with a correction that
  // names no breed. An empty optional would mean that the user had not answered.
  EXPECT_EQ(storedCorrection(), HistoryCorrection{std::nullopt});
  EXPECT_EQ(screen->correctionLabel->text(), "You said: Mixed / don't know");

  browser = openNotRight();
  // The blanks around the name are part of the check: the stored correction and the label further
  // down both have plain "harrier".
  browser->searchField->userSetText("  harrier ");
  main->runUntilIdle();
  EXPECT_TRUE(browser->shownBreeds().empty());
  ASSERT_EQ(browser->tableView->numberOfRows(0), 2) << "the typed name is offered when no breed matches";
  // Row 0 is still "Mixed / don't know", so the typed name sits in row 1.
  browser->tableView->userSelectRow({0, 1});
  main->advance(1.0);
  EXPECT_EQ(storedCorrection(), HistoryCorrection{"harrier"});
  EXPECT_EQ(screen->correctionLabel->text(), "You said: harrier");
}

TEST_F(KeptResult, ACorrectionForAScanDeletedMeanwhileSaysItWasNotKept) {
  showKept(resultOf({{"beagle", 0.8}}));
  auto browser = openNotRight();
  // The entry goes while the browser is open, so the answer comes back with an id the store no
  // longer knows. The star unwraps the result of the call, and the assertion then checks that an
  // entry was really removed.
  ASSERT_TRUE(*ScanHistory::store()->remove(*screen->historyEntryID));
  browser->tableView->userSelectRow({1, 0});
  main->advance(1.0);
  auto alert = std::dynamic_pointer_cast<AlertController>(screen->presentedViewController());
  ASSERT_TRUE(alert);
  EXPECT_EQ(alert->title(), "Correction Not Saved");
  EXPECT_EQ(alert->message(), "This scan is no longer in the history.");
  EXPECT_TRUE(screen->correctionLabel->isHidden());
}

TEST_F(KeptResult, AHistoryThatCannotBeWrittenIsSaidOnceWhereTheUserLooks) {
  std::filesystem::create_directories(home.path() / "history.sqlite");  // no store can be opened there
  showKept(resultOf({{"beagle", 0.8}}));
  auto alert = std::dynamic_pointer_cast<AlertController>(screen->presentedViewController());
  ASSERT_TRUE(alert);
  EXPECT_EQ(alert->title(), "Not Kept in History");
  EXPECT_TRUE(screen->notRightButton->isHidden());
  screen->dismiss(false);
  main->runUntilIdle();

  // This builds a new window and a new screen, so having told the user once must be remembered
  // outside the screen that showed the alert.
  showKept(resultOf({{"pug", 0.9}}));
  EXPECT_FALSE(screen->presentedViewController()) << "the next scans go on quietly";
}

TEST_F(KeptResult, AResultThatIsNotKeptOffersNoCorrection) {
  show(resultOf({{"beagle", 0.8}}));
  EXPECT_FALSE(screen->historyEntryID);
  EXPECT_TRUE(screen->notRightButton->isHidden());
  // The hidden button cannot be pressed by a user, so the handler is called directly: without a
  // history entry it must open nothing by itself.
  screen->notRightTapped();
  main->advance(1.0);
  EXPECT_EQ(navigation->topViewController(), screen);
}

TEST_F(KeptResult, EachBreedOfTheMixedRowOpensItsPage) {
  // The top confidence of 0.4 makes this a mix, whose row is row 0. The unknown breed stands in
  // the middle on purpose: it stays in the text, but the buttons close up, so Pug moves from third
  // place in the text to button 1 and button 2 is left over and hidden.
  show(resultOf({{"beagle", 0.4}, {"no_such_breed", 0.3}, {"pug", 0.2}}));
  auto mixed = std::dynamic_pointer_cast<MixedRaceTableViewCell>(row(0));
  ASSERT_TRUE(mixed);
  EXPECT_EQ(mixed->topBreedsLabel->text(), "Beagle (40.0%), no_such_breed (30.0%), Pug (20.0%)")
      << "the row's text is as it was";
  EXPECT_EQ(mixed->breedButtons[0]->title(), "Beagle");
  EXPECT_EQ(mixed->breedButtons[1]->title(), "Pug") << "a breed the table lacks has no page";
  EXPECT_TRUE(mixed->breedButtons[2]->isHidden());
  mixed->breedButtons[1]->sendActions();
  main->advance(1.0);
  auto page = std::dynamic_pointer_cast<BreedPageViewController>(navigation->topViewController());
  ASSERT_TRUE(page);
  EXPECT_EQ(page->identifier(), "pug");
}

// Opens a breed's page without a scan. `screen` stays null here, so the inherited `row` and
// `rowKinds`, which read its table, must not be used; `page` and `pageRows` take their place.
class BreedPage : public ResultFixture {
 protected:
  // A second call replaces the navigation controller, the window and the page, so the new page
  // sees the model as it is at that moment.
  std::shared_ptr<BreedPageViewController> openPage(const std::string& identifier) {
    navigation = std::make_shared<NavigationController>(std::make_shared<ViewController>("RootViewController"));
    window = std::make_shared<Window>(std::make_shared<WindowScene>());
    window->setRootViewController(navigation);
    window->makeKeyAndVisible();
    main->runUntilIdle();
    page = std::make_shared<BreedPageViewController>(identifier);
    navigation->pushViewController(page, false);
    main->runUntilIdle();
    return page;
  }
  std::vector<std::string> pageRows() const {
    std::vector<std::string> kinds;
    for (const auto& cell : page->tableView->visibleCells()) kinds.push_back(cell->className());
    return kinds;
  }
  std::shared_ptr<BreedPageViewController> page;
};

TEST_F(BreedPage, ShowsTheDetailCardAndOffersTheProfileOnlyWithAModel) {
  openPage("bernese_mountain_dog");
  EXPECT_EQ(page->title(), "Bernese Mountain Dog");
  EXPECT_EQ(page->summaryLabel->text(), "Switzerland · Large");
  EXPECT_EQ(pageRows(), std::vector<std::string>{"BreedDetailCell"});
  auto card = std::dynamic_pointer_cast<BreedDetailCell>(page->tableView->cellForRow({0, 0}));
  ASSERT_TRUE(card);
  EXPECT_EQ(card->originLabel->text(), "Switzerland");

  // The first page was opened with no model set, hence its single row. The model has to be usable
  // before the second page is opened for the offer to be there.
  useModel();
  server.setChatContent(kBeagleFacts.encoded());
  openPage("bernese_mountain_dog");
  ASSERT_EQ(pageRows(), (std::vector<std::string>{"BreedDetailCell", "AIModelTableViewCell"}));
  std::dynamic_pointer_cast<AIModelTableViewCell>(page->tableView->cellForRow({0, 1}))->overlayView->tap();
  // The answer comes from a worker thread, so the test waits for the facts and then forces a
  // layout before it looks at the visible rows.
  ASSERT_TRUE(runMainUntil([&] { return page->generatedFacts.has_value(); }));
  page->tableView->layoutIfNeeded();
  EXPECT_EQ(pageRows(), (std::vector<std::string>{"BreedDetailCell", "AIResultTableViewCell"}));
  ASSERT_EQ(profileRequests().size(), 1u);
  // The cache key is the name shown to the user, not the identifier `bernese_mountain_dog`.
  EXPECT_TRUE(LLMManager::shared()->loadCache().count("Bernese Mountain Dog")) << "one cache with the result screen";
}

TEST_F(BreedPage, CompareWithPicksAnotherBreedAndShowsBothSideBySide) {
  openPage("bernese_mountain_dog");
  page->compareButton->sendActions();
  main->advance(1.0);
  auto browser = std::dynamic_pointer_cast<BreedBrowserViewController>(navigation->topViewController());
  ASSERT_TRUE(browser);
  EXPECT_EQ(browser->purpose(), BreedBrowserViewController::Purpose::compare);
  EXPECT_EQ(browser->shownBreeds().size(), 117u) << "the page's own breed is left out";
  browser->searchField->userSetText("saint");
  main->runUntilIdle();
  ASSERT_EQ(browser->shownBreeds().size(), 1u);
  browser->tableView->userSelectRow({1, 0});
  main->advance(1.0);

  auto compare = std::dynamic_pointer_cast<BreedCompareViewController>(navigation->topViewController());
  ASSERT_TRUE(compare);
  // Root, page and comparison make three. Had the comparison been pushed on top of the browser,
  // there would be four, and going back would lead to the browser instead of the page.
  ASSERT_EQ(navigation->viewControllers().size(), 3u) << "the comparison took the browser's place";
  EXPECT_EQ(navigation->viewControllers()[1], page);
  EXPECT_EQ(compare->leftNameLabel->text(), "Bernese Mountain Dog");
  EXPECT_EQ(compare->rightNameLabel->text(), "Saint Bernard");
  EXPECT_EQ(compare->tableView->numberOfRows(0), 7);
}

}  // namespace
