#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "BreedClassifier.h"
#include "BreedHeatMap.h"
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
  // With a `heatMapFile` and a heat map set, a photo with a dog also gets the
  // top breed's heat map drawn over it, written there as a PNG, marked as
  // this photo's, where no other file is in the way.
  PhotoRecord identify(const PhotoEntry& entry, const std::string* standardInput,
                       const std::filesystem::path& heatMapFile = {});

  // The heat map drawn for --heatmap; none draws none. Set before identify().
  void setHeatMap(std::shared_ptr<const BreedHeatMap> heatMap) { heatMap_ = std::move(heatMap); }

  // Which evidence makes a dog; strict unless set. Set before identify().
  void setDogCheck(DogCheck check) { dogCheck_ = check; }

  // The record of a classification: none is "no dog".
  static PhotoRecord recordOf(const std::string& file, const std::optional<ScanResult>& result);
  // The record of a recognition: its verdict, breeds, dogs and dog evidence.
  // `reduction`: how many of the photo's pixels a side each pixel it was
  // classified from stands for (StillImage::reduction), so that boxes are
  // given in the photo's own pixels.
  static PhotoRecord recordOf(const std::string& file, const BreedClassifier::Recognition& recognition,
                              int reduction = 1);

  // Why the classifier cannot work (a model failed to load), or none.
  static std::optional<std::string> modelProblem(const BreedClassifier& classifier);

 private:
  // Writes the heat map unless `file` is something other than a heat map of
  // the photo `uri` (HeatMapFile::mayReplace); the error otherwise.
  std::optional<std::string> writeHeatMap(const PixelBuffer& picture, const std::string& breed,
                                          const std::optional<DogRegion>& region, const std::filesystem::path& file,
                                          const std::string& uri) const;

  std::shared_ptr<BreedClassifier> classifier_;
  bool thumbnails_;
  std::shared_ptr<const BreedHeatMap> heatMap_;
  DogCheck dogCheck_ = DogCheck::strict;
};

// A JPEG data: URI of `picture` scaled to fit `side` pixels, or empty; with
// `boxes` (the picture's pixels) drawn on it, numbered from 1.
std::string thumbnailURI(const PixelBuffer& picture, int side, const std::vector<DogRegion>& boxes = {});
