#pragma once

#include <optional>
#include <set>
#include <string>

#include "MLFeatureValue.h"

// A set of named feature values: a model's input or output.
class MLFeatureProvider {
 public:
  virtual ~MLFeatureProvider() = default;
  virtual std::set<std::string> featureNames() const = 0;
  // No value for a name the provider does not hold (names match exactly).
  virtual std::optional<MLFeatureValue> featureValueForName(const std::string& featureName) const = 0;
};
