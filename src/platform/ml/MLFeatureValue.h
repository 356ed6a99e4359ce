#pragma once

#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "PixelBuffer.h"

enum class MLFeatureType { image, multiArray, string };

// One named input or output of a model: a picture, a flat array of numbers
// (a model's scores, in its own order) or a text. Immutable value.
class MLFeatureValue {
 public:
  static MLFeatureValue featureValueWithPixelBuffer(std::shared_ptr<const PixelBuffer> buffer) {
    return MLFeatureValue(std::move(buffer));
  }
  static MLFeatureValue featureValueWithMultiArray(std::vector<float> values) {
    return MLFeatureValue(std::move(values));
  }
  static MLFeatureValue featureValueWithString(std::string text) { return MLFeatureValue(std::move(text)); }

  MLFeatureType type() const { return static_cast<MLFeatureType>(value_.index()); }
  // Null, empty or empty when the value is of another type.
  std::shared_ptr<const PixelBuffer> imageBufferValue() const;
  const std::vector<float>& multiArrayValue() const;
  const std::string& stringValue() const;

 private:
  using Storage = std::variant<std::shared_ptr<const PixelBuffer>, std::vector<float>, std::string>;
  explicit MLFeatureValue(Storage value) : value_(std::move(value)) {}
  Storage value_;
};
