#pragma once

#include <string>

#include "VNObservation.h"

// One class of a classifier with its probability. Immutable.
class VNClassificationObservation final : public VNObservation {
 public:
  VNClassificationObservation(std::string identifier, float confidence)
      : VNObservation(confidence), identifier_(std::move(identifier)) {}

  // The classifier's label for the class, exactly as in its labels file.
  const std::string& identifier() const { return identifier_; }

 private:
  std::string identifier_;
};
