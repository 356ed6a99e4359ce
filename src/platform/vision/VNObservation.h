#pragma once

// One finding of an image-analysis request. Requests report lists of
// observations; users test for the kind they expect with dynamic casts.
class VNObservation {
 public:
  explicit VNObservation(float confidence = 1.0f) : confidence_(confidence) {}
  virtual ~VNObservation() = default;

  // How sure the request is, 0 to 1, in the framework's 32-bit precision.
  float confidence() const { return confidence_; }

 private:
  float confidence_;
};
