// The breed browser headless on the manual main queue: searching as the
// user types, the filters, and what each purpose offers.
#include <gtest/gtest.h>

#include <algorithm>

#include "BreedBrowserViewController.h"
#include "BreedCardCell.h"
#include "BreedCompareViewController.h"
#include "BreedComparisonCell.h"
#include "ChoiceListViewController.h"
#include "LocalizedBreedName.h"
#include "ManualQueue.h"
#include "NavigationController.h"
#include "TemporaryHome.h"

namespace {

// Keeps the choices in the order they arrive, so a test can check what was chosen, how often and
// in which order.
class RecordingBrowserDelegate : public BreedBrowserDelegate {
 public:
  void breedBrowserDidChoose(BreedBrowserViewController&, const BreedChoice& choice) override {
    choices.push_back(choice);
  }
  std::vector<BreedChoice> choices;
};

// The browser sits in a navigation controller so that a screen it opens, such as the list of
// origins, can be found with topViewController(). Work put on the main queue waits until a test
// runs it with runUntilIdle() or advance().
class BreedBrowser : public ::testing::Test {
 protected:
  std::shared_ptr<BreedBrowserViewController> open(BreedBrowserViewController::Purpose purpose,
                                                   std::string excluded = "") {
    browser = std::make_shared<BreedBrowserViewController>(purpose, std::move(excluded));
    browser->delegate = delegate;
    navigation = std::make_shared<NavigationController>(browser);
    // No window shows the controller here, so its appearance is driven by hand: appearing, not
    // animated. The queue then runs, so that what the screen put off while appearing is done
    // before the test looks.
    navigation->beginAppearanceTransition(true, false);
    navigation->endAppearanceTransition();
    main->runUntilIdle();
    return browser;
  }
  // "pug" arrives as "p", "pu", "pug", and the queue runs only after the last, so checks see the
  // list for the full text. An empty text sends nothing and so does not clear the field. substr
  // counts bytes: keep to ASCII, or a letter would be cut in two.
  void type(const std::string& text) {
    // Letter by letter, as the keyboard sends them.
    for (std::size_t length = 1; length <= text.size(); ++length) browser->searchField->userSetText(text.substr(0, length));
    main->runUntilIdle();
  }
  std::vector<std::string> shownNames() const {
    std::vector<std::string> names;
    for (int row = 0; row < browser->tableView->numberOfRows(1); ++row) {
      // The breeds are in section 1; section 0 has the extra choices. The cast is used unchecked,
      // so each row needs a BreedCardCell at hand; the tests call this on lists of two rows at
      // most.
      names.push_back(std::dynamic_pointer_cast<BreedCardCell>(browser->tableView->cellForRow({1, row}))->nameLabel->text());
    }
    return names;
  }

