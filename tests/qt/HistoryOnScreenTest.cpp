// The scan history and the breed browser drawn offscreen in a launched app,
// used with the mouse and the keyboard's text as a person would.
#include <gtest/gtest.h>

#include <QQuickWindow>

#include "AppOnScreen.h"
#include "Application.h"
#include "BreedBrowserViewController.h"
#include "BreedCompareViewController.h"
#include "BreedPageViewController.h"
#include "FrontEnd.h"
#include "HistoryViewController.h"
#include "LLMManager.h"
#include "NavigationController.h"
#include "ScanHistory.h"
#include "ScanResultViewController.h"
#include "ScanViewController.h"
#include "SharedPhotos.h"
#include "SystemLanguageModel.h"
#include "TemporaryHome.h"
#include "UserSettings.h"
#include "WoofsyClasses.h"

namespace {


class HistoryOnScreen : public AppOnScreen {
 protected:
  void clickText(const QString& text) {
    // A missing text fails here with everything that is on screen, and the click is not tried.
    auto* item = findText(frontEnd->window(), text);
    ASSERT_TRUE(item) << text.toStdString() << " is not on screen: " << texts();
    click(frontEnd->window(), item);
    runEventsFor(700);
  }
  // Types into the search box as the keyboard would: the text changes, and
  // the field hears every change.
  void typeSearch(const QString& text) {
    // The box is found by its Qt Quick type, so this needs a screen that shows a text input.
    auto* input = findItem(frontEnd->window()->contentItem(),
                           [](QQuickItem* item) { return item->inherits("QQuickTextInput"); });
    ASSERT_TRUE(input) << "no search box: " << texts();
    for (int length = 1; length <= text.size(); ++length) {
      // Each step sets the whole text, one character longer: "pug" arrives as "p", "pu", "pug". A
      // new search therefore replaces the old one without clearing it first.
      input->setProperty("text", text.left(length));
      runEventsFor(30);
    }
    runEventsFor(400);
  }
  void saveScreenshot(const QString& name) { keepScreenshot(frontEnd->grab(), name); }
  void saveTallScreenshot(const QString& name, int height) {
    // A taller window gets more of a long page into one picture. The usual height returns
    // afterwards so that later clicks meet the normal layout.
    frontEnd->window()->resize(390, height);
    runEventsFor(500);
    saveScreenshot(name);
    frontEnd->window()->resize(390, 844);
    runEventsFor(300);
  }

};

}  // namespace

TEST_F(HistoryOnScreen, APhotoIsKeptCorrectedAndFoundAgainInTheHistory) {
  launch({"woofsy", "--photo", kNamedDogPhoto});
  auto result = top<ScanResultViewController>();
  ASSERT_TRUE(result);
  // The entry is made by the scan itself, before any correction.
  ASSERT_TRUE(result->historyEntryID);
  clickText("Not right?");
  auto browser = top<BreedBrowserViewController>();
  ASSERT_TRUE(browser);
  EXPECT_TRUE(frontEnd->visibleTexts().contains("Which breed is it?")) << texts();
  EXPECT_TRUE(frontEnd->visibleTexts().contains("Mixed / don't know")) << texts();
  {
    // "Mixed / don't know" sits in the list as each breed does: the same
    // step from it to the first breed as from one breed to the next.
    auto top = [&](const char* text) {
      auto* item = findText(frontEnd->window(), text);
      // A missing text gives -1, a value no row on screen should have, and the check for at least
      // 0 below catches it.
      return item ? item->mapToScene(QPointF(0, 0)).y() : -1.0;
    };
    const double mixed = top("Mixed / don't know"), first = top("Affenpinscher"), second = top("Afghan Hound");
    ASSERT_GE(mixed, 0);
    // With tops at 100, 144 and 188 both steps are 44 and the check passes; a gap or heading after
    // the first row would make the first step larger. One unit is allowed for rounding.
    EXPECT_NEAR(first - mixed, second - first, 1.0);
  }
  typeSearch("harrier");
  // The typed word is offered in curly quotes as a choice of its own, and clicking it makes it the
  // correction.
  EXPECT_TRUE(frontEnd->visibleTexts().contains("\u201charrier\u201d")) << texts();
  saveScreenshot("history-correct.png");
  clickText("\u201charrier\u201d");
  // Choosing leads back to the very screen that asked, not to a new result.
  ASSERT_EQ(top<ScanResultViewController>(), result);
  EXPECT_TRUE(frontEnd->visibleTexts().contains("You said: harrier")) << texts();
  saveScreenshot("history-result.png");

  navigation()->popViewController(false);
  auto scan = top<ScanViewController>();
  ASSERT_TRUE(scan);
  // The button is looked up by its accessible name, so the click does not depend on a visible
  // label.
  auto* historyButton = findItem(frontEnd->window()->contentItem(), [](QQuickItem* item) {
    return item->property("accessibleName").toString() == "History";
  });
  ASSERT_TRUE(historyButton);
  click(frontEnd->window(), historyButton);
  auto history = top<HistoryViewController>();
  ASSERT_TRUE(history);
  QStringList shown = frontEnd->visibleTexts();
  EXPECT_TRUE(shown.contains("harrier")) << texts();
  EXPECT_TRUE(shown.contains("Corrected · was Dalmatian")) << texts();
  EXPECT_TRUE(shown.contains("Photo · n02110341_dalmatian.JPEG")) << texts();
  // This home has seen a single scan, so its row is the first one of the first section.
  auto row = std::dynamic_pointer_cast<HistoryEntryCell>(history->tableView->cellForRow({0, 0}));
  ASSERT_TRUE(row && row->thumbnailView->image()) << "the row shows the thumbnail";
  saveScreenshot("history.png");

  // "pug" matches neither the corrected name nor the first guess, so the list must come up empty.
  // "harr" then brings the row back.
  typeSearch("pug");
  EXPECT_TRUE(frontEnd->visibleTexts().contains("No matches")) << texts();
  typeSearch("harr");
  clickText("harrier");
  auto reopened = top<ScanResultViewController>();
  ASSERT_TRUE(reopened);
  // `result` still holds the popped screen, so its address cannot have been reused and the
  // comparison is sound.
  EXPECT_NE(reopened, result) << "a new screen from the kept data";
  // The reopened screen shows both the scan's own guess and the correction, so both were kept.
  EXPECT_TRUE(frontEnd->visibleTexts().contains("Dalmatian")) << texts();
  EXPECT_TRUE(frontEnd->visibleTexts().contains("You said: harrier")) << texts();
}

