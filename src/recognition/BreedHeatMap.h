#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "DogRegion.h"
#include "MLClassifierHead.h"
#include "MLModel.h"
#include "PixelBuffer.h"
#include "Result.h"

// Heat from 0 to 1 over a grid of places (a model's positions, a photo's
// pixels), row by row.
struct HeatGrid {
  int width = 0;
  int height = 0;
  std::vector<float> values;  // width x height, row by row

  bool empty() const { return values.empty(); }
  float at(int x, int y) const { return values[std::size_t(y) * std::size_t(width) + std::size_t(x)]; }
};

// "Why this breed": where in a photo the breed model finds its evidence for
// a breed, as a class activation map. The model's last feature map, read in
// the same forward pass as the scores, is weighted channel by channel with the
// breed's weights in the fully connected layer after its pooling; the sum,
// position by position, is the breed's score before averaging. Positive
// parts only. The model reads the whole photo (its longer side at 576
// pixels, nothing cut off), so the map covers all of it a cell every 32
// pixels of that size, and, when the dog's region is known, the region too,
// whose finer map is laid over its place; the hottest place is 1.
//
// Made once by load() (its own copy of the breed model, which returns the
// feature map with every prediction); immutable afterwards and safe to use
// from several threads, as MLModel is.
class BreedHeatMap {
 public:
  // The breed model in `modelFolder` (a compiled model folder), loaded as
  // `configuration` says plus the feature map. `unsupported` for a model
  // whose network has no class activation map (see readClassifierHead);
  // the model's own load errors otherwise.
  static Result<std::shared_ptr<const BreedHeatMap>> load(const std::filesystem::path& modelFolder,
                                                          MLModelConfiguration configuration);
  // The shipped breed model, on the CPU.
  static Result<std::shared_ptr<const BreedHeatMap>> loadShipped();

  // The heat of `breed` (one of the model's labels; empty: the likeliest
  // breed of the whole photo) over a BGRA32 or ARGB32 photo: a photo-sized
  // grid from 0 to 1, smooth, covering the whole photo. With a `region`
  // (photo pixels; see DogLocator) the model also reads that square. One
  // forward pass, two with a region. `invalidData` for an unusable picture
  // or a label the model lacks. Options that leave the thread count open get
  // the idle cores, as a classification of a photo does.
  Result<HeatGrid> heat(const PixelBuffer& photo, std::string_view breed = {},
                       const MLPredictionOptions& options = {},
                       const std::optional<DogRegion>& region = std::nullopt) const;

  const MLModel& model() const { return *model_; }

  BreedHeatMap(std::shared_ptr<const MLModel> model, MLClassifierHead head);  // use load()

 private:
  std::shared_ptr<const MLModel> model_;
  MLClassifierHead head_;
};

// The class activation map of one 1 x C x H x W feature map for a class's C
// weights: H x W, the weighted sum of channels with its negative
// parts cut off, divided by its largest value. All zero where no position has
// positive evidence. Empty when the shapes do not match.
HeatGrid classActivationMap(const MLTensor& features, std::span<const float> classWeights);

// `map` (a model view's heat, any size) stretched over the region of a
// width x height photo the model's preparation reads (inputCropOf), in a
// photo-sized grid that is 0 elsewhere.
HeatGrid heatOverPhoto(const HeatGrid& map, int width, int height, const MLImageInputDescription& input);

// `map` (a model view's heat, any size) over a grid of `gridWidth` x
// `gridHeight` cells of `cell` photo pixels each, where the view read the
// photo's rectangle (readX, readY, readWidth, readHeight) in photo pixels (it
// may reach beyond the photo, as a letter-boxed view's does). Smooth (cubic,
// clamped to 0..1); 0 outside the rectangle.
HeatGrid heatOverRegion(const HeatGrid& map, double readX, double readY, double readWidth, double readHeight,
                        int gridWidth, int gridHeight, double cell);

// The photo with `heat` (photo-sized, 0 to 1) laid over it as a colour ramp
// from yellow (some evidence) to red (most), as opaque as the evidence is
// strong: where there is none the photo shows untouched. With `legend`, a
// band below the photo shows the ramp between "less" and "more evidence".
// BGRA32; none for an unusable photo or a heat map of another size.
std::shared_ptr<PixelBuffer> heatMapOverlay(const PixelBuffer& photo, const HeatGrid& heat, bool legend);
