#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "BreedHeatMap.h"
#include "Controls.h"
#include "Localized.h"
#include "PixelBuffer.h"
#include "Result.h"

// "Why this breed" on the result screen: a switch under the photo that lays
// the top breed's heat map over it (blue: less evidence, red: more), with a
// legend; for a photo of several dogs, that of the dog shown. Off on
// arrival; a map is made the first time it is shown (one forward pass of the
// breed model, on the main thread) and kept.
//
// Main queue. Made and owned by the result screen, which connects its views
// as outlets; the switch's action holds the toggle weakly.
class HeatMapToggle : public std::enable_shared_from_this<HeatMapToggle> {
 public:
  static constexpr const char* kTitle = localizable("HeatMapToggle", "Why this breed");
  static constexpr const char* kLess = localizable("HeatMapToggle", "less");
  static constexpr const char* kMore = localizable("HeatMapToggle", "more evidence");

  using Loader = std::function<Result<std::shared_ptr<const BreedHeatMap>>()>;

  // The heat of `breed` over the whole `photo`, read closer in the dog's
  // `region` when there is one; `loader` gives the heat map maker (by
  // default the shipped breed model's, loaded once for the process).
  static std::shared_ptr<HeatMapToggle> create(std::shared_ptr<const PixelBuffer> photo, std::string breed,
                                               std::optional<DogRegion> region = std::nullopt,
                                               Loader loader = shippedHeatMap);

  std::shared_ptr<Switch> toggle;
  std::shared_ptr<Label> titleLabel;
  // The overlay, photo-sized, to lay over the photo as the photo is laid
  // out; hidden while the switch is off, like the legend's labels.
  std::shared_ptr<ImageView> overlayView;
  std::shared_ptr<Label> lessLabel;
  std::shared_ptr<Label> moreLabel;

  // Explains `breed` in `region` from now on (the screen shows another dog
  // of the photo): while the switch is on, that heat is laid over the photo
  // at once. Each map is made once and kept.
  void setSubject(std::string breed, std::optional<DogRegion> region);

  // The shipped model's heat map maker, loaded on first use and kept.
  static Result<std::shared_ptr<const BreedHeatMap>> shippedHeatMap();

  HeatMapToggle(std::shared_ptr<const PixelBuffer> photo, std::string breed, std::optional<DogRegion> region,
                Loader loader);  // use create()

 private:
  void switched();
  void show(bool on);
  // The overlay of the current subject, made now if it was not yet; none
  // when it cannot be made (the log says why).
  std::shared_ptr<const PixelBuffer> overlay();

  struct Made {
    std::string breed;
    std::optional<DogRegion> region;
    std::shared_ptr<const PixelBuffer> overlay;
  };

  std::shared_ptr<const PixelBuffer> photo_;
  std::string breed_;
  std::optional<DogRegion> region_;
  Loader loader_;
  std::vector<Made> made_;
};
