/*
 * Reads the variant with get_if, so asking for the wrong type gives a null picture or a shared
 * empty value instead of throwing.
 */
#include "MLFeatureValue.h"

std::shared_ptr<const PixelBuffer> MLFeatureValue::imageBufferValue() const {
  if (auto* buffer = std::get_if<std::shared_ptr<const PixelBuffer>>(&value_)) return *buffer;
  return nullptr;
}

const std::vector<float>& MLFeatureValue::multiArrayValue() const {
  // Static, so the returned reference outlives the call.
  static const std::vector<float> kNone;
  if (auto* values = std::get_if<std::vector<float>>(&value_)) return *values;
  return kNone;
}

const std::string& MLFeatureValue::stringValue() const {
  static const std::string kNone;
  if (auto* text = std::get_if<std::string>(&value_)) return *text;
  return kNone;
}
