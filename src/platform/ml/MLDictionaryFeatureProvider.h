/*
 * Answers name lookups from a map taken over at construction and not changed afterwards; both
 * methods return copies, so a result can outlive the provider.
 */
#pragma once

#include <map>

#include "MLFeatureProvider.h"

// A feature provider over a fixed map of names to values.
class MLDictionaryFeatureProvider final : public MLFeatureProvider {
 public:
  explicit MLDictionaryFeatureProvider(std::map<std::string, MLFeatureValue> features)
      : features_(std::move(features)) {}

  std::set<std::string> featureNames() const override {
    std::set<std::string> names;
    for (const auto& [name, value] : features_) names.insert(name);
    return names;
  }
  std::optional<MLFeatureValue> featureValueForName(const std::string& featureName) const override {
    auto found = features_.find(featureName);
    if (found == features_.end()) return std::nullopt;
    // Copying duplicates an array or a text, while a picture is shared through its pointer.
    return found->second;
  }

 private:
  std::map<std::string, MLFeatureValue> features_;
};
