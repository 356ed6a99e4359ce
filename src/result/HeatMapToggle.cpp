/*
 * Shows a heat map over the photo while its switch is on, and computes it only when first needed.
 * The switch's action runs switched(), which gets the picture from overlay(); setSubject() does
 * the same when the breed or region changes with the switch on. Finished pictures are kept by
 * breed and region, so going back to an earlier dog is a lookup.
 */
#include "HeatMapToggle.h"

#include <algorithm>

#include "Console.h"
#include "Localized.h"

HeatMapToggle::HeatMapToggle(std::shared_ptr<const PixelBuffer> photo, std::string breed,
                             std::optional<DogRegion> region, Loader loader)
    : toggle(std::make_shared<Switch>()),
      titleLabel(std::make_shared<Label>()),
      overlayView(std::make_shared<ImageView>()),
      lessLabel(std::make_shared<Label>()),
      moreLabel(std::make_shared<Label>()),
      photo_(std::move(photo)),
      breed_(std::move(breed)),
      region_(std::move(region)),
      loader_(std::move(loader)) {}

std::shared_ptr<HeatMapToggle> HeatMapToggle::create(std::shared_ptr<const PixelBuffer> photo, std::string breed,
                                                     std::optional<DogRegion> region, Loader loader) {
  auto made = std::make_shared<HeatMapToggle>(std::move(photo), std::move(breed), std::move(region), std::move(loader));
  made->titleLabel->setText(localized("HeatMapToggle", kTitle));
  made->lessLabel->setText(localized("HeatMapToggle", kLess));
  made->moreLabel->setText(localized("HeatMapToggle", kMore));
  made->toggle->setOn(false, false);
  made->show(false);
  // Without a photo there is nothing to explain.
  made->toggle->setHidden(!made->photo_);
  made->titleLabel->setHidden(!made->photo_);
  // Weak, because the toggle belongs to the object this action calls.
  made->toggle->addValueChangedAction([weak = std::weak_ptr<HeatMapToggle>(made)] {
    if (auto self = weak.lock()) self->switched();
  });
  return made;
}

Result<std::shared_ptr<const BreedHeatMap>> HeatMapToggle::shippedHeatMap() {
  // Loaded on the first call and kept for the rest of the program, a failure included: later calls
  // return the same error without trying again.
  static Result<std::shared_ptr<const BreedHeatMap>> loaded = BreedHeatMap::loadShipped();
  return loaded;
}

void HeatMapToggle::setSubject(std::string breed, std::optional<DogRegion> region) {
  if (breed == breed_ && region == region_) return;
  breed_ = std::move(breed);
  region_ = std::move(region);
  // While off, only the new subject is noted; its map waits until the switch is turned on.
  if (!toggle->isOn()) return;
  if (auto picture = overlay()) {
    overlayView->setImage(Image::fromPixelBuffer(picture));
  } else {
    // This dog's map cannot be drawn: the photo shows as it is.
    toggle->setOn(false, true);
    show(false);
  }
}

std::shared_ptr<const PixelBuffer> HeatMapToggle::overlay() {
  auto known = std::find_if(made_.begin(), made_.end(),
                            [&](const Made& made) { return made.breed == breed_ && made.region == region_; });
  if (known != made_.end()) return known->overlay;
  if (!photo_) return nullptr;
  auto heatMap = loader_();
  // A loader error is passed on as the heat's error, so one check and one log line below cover
  // both steps.
  auto heat = heatMap ? (*heatMap)->heat(*photo_, breed_, {}, region_) : Result<HeatGrid>(heatMap.error());
  std::shared_ptr<const PixelBuffer> picture;
  if (heat) picture = heatMapOverlay(*photo_, *heat, false);
  if (!picture) {
    Console::print("no heat map for this photo: " + (heat ? std::string("it cannot be drawn") : heat.error().message));
    return nullptr;
  }
  // Only finished pictures are kept, so a failed one is tried afresh at the next request.
  made_.push_back({breed_, region_, picture});
  return picture;
}

void HeatMapToggle::switched() {
  if (toggle->isOn()) {
    if (auto picture = overlay()) {
      overlayView->setImage(Image::fromPixelBuffer(picture));
    } else {
      // The switch goes back: the photo shows as it is, and the log says why.
      toggle->setOn(false, true);
    }
  }
  // Reads the switch again, since a failed overlay has just turned it off.
  show(toggle->isOn());
}

void HeatMapToggle::show(bool on) {
  overlayView->setHidden(!on);
  lessLabel->setHidden(!on);
  moreLabel->setHidden(!on);
}
