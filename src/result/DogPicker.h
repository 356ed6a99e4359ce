#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

#include "BreedClassifier.h"
#include "Controls.h"
#include "DogMarker.h"
#include "Localized.h"
#include "ScanResult.h"

// Which dog of the photo the result screen shows. A photo of several dogs
// gets a numbered box over each dog and a tab for each in a row under the
// photo ("Dog 1", "Dog 2"); a tap on either, or the screen's number keys,
// selects that dog, whose box and tab are marked. A photo of one dog holds
// that one dog and shows neither boxes nor tabs, as before there were dogs
// to choose from.
//
// Main queue. Made with the screen's result and owned by the screen, which
// connects the views as outlets and hears of each new selection through
// `selectionChanged`; the markers' actions hold the picker weakly.
class DogPicker : public std::enable_shared_from_this<DogPicker> {
 public:
  static constexpr std::size_t kMostDogs = 4;
  static_assert(kMostDogs >= BreedClassifier::kMostDogs, "a marker for every dog a photo is read for");
  static constexpr const char* kTabTitle = localizable("DogPicker", "Dog %1");
  //: What a screen reader says of a dog's tab: its number, how many dogs, its breed.
  static constexpr const char* kAccessibleName = localizable("DogPicker", "Dog %1 of %2: %3");

  static std::shared_ptr<DogPicker> create(const ScanResult& result);

  // Shown only for several dogs: the row of tabs, and the layer of boxes
  // over the photo (while it shows, the photo is shown whole, so that no box
  // is cut off).
  std::shared_ptr<View> tabsView;
  std::shared_ptr<View> boxesView;
  // One per dog in the photo's order ("dogTab0", "dogBox0" …); the rest hidden.
  std::array<std::shared_ptr<DogMarker>, kMostDogs> tabs;
  std::array<std::shared_ptr<DogMarker>, kMostDogs> boxes;
  // Told after the selection changed, never for selecting the dog shown.
  std::function<void()> selectionChanged;

  // 1 for a photo of one dog.
  std::size_t count() const { return dogs_.size(); }
  std::size_t selected() const { return selected_; }
  // Dog `index` (clamped to the last) as a result of its own: its breeds,
  // the photo, its box as the dog's region; for one dog, the screen's result.
  const ScanResult& dog(std::size_t index) const { return dogs_[std::min(index, dogs_.size() - 1)]; }
  const ScanResult& selectedDog() const { return dog(selected_); }
  // The screen's result with every dog it shows.
  const ScanResult& result() const { return result_; }

  // Shows dog `index`; an index past the last is ignored.
  void select(std::size_t index);
  // The dogs of `result` from now on (more dogs found after the screen
  // opened): the selection goes back to the first, which names the result.
  void setDogs(const ScanResult& result);

  explicit DogPicker(const ScanResult& result);  // use create()

 private:
  void showMarkers();

  ScanResult result_;
  std::vector<ScanResult> dogs_;
  std::size_t selected_ = 0;
};
