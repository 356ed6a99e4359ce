#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "BreedClassifier.h"
#include "PhotoList.h"
#include "PhotoRecord.h"
#include "ScanResult.h"

// One worker of identify: decodes a photo, draws it upright, classifies it
// with its own classifier and turns the answer into a record (names looked
// up, a small thumbnail when asked for). Each worker thread owns one; the
// classifier is not shared, so workers never wait for each other's models.
class PhotoIdentifier {
 public:
  PhotoIdentifier(std::shared_ptr<BreedClassifier> classifier, bool thumbnails);

  // `standardInput` holds the bytes of "-" when a photo comes that way.
  PhotoRecord identify(const PhotoEntry& entry, const std::vector<std::uint8_t>* standardInput);

  // The record of a classification: none is "no dog".
  static PhotoRecord recordOf(const std::string& file, const std::optional<ScanResult>& result);

  // Why the classifier cannot work (a model failed to load), or none.
  static std::optional<std::string> modelProblem(const BreedClassifier& classifier);

 private:
  std::shared_ptr<BreedClassifier> classifier_;
  bool thumbnails_;
};

// A JPEG data: URI of `picture` scaled to fit `side` pixels, or empty.
std::string thumbnailURI(const PixelBuffer& picture, int side);
