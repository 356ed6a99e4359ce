// The result screen's dogs and its part in the history: which dog of the
// photo is shown, "Not right?" for it, and the keys.
#include "AlertController.h"
#include "BreedNames.h"
#include "LocalizedBreedName.h"
#include "NavigationController.h"
#include "ScanHistory.h"
#include "ScanResultViewController.h"

// --- Dogs ---

void ScanResultViewController::connectDogPicker() {
  // The names count from 0, so the first dog's views are dogTab0 and dogBox0. All kMostDogs slots
  // are connected here, however many dogs the photo turns out to have.
  connectOutlet("dogTabsView", dogPicker->tabsView);
  connectOutlet("dogBoxesView", dogPicker->boxesView);
  for (std::size_t i = 0; i < DogPicker::kMostDogs; ++i) {
    connectOutlet("dogTab" + std::to_string(i), dogPicker->tabs[i]);
    connectOutlet("dogBox" + std::to_string(i), dogPicker->boxes[i]);
  }
  // This screen owns the picker, so a strong capture would make the two keep each other alive.
  dogPicker->selectionChanged = [weak = weakSelf()] {
    if (auto self = weak.lock()) self->showSelectedDog();
  };
}

// Swaps the dog on show. correction, AIGeneratedFacts and isGeneratingFacts are the working copy
// of the shown dog, and dogStates_ holds the values of the others. Going from dog 0 to dog 2
// stores the three members in dogStates_[0], then fills them from dogStates_[2].
void ScanResultViewController::showSelectedDog() {
  const std::size_t now = dogPicker->selected();
  if (now == shownDog_ || now >= dogStates_.size()) return;
  // Has to run before shownDog_ changes, or the old dog's values would overwrite the new dog's
  // slot.
  dogStates_[shownDog_] = {correction, AIGeneratedFacts, isGeneratingFacts};
  shownDog_ = now;
  correction = dogStates_[now].correction;
  AIGeneratedFacts = dogStates_[now].facts;
  isGeneratingFacts = dogStates_[now].generating;
  // The swap above is done even without a view, so the members match shownDog_ whenever the view
  // does load.
  if (!isViewLoaded()) return;
  showDog();
  tableView->reloadData();
  speakName();
}

void ScanResultViewController::showDogsFound(std::vector<DogInPicture> dogs) {
  if (dogs.size() < 2) return;
  // Counted before the next line moves `dogs` away. States that already exist keep their values,
  // and added ones start empty.
  dogStates_.resize(std::min(dogs.size(), DogPicker::kMostDogs));
  dogPicker->setDogs(scanResult.withDogs(std::move(dogs)));
  // The first dog is still the one shown, now read in its own box.
  auto top = shownDog().topBreed();
  if (heatMap) heatMap->setSubject(top ? top->identifier : "", shownDog().dogRegion());
  // A scan the history cannot take the dogs of stays as it was kept; the
  // console says why.
  if (historyEntryID) ScanHistory::keepDogs(*historyEntryID, dogPicker->result());
}

// --- History ---

void ScanResultViewController::keepInHistory(const ScanSource& source) {
  // Without an id, showHistoryViews hides the "Not right?" button.
  historyEntryID = ScanHistory::keep(dogPicker->result(), source, !dogPicker->dog(0).isSingleBreed());
  // Only noted here: the scan screen calls this method before it pushes the result screen.
  if (ScanHistory::takeUnreportedFailure()) historyFailureToShow_ = true;
  correction.reset();
  // The stored states are cleared too, or choosing another dog would bring back a correction made
  // for an earlier entry.
  for (auto& dog : dogStates_) dog.correction.reset();
  showHistoryViews();
}

void ScanResultViewController::showHistoryEntry(std::int64_t id, std::vector<std::optional<HistoryCorrection>> kept) {
  historyEntryID = id;
  // Makes the lengths equal, so the indexing below stays in range: with three dogs and one kept
  // correction, the other two dogs get none.
  kept.resize(dogStates_.size());
  for (std::size_t i = 0; i < dogStates_.size(); ++i) dogStates_[i].correction = kept[i];
  correction = kept[shownDog_];
  showHistoryViews();
}

