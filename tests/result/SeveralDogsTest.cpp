// The result screen of a photo with several dogs: a box and a tab for each,
// every part of the screen following the dog selected, a correction on the
// dog it was made on, and dogs found after the screen opened.
#include "AIModelTableViewCell.h"
#include "AIResultTableViewCell.h"
#include "BreedBrowserViewController.h"
#include "BreedDetailCell.h"
#include "MixedRaceTableViewCell.h"
#include "ResultFixture.h"
#include "ScanHistory.h"

namespace {

const std::vector<Pupkin> kBeagle{{"beagle", 0.9}, {"basset", 0.05}};
const std::vector<Pupkin> kUnsure{{"pug", 0.5}, {"boxer", 0.3}};
const std::vector<Pupkin> kBoxer{{"boxer", 0.92}, {"pug", 0.03}};

// The 64 x 48 photo with a beagle at its left and `second` at its right.
ScanResult twoDogs(const std::vector<Pupkin>& second = kUnsure) {
  // The boxes stay inside the photo and apart: the left one spans 2 to 32 across, the right one 34
  // to 62 of 64. The result's own breeds equal those of the first dog.
  return ScanResult(kBeagle, photo()).withDogs({{{2, 4, 30, 40, 0.6}, kBeagle}, {{34, 6, 28, 36, 0.4}, second}});
}

class SeveralDogs : public ResultFixture {
 protected:
  DogPicker& dogs() const { return *screen->dogPicker; }
  // The index counts from zero while the titles count from one, so choose(1) taps "Dog 2".
  // Draining the main queue lets the checks that follow see the finished switch.
  void choose(std::size_t dog) {
    dogs().tabs[dog]->sendActions();
    main->runUntilIdle();
  }
  // Gathers all that was said since the test began, in order, so expectations grow from step to
  // step rather than starting afresh.
  std::vector<std::string> spoken() const {
    std::vector<std::string> names;
    for (const auto& utterance : speech->utterances()) names.push_back(utterance.speechString);
    return names;
  }
  // Runs the screen's key `input` as the key router would.
  bool press(const std::string& input) {
    // False means that no command matched, which lets a test prove that a key is absent. The
    // search ends at the first match.
    for (const auto& command : screen->keyCommands()) {
      if (command.matches(input, kKeyModifierNone)) {
        command.action();
        main->runUntilIdle();
        return true;
      }
    }
    return false;
  }
  // Corrects whichever dog is selected at the time, so call choose first. The search text has to
  // bring the wanted breed to the row picked below. A failed ASSERT here leaves this helper but
  // not the test that called it.
  void correct(const std::string& search) {
    screen->notRightButton->sendActions();
    main->advance(1.0);
    auto browser = std::dynamic_pointer_cast<BreedBrowserViewController>(navigation->topViewController());
    ASSERT_TRUE(browser);
    browser->searchField->userSetText(search);
    main->runUntilIdle();
    browser->tableView->userSelectRow({1, 0});
    // Time must pass again for the browser to go, since callers next read the result screen or
    // select another dog on it.
    main->advance(1.0);
  }
};

TEST_F(SeveralDogs, EachDogHasItsBoxAndTabAndTheScreenFollowsTheOneSelected) {
  show(twoDogs());
  EXPECT_FALSE(dogs().tabsView->isHidden());
  EXPECT_FALSE(dogs().boxesView->isHidden());
  EXPECT_EQ(dogs().tabs[0]->title() + " · " + dogs().tabs[1]->title(), "Dog 1 · Dog 2");
  // The third tab and box exist even with two dogs, so a spare slot is checked for being hidden,
  // not for being missing.
  EXPECT_TRUE(dogs().tabs[2]->isHidden());
  EXPECT_TRUE(dogs().boxes[2]->isHidden());
  EXPECT_EQ(dogs().boxes[1]->title(), "2");
  // The pixel box {34, 6, 28, 36} becomes {0.53125, 0.125, 0.4375, 0.75}. The divisors are
  // floating point because whole-number division would give zeros.
  EXPECT_EQ(dogs().boxes[1]->box(), (DogMarker::Box{34 / 64.0, 6 / 48.0, 28 / 64.0, 36 / 48.0}))
      << "shares of the photo, so the box scales with it";
  EXPECT_EQ(dogs().tabs[0]->accessibleName(), "Dog 1 of 2: Beagle");
  EXPECT_EQ(dogs().tabs[1]->accessibleName(), "Dog 2 of 2: Mixed Breed");
  EXPECT_TRUE(dogs().tabs[0]->isSelected());
  EXPECT_TRUE(dogs().boxes[0]->isSelected());
  EXPECT_FALSE(dogs().boxes[1]->isSelected());

  EXPECT_EQ(screen->breedNameLabel->text(), "Beagle") << "the first, the largest, on arrival";
  EXPECT_FALSE(screen->confidenceBar->isHidden());
  EXPECT_EQ(rowKinds(), std::vector<std::string>{"BreedDetailCell"});
  EXPECT_EQ(spoken(), std::vector<std::string>{"Beagle"});

  choose(1);
  EXPECT_EQ(screen->breedNameLabel->text(), "Mixed Breed");
  EXPECT_TRUE(screen->confidenceBar->isHidden()) << "a mix has its bars in its row";
  EXPECT_EQ(rowKinds(), std::vector<std::string>{"MixedRaceTableViewCell"});
  auto mixed = std::dynamic_pointer_cast<MixedRaceTableViewCell>(row(0));
  ASSERT_TRUE(mixed);
  EXPECT_EQ(mixed->topBreedsLabel->text(), "Pug (50.0%), Boxer (30.0%)");
  EXPECT_TRUE(dogs().boxes[1]->isSelected());
  EXPECT_TRUE(dogs().tabs[1]->isSelected());
  EXPECT_FALSE(dogs().tabs[0]->isSelected());
  EXPECT_EQ(spoken(), (std::vector<std::string>{"Beagle", "Mixed Breed"})) << "each dog's name is said";

  // A tap on a box, and a number key, choose too.
  dogs().boxes[0]->sendActions();
  // Unlike choose, a bare sendActions does not drain the queue, so it is done here.
  main->runUntilIdle();
  EXPECT_EQ(screen->breedNameLabel->text(), "Beagle");
  ASSERT_TRUE(press("2"));
  EXPECT_EQ(screen->breedNameLabel->text(), "Mixed Breed");
  EXPECT_FALSE(press("3")) << "no third dog";
  // The four are Beagle on arrival, Mixed Breed by tab, Beagle by box and Mixed Breed by key 2.
  // Neither key 3 nor this repeated choice adds a fifth.
  choose(1);
  EXPECT_EQ(spoken().size(), 4u) << "choosing the dog shown changes nothing";
}

TEST_F(SeveralDogs, WhyThisBreedShowsTheHeatOfTheDogSelected) {
  show(twoDogs(kBoxer));
  auto& heatMap = *screen->heatMap;
  heatMap.toggle->userToggle(true);
  ASSERT_FALSE(heatMap.overlayView->isHidden());
  // Held across both switches: the boxer's buffer must differ from it, and the beagle's must equal
  // it on return.
  auto first = heatMap.overlayView->image()->pixelBuffer();
  choose(1);
  EXPECT_TRUE(heatMap.toggle->isOn()) << "it stays on for the next dog";
  auto second = heatMap.overlayView->image()->pixelBuffer();
  ASSERT_TRUE(second);
  EXPECT_NE(second, first) << "the boxer's heat in the boxer's box";
  choose(0);
  EXPECT_EQ(heatMap.overlayView->image()->pixelBuffer(), first) << "each made once, kept";
}

TEST_F(SeveralDogs, APhotoOfOneDogHasNoBoxesTabsOrKeys) {
  // One dog can arrive in two forms, as a result without a list of dogs or with a list of one.
  // Both must give the same plain screen.
  const ScanResult cases[] = {resultOf(kBeagle), ScanResult(kBeagle, photo()).withDogs({{{2, 4, 30, 40, 1}, kBeagle}})};
  for (const auto& result : cases) {
    show(result);
    EXPECT_TRUE(dogs().tabsView->isHidden());
    EXPECT_TRUE(dogs().boxesView->isHidden());
    for (std::size_t i = 0; i < DogPicker::kMostDogs; ++i) {
      EXPECT_TRUE(dogs().tabs[i]->isHidden());
      EXPECT_TRUE(dogs().boxes[i]->isHidden());
    }
    EXPECT_FALSE(press("1"));
    EXPECT_EQ(screen->keyCommands().size(), 2u) << "Ctrl+S and Ctrl+C only";
    EXPECT_EQ(screen->breedNameLabel->text(), "Beagle");
  }
}

TEST_F(SeveralDogs, EachDogKeepsItsOwnProfile) {
  useModel();
  // The answer has to be in place before the tap below asks for the profile.
  server.setChatContent(kBeagleFacts.encoded());
  show(twoDogs(kBoxer));
  std::dynamic_pointer_cast<AIModelTableViewCell>(row(1))->overlayView->tap();
  // The profile arrives some time after the tap, so the main queue runs until the facts are there.
  // The layout that follows comes before the rows are read.
  ASSERT_TRUE(runMainUntil([&] { return screen->generatedFacts().has_value(); }));
  screen->tableView->layoutIfNeeded();
  EXPECT_EQ(rowKinds(), (std::vector<std::string>{"BreedDetailCell", "AIResultTableViewCell"}));

  choose(1);
  EXPECT_EQ(screen->breedNameLabel->text(), "Boxer");
  EXPECT_FALSE(screen->generatedFacts()) << "the beagle's profile is not the boxer's";
  EXPECT_EQ(rowKinds(), (std::vector<std::string>{"BreedDetailCell", "AIModelTableViewCell"}));
  // This compares the row with the screen's details, and the next check ties those details to the
  // boxer, so the two cannot pass by agreeing on the beagle.
  EXPECT_EQ(std::dynamic_pointer_cast<BreedDetailCell>(row(0))->originLabel->text(), screen->details->origin);
  EXPECT_EQ(screen->details->name, "Boxer");

  choose(0);
  EXPECT_EQ(screen->generatedFacts(), kBeagleFacts) << "still there for the beagle";
  // Going to the boxer and back sent no second request.
  EXPECT_EQ(profileRequests().size(), 1u);
}

TEST_F(SeveralDogs, ACorrectionLandsOnTheDogItWasMadeOn) {
  showKept(twoDogs());
  const auto id = *screen->historyEntryID;
  // This is a copy of the entry, so it has to be read again after each correction.
  auto kept = **ScanHistory::store()->entry(id);
  // The entry itself holds the first dog and otherDogs the rest, so the dog at index 1 on screen
  // is otherDogs[0] here.
  ASSERT_EQ(kept.otherDogs.size(), 1u) << "the scan is kept with both dogs";
  EXPECT_TRUE(kept.otherDogs[0].mixed);

  choose(1);
  correct("basset");
  EXPECT_EQ(navigation->topViewController(), screen);
  kept = **ScanHistory::store()->entry(id);
  EXPECT_FALSE(kept.correction) << "the first dog was not corrected";
  EXPECT_EQ(kept.otherDogs[0].correction, HistoryCorrection{"basset"});
  EXPECT_EQ(screen->correctionLabel->text(), "You said: Basset Hound");

  choose(0);
  EXPECT_TRUE(screen->correctionLabel->isHidden());
  // Correcting the first dog second shows that neither correction overwrites the other, whichever
  // order they come in.
  correct("dalmatian");
  kept = **ScanHistory::store()->entry(id);
  EXPECT_EQ(kept.correction, HistoryCorrection{"dalmatian"});
  EXPECT_EQ(kept.otherDogs[0].correction, HistoryCorrection{"basset"});
  choose(1);
  EXPECT_EQ(screen->correctionLabel->text(), "You said: Basset Hound");
}

TEST_F(SeveralDogs, DogsFoundAfterTheScreenOpenedJoinItAndTheKeptScan) {
  showKept(resultOf(kBeagle));
  screen->showDogsFound({{{2, 4, 30, 40, 0.6}, kBeagle}});
  EXPECT_TRUE(dogs().tabsView->isHidden()) << "one dog is no news";

  screen->showDogsFound({{{2, 4, 30, 40, 0.6}, kBeagle}, {{34, 6, 28, 36, 0.4}, kBoxer}});
  EXPECT_FALSE(dogs().tabsView->isHidden());
  EXPECT_EQ(dogs().tabs[1]->accessibleName(), "Dog 2 of 2: Boxer");
  EXPECT_EQ(screen->breedNameLabel->text(), "Beagle") << "the dog shown stays";
  EXPECT_EQ(spoken(), std::vector<std::string>{"Beagle"}) << "and is not said again";
  auto kept = **ScanHistory::store()->entry(*screen->historyEntryID);
  ASSERT_EQ(kept.otherDogs.size(), 1u);
  EXPECT_EQ(kept.otherDogs[0].breeds.front().identifier, "boxer");

  choose(1);
  EXPECT_EQ(screen->breedNameLabel->text(), "Boxer");
  // A dog that joined late must take a correction into the kept scan just as one present from the
  // start.
  correct("pug");
  EXPECT_EQ((**ScanHistory::store()->entry(*screen->historyEntryID)).otherDogs[0].correction,
            HistoryCorrection{"pug"});
}

}  // namespace
