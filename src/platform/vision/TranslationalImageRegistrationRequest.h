#pragma once

#include <memory>
#include <vector>

#include "ImageTranslationAlignmentObservation.h"
#include "PixelBuffer.h"

// Asks a SequenceRequestHandler how far `targetedPixelBuffer` moved relative
// to the frame the request is performed on (the reference). The target is
// held by reference, never copied. Results are filled by a successful
// perform; one request serves one registration.
class TranslationalImageRegistrationRequest {
 public:
  explicit TranslationalImageRegistrationRequest(std::shared_ptr<const PixelBuffer> targetedPixelBuffer)
      : target_(std::move(targetedPixelBuffer)) {}

  const std::shared_ptr<const PixelBuffer>& targetedPixelBuffer() const { return target_; }
  // Empty until performed; at most one observation.
  const std::vector<ImageTranslationAlignmentObservation>& results() const { return results_; }
  void setResults(std::vector<ImageTranslationAlignmentObservation> results) { results_ = std::move(results); }

 private:
  std::shared_ptr<const PixelBuffer> target_;
  std::vector<ImageTranslationAlignmentObservation> results_;
};
