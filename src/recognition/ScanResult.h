#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "DogRegion.h"
#include "PixelBuffer.h"
#include "Pupkin.h"

// One dog of several in a picture: where it is (the picture's pixels) and
// every breed candidate for it, most confident first.
struct DogInPicture {
  DogRegion box;
  std::vector<Pupkin> breeds;
};

// The outcome of one successful recognition: every breed candidate and the
// picture that was classified. Immutable value; the picture is shared with
// whoever else holds it (the camera pipeline, the result screen).
class ScanResult {
 public:
  ScanResult(std::vector<Pupkin> breeds, std::shared_ptr<const PixelBuffer> baseImageBuffer,
             std::size_t frameCount = 1)
      : breeds_(std::move(breeds)), baseImageBuffer_(std::move(baseImageBuffer)), frameCount_(frameCount ? frameCount : 1) {}

  // The breeds of several results as one: each breed's confidence is the mean
  // of its confidences over every frame behind them (0 where a result lacks
  // it), the breeds most confident
  // first (equals in the order first met), the picture the last result's, the
  // frame count the sum of theirs. None for no results.
  static std::optional<ScanResult> averaged(const std::vector<ScanResult>& results);

  // Every observation of the breed classifier, in its order (most confident
  // first). Never empty for a result the classifier made.
  const std::vector<Pupkin>& breeds() const { return breeds_; }
  const std::shared_ptr<const PixelBuffer>& baseImageBuffer() const { return baseImageBuffer_; }
  // How many classified live frames the confidences rest on: 1 for a single
  // frame or photo, more for an average over a steady scene; never 0.
  std::size_t frameCount() const { return frameCount_; }

  // Where in the picture the breeds were read (the dog's region, in the
  // picture's pixels); none when the picture was read whole.
  const std::optional<DogRegion>& dogRegion() const { return dogRegion_; }
  ScanResult withDogRegion(std::optional<DogRegion> region) const {
    ScanResult copy = *this;
    copy.dogRegion_ = std::move(region);
    return copy;
  }

  // Where the picture shows several dogs: every one, largest first, the
  // first the one breeds() names. Empty for a picture of one dog.
  const std::vector<DogInPicture>& dogs() const { return dogs_; }
  ScanResult withDogs(std::vector<DogInPicture> dogs) const {
    ScanResult copy = *this;
    copy.dogs_ = std::move(dogs);
    return copy;
  }

  // The most confident candidate (the first of equals), none for no breeds.
  std::optional<Pupkin> topBreed() const;
  // The candidates by confidence, highest first, equals in breeds() order,
  // at most five.
  std::vector<Pupkin> topBreeds() const;

  // Whether the top candidate is likely enough to name the dog one breed;
  // at or below the threshold the dog reads as a mix of topBreeds().
  bool isSingleBreed() const;

  static constexpr std::size_t kTopBreedCount = 5;
  // The one line between a named breed and a mixed breed, for every screen
  // and command that shows a result.
  static constexpr double kSingleBreedThreshold = 0.65;
  static constexpr const char* kMixedBreedName = "Mixed Breed";

 private:
  std::vector<Pupkin> breeds_;
  std::shared_ptr<const PixelBuffer> baseImageBuffer_;
  std::size_t frameCount_ = 1;
  std::optional<DogRegion> dogRegion_;
  std::vector<DogInPicture> dogs_;
};