  // These two come first and so are destroyed last, after the fixture has let go of the
  // controllers below.
  TemporaryHome home;
  ManualMainQueue main;
  std::shared_ptr<RecordingBrowserDelegate> delegate = std::make_shared<RecordingBrowserDelegate>();
  std::shared_ptr<BreedBrowserViewController> browser;
  std::shared_ptr<NavigationController> navigation;
};

TEST_F(BreedBrowser, ListsEveryBreedAndFindsBerneseAsTheUserTypes) {
  open(BreedBrowserViewController::Purpose::browse);
  EXPECT_EQ(browser->title(), "Breeds");
  // Plain browsing offers no extra choices, so section 0 stays empty.
  EXPECT_EQ(browser->tableView->numberOfRows(0), 0);
  EXPECT_EQ(browser->tableView->numberOfRows(1), 118);
  EXPECT_EQ(browser->countLabel->text(), "118 breeds");
  auto first = std::dynamic_pointer_cast<BreedCardCell>(browser->tableView->cellForRow({1, 0}));
  ASSERT_TRUE(first);
  EXPECT_EQ(first->nameLabel->text(), "Affenpinscher");
  EXPECT_EQ(first->originLabel->text(), "Germany");
  EXPECT_EQ(first->sizeLabel->text(), "Toy");

  browser->searchField->userSetText("bern");
  main->runUntilIdle();
  // The text is found at the start of a later word too, and in any case: "bern" matches "Bernard"
  // as well as "Bernese".
  EXPECT_EQ(shownNames(), (std::vector<std::string>{"Bernese Mountain Dog", "Saint Bernard"}));
  type("Bernese");
  EXPECT_EQ(shownNames(), std::vector<std::string>{"Bernese Mountain Dog"});
  EXPECT_EQ(browser->countLabel->text(), "1 breed");
  browser->tableView->userSelectRow({1, 0});
  ASSERT_EQ(delegate->choices.size(), 1u);
  // The choice carries the identifier, not the name on the card.
  EXPECT_EQ(delegate->choices[0], BreedChoice{"bernese_mountain_dog"});
  // The browser clears the selection itself once the choice is reported.
  EXPECT_FALSE(browser->tableView->indexPathForSelectedRow());

  // One wrong letter is enough to match nothing; the message then quotes the text as typed.
  type("Bernesx");
  EXPECT_TRUE(shownNames().empty());
  EXPECT_FALSE(browser->emptyLabel->isHidden());
  EXPECT_EQ(browser->emptyLabel->text(), "No breed called \u201cBernesx\u201d");
}

TEST_F(BreedBrowser, SizeChipsAndTheOriginListNarrowTheList) {
  open(BreedBrowserViewController::Purpose::browse);
  // The chips go by position: 0 is all sizes, 5 is Giant. Choosing one has to deselect the other.
  browser->sizeChips[5]->sendActions();  // Giant
  main->runUntilIdle();
  EXPECT_TRUE(browser->sizeChips[5]->isSelected());
  EXPECT_FALSE(browser->sizeChips[0]->isSelected());
  std::size_t giants = browser->shownBreeds().size();
  EXPECT_GT(giants, 3u);

  browser->originButton->sendActions();
  main->advance(1.0);
  auto origins = std::dynamic_pointer_cast<ChoiceListViewController>(navigation->topViewController());
  ASSERT_TRUE(origins);
  EXPECT_EQ(origins->choices().front(), "Any origin");
  // The sort check starts at the second entry because "Any origin" stands first whatever its
  // letters.
  EXPECT_TRUE(std::is_sorted(origins->choices().begin() + 1, origins->choices().end(),
                             [](const std::string& a, const std::string& b) { return shownTextBefore(a, b); }))
      << "the countries in the order they are shown";
  auto switzerland = std::find(origins->choices().begin(), origins->choices().end(), "Switzerland");
  ASSERT_NE(switzerland, origins->choices().end());
  origins->tableView->layoutIfNeeded();
  // The distance from begin() is the row as it stands: "Any origin" has row 0 in the table too, so
  // no shift is needed.
  origins->tableView->userSelectRow({0, static_cast<int>(switzerland - origins->choices().begin())});
  main->advance(1.0);
  EXPECT_EQ(navigation->topViewController(), browser);
  EXPECT_EQ(browser->originButton->title(), "Switzerland");
  // The Giant chip is still on, so both filters apply and two breeds are left; without the size
  // filter there are five Swiss ones, as checked below.
  EXPECT_EQ(shownNames(), (std::vector<std::string>{"Greater Swiss Mountain Dog", "Saint Bernard"}));

  browser->sizeChips[0]->sendActions();  // All sizes again, still Swiss
  main->runUntilIdle();
  EXPECT_EQ(browser->shownBreeds().size(), 5u);
  // nullopt lifts the country filter. The queue is not run before the checks, so shownBreeds() and
  // the button title have to change within the call.
  browser->setOriginFilter(std::nullopt);
  EXPECT_EQ(browser->shownBreeds().size(), 118u);
  EXPECT_EQ(browser->originButton->title(), "Any origin");
}

TEST_F(BreedBrowser, AnsweringNotRightOffersMixedAndATypedNameWhenNoBreedMatches) {
  open(BreedBrowserViewController::Purpose::correct);
  EXPECT_EQ(browser->title(), "Which breed is it?");
  ASSERT_EQ(browser->tableView->numberOfRows(0), 1);
  auto mixed = std::dynamic_pointer_cast<BreedCardCell>(browser->tableView->cellForRow({0, 0}));
  EXPECT_EQ(mixed->nameLabel->text(), "Mixed / don't know");

  type("harrier");
  // No breed matches "harrier", so a second row joins "Mixed / don't know": row 0 is mixed, row 1
  // the typed name.
  ASSERT_EQ(browser->tableView->numberOfRows(0), 2);
  EXPECT_TRUE(browser->emptyLabel->isHidden()) << "there is still something to choose";
  browser->tableView->userSelectRow({0, 1});
  browser->tableView->userSelectRow({0, 0});
  // A typed name travels in the same field as a breed identifier, and "Mixed / don't know" is a
  // choice without a value. The order is that of the taps: row 1, then row 0.
  EXPECT_EQ(delegate->choices, (std::vector<BreedChoice>{{"harrier"}, {std::nullopt}}));
}

TEST_F(BreedBrowser, ComparingLeavesTheBreedItselfOut) {
  open(BreedBrowserViewController::Purpose::compare, "pug");
  EXPECT_EQ(browser->title(), "Compare with…");
  // One less than the 118 of the full list.
  EXPECT_EQ(browser->shownBreeds().size(), 117u);
  type("pug");
  // The left-out breed must not come back through the search, even when its exact name is typed.
  EXPECT_TRUE(browser->shownBreeds().empty());
  EXPECT_EQ(browser->tableView->numberOfRows(0), 0) << "no typed names when comparing";
}

TEST_F(BreedBrowser, TheComparisonMarksEachLine) {
  // The first breed is the left side, the second the right, so "rightMore" below speaks for the
  // Saint Bernard.
  auto compare = std::make_shared<BreedCompareViewController>("bernese_mountain_dog", "saint_bernard");
  navigation = std::make_shared<NavigationController>(compare);
  navigation->beginAppearanceTransition(true, false);
  navigation->endAppearanceTransition();
  main->runUntilIdle();
  EXPECT_EQ(compare->title(), "Compare");
  ASSERT_EQ(compare->tableView->numberOfRows(0), 7);
  std::vector<std::string> marks;
  for (int row = 0; row < 7; ++row) {
    marks.push_back(std::dynamic_pointer_cast<BreedComparisonCell>(compare->tableView->cellForRow({0, row}))->difference());
  }
  // From the top: size, height, weight, life span, litter size, origin and temperament. Origin is
  // shared, hence "same"; temperament is not compared, hence "none".
  EXPECT_EQ(marks, (std::vector<std::string>{"rightMore", "rightMore", "rightMore", "rightMore", "rightMore", "same",
                                             "none"}));
  auto origin = std::dynamic_pointer_cast<BreedComparisonCell>(compare->tableView->cellForRow({0, 5}));
  EXPECT_EQ(origin->leftLabel->text(), "Switzerland");
  EXPECT_EQ(origin->noteLabel->text(), "Both from Switzerland");
}

}  // namespace
