#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "PixelBuffer.h"
#include "Pupkin.h"

// The outcome of one successful recognition: every breed candidate and the
// picture that was classified. Immutable value; the picture is shared with
// whoever else holds it (the camera pipeline, the result screen).
class ScanResult {
 public:
  ScanResult(std::vector<Pupkin> breeds, std::shared_ptr<const PixelBuffer> baseImageBuffer)
      : breeds_(std::move(breeds)), baseImageBuffer_(std::move(baseImageBuffer)) {}

  // Every observation of the breed classifier, in its order (most confident
  // first). Never empty for a result the classifier made.
  const std::vector<Pupkin>& breeds() const { return breeds_; }
  const std::shared_ptr<const PixelBuffer>& baseImageBuffer() const { return baseImageBuffer_; }

  // The most confident candidate (the first of equals), none for no breeds.
  std::optional<Pupkin> topBreed() const;
  // The candidates by confidence, highest first, equals in breeds() order,
  // at most five.
  std::vector<Pupkin> topBreeds() const;

  static constexpr std::size_t kTopBreedCount = 5;

 private:
  std::vector<Pupkin> breeds_;
  std::shared_ptr<const PixelBuffer> baseImageBuffer_;
};
