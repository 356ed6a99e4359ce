#pragma once

#include <memory>

#include "MLFeatureProvider.h"

// The output of one of the shipped image classifiers: whatever features the
// loaded model reports, passed straight through. Shared by the models' own
// output classes.
class ModelOutput : public MLFeatureProvider {
 public:
  explicit ModelOutput(std::shared_ptr<const MLFeatureProvider> provider) : provider(std::move(provider)) {}

  const std::shared_ptr<const MLFeatureProvider> provider;

  std::set<std::string> featureNames() const override { return provider->featureNames(); }
  std::optional<MLFeatureValue> featureValueForName(const std::string& featureName) const override {
    return provider->featureValueForName(featureName);
  }
};
