/*
 * Splits a recognition result into one result per dog and keeps tabs and boxes in step with the
 * dog selected. Both select() and setDogs() update the state first, then redraw through
 * showMarkers(), and call selectionChanged last, so a listener already sees the new dog.
 */
#include "DogPicker.h"

#include <algorithm>

#include "LocalizedBreedName.h"
#include "PupkinRepository.h"

namespace {

// The dogs of `result` one by one; the result itself for a photo of one dog.
std::vector<ScanResult> dogsOf(const ScanResult& result) {
  // The list is never empty, even without dogs(): DogPicker::dog() clamps to size() - 1, which
  // would wrap around at 0.
  if (result.dogs().size() < 2) return {result};
  std::vector<ScanResult> dogs;
  for (const auto& dog : result.dogs()) {
    // There are markers for kMostDogs dogs only; later ones are left out.
    if (dogs.size() == DogPicker::kMostDogs) break;
    dogs.push_back(ScanResult(dog.breeds, result.baseImageBuffer(), result.frameCount()).withDogRegion(dog.box));
  }
  return dogs;
}

// The name the dog is shown under, in the user's language: its breed, or
// "Mixed Breed" where no breed is likely enough.
std::string shownName(const ScanResult& dog, const PupkinRepository& repository) {
  auto top = dog.topBreed();
  if (!dog.isSingleBreed() || !top) return localizedBreedName(ScanResult::kMixedBreedName);
  return localizedBreedName(repository.displayName(top->identifier));
}

}  // namespace

DogPicker::DogPicker(const ScanResult& result)
    : tabsView(std::make_shared<View>()), boxesView(std::make_shared<View>()), result_(result), dogs_(dogsOf(result)) {
  for (std::size_t i = 0; i < kMostDogs; ++i) {
    tabs[i] = std::make_shared<DogMarker>();
    boxes[i] = std::make_shared<DogMarker>();
  }
}

std::shared_ptr<DogPicker> DogPicker::create(const ScanResult& result) {
  auto made = std::make_shared<DogPicker>(result);
  // The picker owns the markers and they own these actions, so a strong pointer here would keep
  // all of them alive for good.
  std::weak_ptr<DogPicker> weak = made;
  for (std::size_t i = 0; i < kMostDogs; ++i) {
    auto choose = [weak, i] {
      if (auto self = weak.lock()) self->select(i);
    };
    made->tabs[i]->addAction(choose);
    made->boxes[i]->addAction(choose);
  }
  made->showMarkers();
  return made;
}

void DogPicker::select(std::size_t index) {
  if (index >= dogs_.size() || index == selected_) return;
  selected_ = index;
  showMarkers();
  if (selectionChanged) selectionChanged();
}

void DogPicker::setDogs(const ScanResult& result) {
  result_ = result;
  dogs_ = dogsOf(result);
  // With the first dog already selected, selectionChanged stays silent although the dogs
  // themselves may be new.
  bool moved = selected_ != 0;
  selected_ = 0;
  showMarkers();
  if (moved && selectionChanged) selectionChanged();
}

void DogPicker::showMarkers() {
  const bool several = dogs_.size() > 1;
  tabsView->setHidden(!several);
  boxesView->setHidden(!several);
  const auto& picture = result_.baseImageBuffer();
  // Without a picture both sizes are 0, which hides the boxes below and keeps the shares from
  // dividing by 0; the tabs still work.
  const double width = picture ? picture->width() : 0, height = picture ? picture->height() : 0;
  PupkinRepository repository;
  // Runs over every marker, not just the dogs present, so those left from a longer list are hidden
  // and cleared.
  for (std::size_t i = 0; i < kMostDogs; ++i) {
    const bool shown = several && i < dogs_.size();
    const std::string number = std::to_string(i + 1);
    tabs[i]->setHidden(!shown);
    boxes[i]->setHidden(!shown || width <= 0 || height <= 0);
    tabs[i]->setSelected(shown && i == selected_);
    boxes[i]->setSelected(shown && i == selected_);
    tabs[i]->setTitle(shown ? withArguments(localized("DogPicker", kTabTitle), {number}) : "");
    boxes[i]->setTitle(shown ? number : "");
    std::string name = shown ? withArguments(localized("DogPicker", kAccessibleName),
                                             {number, std::to_string(dogs_.size()), shownName(dogs_[i], repository)})
                             : "";
    tabs[i]->setAccessibleName(name);
    boxes[i]->setAccessibleName(name);
    DogMarker::Box box;
    if (shown && width > 0 && height > 0 && dogs_[i].dogRegion()) {
      const DogRegion& region = *dogs_[i].dogRegion();
      // Picture pixels become shares: in a picture 800 wide, a region at x 200 and 400 wide gives
      // left 0.25 and width 0.5.
      box = {region.x / width, region.y / height, region.width / width, region.height / height};
    }
    boxes[i]->setBox(box);
  }
}