TEST_F(HistoryOnScreen, AnEmptyHistoryShowsAFriendlyPicture) {
  launch();
  top<ScanViewController>()->historyTapped();
  ASSERT_TRUE(top<HistoryViewController>());
  EXPECT_TRUE(frontEnd->visibleTexts().contains("No scans yet")) << texts();
  // With nothing to clear, the button must not be there.
  EXPECT_FALSE(findText(frontEnd->window(), "Clear History"));
  saveScreenshot("history-empty.png");
}

TEST_F(HistoryOnScreen, TheBreedBrowserFindsBerneseAsYouTypeAndComparesItWithSaintBernard) {
  launch();
  top<ScanViewController>()->breedsTapped();
  auto browser = top<BreedBrowserViewController>();
  ASSERT_TRUE(browser);
  EXPECT_TRUE(frontEnd->visibleTexts().contains("118 breeds")) << texts();
  saveScreenshot("breeds.png");
  clickText("Giant");
  EXPECT_EQ(browser->sizeFilter(), SizeGroup::giant);
  // The size filter has to be lifted again: the Bernese is listed as Large, so the search below
  // would not find it among the giants.
  clickText("All");

  typeSearch("Bernese");
  // The count follows the search and uses the singular for one.
  EXPECT_TRUE(frontEnd->visibleTexts().contains("1 breed")) << texts();
  clickText("Bernese Mountain Dog");
  auto page = top<BreedPageViewController>();
  ASSERT_TRUE(page);
  EXPECT_TRUE(frontEnd->visibleTexts().contains("Switzerland · Large")) << texts();
  saveTallScreenshot("breed-page.png", 1300);

  // The browser opens a second time, now to pick the other breed: a click on a row leads to the
  // comparison instead of a breed page.
  clickText("Compare with…");
  ASSERT_TRUE(top<BreedBrowserViewController>());
  typeSearch("Saint");
  clickText("Saint Bernard");
  auto compare = top<BreedCompareViewController>();
  ASSERT_TRUE(compare);
  QStringList shown = frontEnd->visibleTexts();
  EXPECT_TRUE(shown.contains("Saint Bernard is taller")) << texts();
  EXPECT_TRUE(shown.contains("Both from Switzerland")) << texts();
  saveTallScreenshot("breed-compare.png", 1500);
  navigation()->popViewController(false);
  // A single pop reaches the same page object, so the browser used for picking is not left between
  // the comparison and the page.
  EXPECT_EQ(top<BreedPageViewController>(), page) << "back from the comparison leads to the page";
}