void ScanResultViewController::showHistoryViews() {
  // The entry can be set before the view is loaded, and then there is nothing to update yet.
  if (!notRightButton || !correctionLabel) return;
  notRightButton->setHidden(!historyEntryID);
  correctionLabel->setHidden(!correction);
  correctionLabel->setText(
      correction ? withArguments(localized("ScanResultViewController", "You said: %1"),
                                 {localizedBreedName(ScanHistory::correctionName(*correction, BreedNames()))})
                 : "");
}

void ScanResultViewController::notRightTapped() {
  auto navigation = navigationController();
  if (!historyEntryID || !navigation) return;
  // Remembered now, because the selection can change before the browser answers.
  correctedDog_ = shownDog_;
  auto browser = std::make_shared<BreedBrowserViewController>(BreedBrowserViewController::Purpose::correct);
  browser->delegate = std::static_pointer_cast<ScanResultViewController>(shared_from_this());
  navigation->pushViewController(browser, true);
}

void ScanResultViewController::breedBrowserDidChoose(BreedBrowserViewController&, const BreedChoice& choice) {
  auto navigation = navigationController();
  // If this screen is already on top, a pop would remove the result screen itself.
  if (navigation && navigation->topViewController().get() != this) navigation->popViewController(true);
  if (!historyEntryID) return;
  HistoryCorrection answer{choice.identifier};
  // The answer is the dog's it was asked for, whichever is shown by now.
  const std::size_t dog = correctedDog_;
  auto saved = ScanHistory::store()->setCorrection(*historyEntryID, answer, dog);
  // There are three outcomes: an error from the store, false when the entry is gone, and true when
  // the answer was saved. The corrections in memory change only for the last.
  if (saved && *saved) {
    // The shown dog's answer goes into the working copy; written to dogStates_ instead, it would
    // be lost at the next switch of dogs.
    if (dog == shownDog_) {
      correction = answer;
    } else if (dog < dogStates_.size()) {
      dogStates_[dog].correction = answer;
    }
    showHistoryViews();
    return;
  }
  // Said once, where the user is: the answer was not kept.
  std::string why =
      saved ? localized("ScanResultViewController", "This scan is no longer in the history.") : saved.error().message;
  auto alert = std::make_shared<AlertController>(localized("ScanResultViewController", kCorrectionErrorTitle), why,
                                                 AlertControllerStyle::alert);
  alert->addAction({localized("ScanResultViewController", "OK"), AlertActionStyle::defaultStyle, nullptr});
  present(alert, true);
}

// --- Keys ---

std::vector<KeyCommand> ScanResultViewController::keyCommands() {
  // Wraps an action so that a command that outlives the screen does nothing.
  auto run = [weak = weakSelf()](void (ScanResultViewController::*action)()) {
    return [weak, action] {
      if (auto self = weak.lock()) (self.get()->*action)();
    };
  };
  std::vector<KeyCommand> commands = {
      {"s", kKeyModifierControl, localized("ScanResultViewController", "Save the photo"),
       run(&ScanResultViewController::savePhoto)},
      {"c", kKeyModifierControl, localized("ScanResultViewController", "Copy the photo"),
       run(&ScanResultViewController::copyPhoto)}};
  // One key per dog, only where there are dogs to choose from.
  if (dogPicker->count() > 1) {
    for (std::size_t i = 0; i < dogPicker->count(); ++i) {
      // Keys count from 1 and indexes from 0: with two dogs, "1" selects index 0 and "2" index 1.
      commands.push_back({std::to_string(i + 1), kKeyModifierNone,
                          localized("ScanResultViewController", "Show the dog of that number"),
                          [picker = std::weak_ptr(dogPicker), i] {
                            if (auto shown = picker.lock()) shown->select(i);
                          }});
    }
  }
  return commands;
}
