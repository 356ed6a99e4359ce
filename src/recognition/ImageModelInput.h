#pragma once

#include <memory>

#include "MLFeatureProvider.h"
#include "PixelBuffer.h"

// The input of one of the shipped image classifiers: a single picture under
// the feature name "image". Shared by the models' own input classes.
class ImageModelInput : public MLFeatureProvider {
 public:
  static constexpr const char* kImageFeatureName = "image";

  explicit ImageModelInput(std::shared_ptr<const PixelBuffer> image) : image(std::move(image)) {}

  std::shared_ptr<const PixelBuffer> image;

  std::set<std::string> featureNames() const override { return {kImageFeatureName}; }
  // The picture for exactly "image"; no value for any other name.
  std::optional<MLFeatureValue> featureValueForName(const std::string& featureName) const override {
    if (featureName != kImageFeatureName) return std::nullopt;
    return MLFeatureValue::featureValueWithPixelBuffer(image);
  }
};
