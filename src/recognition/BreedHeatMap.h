#pragma once

#include <filesystem>
#include <memory>
#include <opencv2/core.hpp>
#include <span>
#include <string_view>

#include "MLClassifierHead.h"
#include "MLModel.h"
#include "PixelBuffer.h"
#include "Result.h"

// "Why this breed": where in a photo the breed model finds its evidence for
// a breed, as a class activation map. The model's last feature map, read in
// the same forward pass as the scores, is weighted channel by channel with the
// breed's weights in the fully connected layer after its pooling; the sum,
// position by position, is the breed's score before averaging. Positive
// parts only, scaled so the hottest place is 1, and laid over the centre view
// of the photo the model reads.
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
  // breed of the photo's centre view) over a BGRA32 or ARGB32 photo: a
  // photo-sized CV_32F map from 0 to 1, 0 outside the centre view the model
  // reads. `invalidData` for an unusable picture or a label the model lacks.
  // Options that leave the thread count open get the idle cores, as a
  // classification of a photo does.
  Result<cv::Mat> heat(const PixelBuffer& photo, std::string_view breed = {},
                       const MLPredictionOptions& options = {}) const;

  const MLModel& model() const { return *model_; }

  BreedHeatMap(std::shared_ptr<const MLModel> model, MLClassifierHead head);  // use load()

 private:
  std::shared_ptr<const MLModel> model_;
  MLClassifierHead head_;
};

// The class activation map of one 1 x C x H x W feature map for a class's C
// weights: H x W, CV_32F, the weighted sum of channels with its negative
// parts cut off, divided by its largest value. All zero where no position has
// positive evidence. Empty when the shapes do not match.
cv::Mat classActivationMap(const MLTensor& features, std::span<const float> classWeights);

// `map` (a model view's heat, any size) stretched over the region of a
// width x height photo the model's preparation reads (inputCropOf), in a
// photo-sized CV_32F map that is 0 elsewhere.
cv::Mat heatOverPhoto(const cv::Mat& map, int width, int height, const MLImageInputDescription& input);

// The photo with `heat` (photo-sized, 0 to 1) laid over it as a translucent
// colour ramp from blue (little evidence) to red (most); with `legend`, a
// band below the photo shows the ramp between "less" and "more evidence".
// BGRA32; none for an unusable photo or a heat map of another size.
std::shared_ptr<PixelBuffer> heatMapOverlay(const PixelBuffer& photo, const cv::Mat& heat, bool legend);
