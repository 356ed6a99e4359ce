// The shipped models on the shared photos: whole recognitions, as the app
// runs them on picked photos.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <opencv2/imgproc.hpp>
#include <unistd.h>
#include <string>
#include <vector>

#include "../PhotoFiles.h"
#include "BreedClassifier.h"
#include "ManualQueue.h"
#include "StillImage.h"

namespace fs = std::filesystem;

namespace {

// Runs whole recognitions on photos from disk and compares the answers with what the folders say.
// The fixture takes a file through decoding, drawing into a pixel buffer and classifying, then
// drains the main queue so that the callback's answer is there to return. Two tests walk labelled
// folders, count the outcomes and hold the shares against a minimum. The third writes turned
// copies of one photo and expects the same breed and size from each.
const fs::path kPhotos = fs::path(WOOFSY_SHARED_DIR) / "photos";

std::vector<fs::path> filesIn(const fs::path& folder) {
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(folder)) {
    if (entry.is_regular_file()) files.push_back(entry.path());
  }
  // Directory iteration has no fixed order; sorting keeps the printed misses within a folder in
  // the same order from run to run.
  std::sort(files.begin(), files.end());
  return files;
}

class RecognitionOnSharedPhotos : public ::testing::Test {
 protected:
  // Decodes, draws and classifies a photo; fails the test when it cannot be read.
  std::optional<ScanResult> recognise(const fs::path& file) {
    auto image = StillImage::contentsOfFile(file);
    // EXPECT rather than ASSERT, because ASSERT returns without a value and this function has one
    // to return. The check after it does the leaving.
    EXPECT_TRUE(image) << file << ": " << (image ? "" : image.error().message);
    if (!image) return std::nullopt;
    auto buffer = BreedClassifier::pixelBuffer(*image);
    EXPECT_TRUE(buffer) << file;
    if (!buffer) return std::nullopt;
    std::optional<ScanResult> outcome;
    // The callback writes to a local by reference, so the queue is drained before returning.
    // Without that the outcome would be read before a queued answer had landed.
    classifier()->classify(buffer, false, [&](std::optional<ScanResult> result) { outcome = std::move(result); });
    main_->runUntilIdle();
    return outcome;
  }

  static std::shared_ptr<BreedClassifier> classifier() {
    // Built on first use and then shared by the tests, while each test gets a fresh fixture and
    // queue.
    static std::shared_ptr<BreedClassifier> shared = BreedClassifier::create();
    return shared;
  }

  ManualMainQueue main_;
};

TEST_F(RecognitionOnSharedPhotos, FindsTheDogAndItsBreedInNearlyEveryDogPhoto) {
  int photos = 0, dogs = 0, topOne = 0, topFive = 0;
  std::vector<std::string> misses;
  for (const auto& folder : fs::directory_iterator(kPhotos / "dogs")) {
    const std::string breed = folder.path().filename().string();
    // The folder name is the expected identifier, so a folder of unknown breeds has no right
    // answer to compare with.
    if (!folder.is_directory() || breed == "unknown_breed") continue;
    for (const auto& file : filesIn(folder.path())) {
      ++photos;
      auto result = recognise(file);
      // A photo without a result counts against both shares, since the top-five share is also
      // taken over all photos.
      if (!result) {
        misses.push_back(breed + ": no dog");
        continue;
      }
      ++dogs;
      auto top = result->topBreeds();
      if (!top.empty() && top.front().identifier == breed) ++topOne;
      if (std::any_of(top.begin(), top.end(), [&](const Pupkin& p) { return p.identifier == breed; })) {
        ++topFive;
      } else {
        misses.push_back(breed + ": top five starts with " + top.front().identifier);
      }
    }
  }
  // With no photos the thresholds below would pass, as 0 >= 0.97 * 0, and the percentages would
  // divide by zero.
  ASSERT_GT(photos, 0);
  std::printf("dog photos with a known breed: %d; dog found %d (%.1f%%); right breed first %d (%.1f%%), "
              "in the top five %d (%.1f%%)\n",
              photos, dogs, 100.0 * dogs / photos, topOne, 100.0 * topOne / photos, topFive, 100.0 * topFive / photos);
  for (const auto& miss : misses) std::printf("  miss: %s\n", miss.c_str());
  RecordProperty("dogFound", dogs);
  RecordProperty("topFive", topFive);
  EXPECT_GE(dogs, 0.97 * photos);
  EXPECT_GE(topFive, 0.95 * photos);
}

TEST_F(RecognitionOnSharedPhotos, FindsNoDogInNearlyEveryOtherPhoto) {
  int photos = 0, none = 0;
  std::vector<std::string> falseDogs;
  for (const auto& file : filesIn(kPhotos / "other")) {
    ++photos;
    auto result = recognise(file);
    if (!result) ++none;
    else falseDogs.push_back(file.filename().string() + " -> " + result->topBreed()->identifier);
  }
  ASSERT_GT(photos, 0);
  std::printf("photos without a dog: %d; no result %d (%.1f%%)\n", photos, none, 100.0 * none / photos);
  for (const auto& dog : falseDogs) std::printf("  dog seen: %s\n", dog.c_str());
  RecordProperty("noResult", none);
  EXPECT_GE(none, 0.85 * photos);
}

TEST_F(RecognitionOnSharedPhotos, TurnedPhotoWithOrientationTagGivesTheSameBreedAsTheUprightOne) {
  const fs::path original = kPhotos / "dogs" / "beagle" / "n02088364_beagle.JPEG";
  cv::Mat upright = cv::imread(original.string(), cv::IMREAD_COLOR);
  ASSERT_FALSE(upright.empty());
  const fs::path folder = fs::temp_directory_path() / ("woofsy-exif-" + std::to_string(::getpid()));
  fs::create_directories(folder);

  // The upright copy goes through the same JPEG writing as the turned ones, so the tag and the
  // turn are what differ. Tag 1 means the pixels are stored as shown.
  photo_files::writeFile(folder / "upright.jpg", photo_files::jpegWithOrientation(upright, 1));
  auto uprightResult = recognise(folder / "upright.jpg");
  ASSERT_TRUE(uprightResult);
  ASSERT_EQ(uprightResult->topBreed()->identifier, "beagle");

  struct Case {
    int orientation;
    int rotation;  // how the stored pixels are turned from upright
    bool mirror;
  };
  // Stored pixels turned against each tag, so every file shows the same dog upright.
  for (auto [orientation, rotation, mirror] : {Case{3, cv::ROTATE_180, false}, Case{6, cv::ROTATE_90_COUNTERCLOCKWISE, false},
                                              Case{8, cv::ROTATE_90_CLOCKWISE, false}, Case{2, -1, true}}) {
    cv::Mat stored;
    if (mirror) cv::flip(upright, stored, 1);
    else cv::rotate(upright, stored, rotation);
    auto file = folder / ("turned-" + std::to_string(orientation) + ".jpg");
    photo_files::writeFile(file, photo_files::jpegWithOrientation(stored, orientation));
    auto turned = recognise(file);
    ASSERT_TRUE(turned) << "orientation " << orientation;
    EXPECT_EQ(turned->topBreed()->identifier, "beagle") << "orientation " << orientation;
    // A dog lying on its side might still pass as a beagle, so the size is checked too: a 500 by
    // 375 photo is stored as 375 by 500 under tags 6 and 8 and must come back as 500 by 375.
    EXPECT_EQ(turned->baseImageBuffer()->width(), upright.cols);
    EXPECT_EQ(turned->baseImageBuffer()->height(), upright.rows);
  }
  fs::remove_all(folder);
}

}  // namespace
