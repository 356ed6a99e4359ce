// A small dog in a large scene: found, cropped around and named, with either
// engine.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include "BreedClassifier.h"
#include "ManualQueue.h"

namespace fs = std::filesystem;

namespace {

const fs::path kPhotos = fs::path(WOOFSY_SHARED_DIR) / "photos";

std::shared_ptr<PixelBuffer> bufferOf(const cv::Mat& bgr) {
  auto buffer = PixelBuffer::create(bgr.cols, bgr.rows, PixelFormat::BGRA32);
  cv::Mat pixels(bgr.rows, bgr.cols, CV_8UC4, buffer->row(0), buffer->bytesPerRow());
  cv::cvtColor(bgr, pixels, cv::COLOR_BGR2BGRA);
  return buffer;
}

// The beagle photo in the bottom-right corner of a beach, its longer side
// 40 % of the beach's height: read whole, the photo is mostly sand and sea.
TEST(DogLocator, ADogInTheCornerOfASceneIsCroppedAroundAndNamed) {
  cv::Mat scene = cv::imread((kPhotos / "other" / "inet_n09428293_seashore.JPEG").string());
  cv::Mat dog = cv::imread((kPhotos / "dogs" / "beagle" / "n02088364_beagle.JPEG").string());
  ASSERT_FALSE(scene.empty());
  ASSERT_FALSE(dog.empty());
  cv::resize(scene, scene, cv::Size(900, 900 * scene.rows / scene.cols));
  const double scale = 0.4 * scene.rows / std::max(dog.cols, dog.rows);
  cv::resize(dog, dog, {}, scale, scale, cv::INTER_AREA);
  const cv::Rect onDog(scene.cols - dog.cols - 10, scene.rows - dog.rows - 10, dog.cols, dog.rows);
  dog.copyTo(scene(onDog));
  auto photo = bufferOf(scene);

  for (MLEngine engine : {MLEngine::onednn, MLEngine::opencv}) {
    SCOPED_TRACE(engine == MLEngine::onednn ? "oneDNN" : "OpenCV DNN");
    auto classifier = BreedClassifier::create(BreedClassifier::shippedComponents(engine));
    ASSERT_TRUE(classifier->locator()) << "the general network gives its feature map";
    auto recognition = classifier->recognise(photo, DogCheck::strict);
    ASSERT_TRUE(recognition);
    const auto& evidence = recognition->evidence;
    ASSERT_TRUE(evidence.region) << "the dog's region is read";
    const cv::Rect square(evidence.region->x, evidence.region->y, evidence.region->width, evidence.region->height);
    EXPECT_GT((square & onDog).area(), 0.6 * onDog.area()) << "most of the dog is in the square " << square;
    EXPECT_LT(square.area(), 0.5 * scene.cols * scene.rows) << "and not much of the beach";
    EXPECT_LT(evidence.dogMass, BreedClassifier::kStrictDogMass) << "the photo as it is shows sand and sea";
    EXPECT_GT(evidence.regionDogMass, BreedClassifier::kStrictRegionDogMass) << "its region shows a dog";
    EXPECT_TRUE(BreedClassifier::passes(evidence, DogCheck::strict));
    EXPECT_TRUE(evidence.dogInTopFive);
    ASSERT_TRUE(recognition->result);
    EXPECT_EQ(recognition->result->topBreed()->identifier, "beagle");
    EXPECT_EQ(recognition->result->dogRegion(), evidence.region);
    EXPECT_EQ(recognition->result->baseImageBuffer(), photo) << "the result shows the whole photo";
  }
}

}  // namespace


namespace {

// `dogs` pasted side by side into the beach, each its share of the beach's
// width (at most 90 % of its height), the first in its left half and the
// second in its right half, or right beside the first where `touching`.
cv::Mat beachWith(const std::vector<std::string>& dogs, const std::vector<double>& shares,
                  std::vector<cv::Rect>& placed, bool touching = false) {
  cv::Mat scene = cv::imread((kPhotos / "other" / "inet_n09428293_seashore.JPEG").string());
  cv::resize(scene, scene, cv::Size(900, 900 * scene.rows / scene.cols));
  for (std::size_t i = 0; i < dogs.size(); ++i) {
    cv::Mat dog = cv::imread((kPhotos / "dogs" / dogs[i]).string());
    const double scale = std::min(shares[i] * scene.cols / dog.cols, 0.9 * scene.rows / dog.rows);
    cv::resize(dog, dog, {}, scale, scale, cv::INTER_AREA);
    const int x = i == 0 ? 20 : touching ? placed.back().br().x : scene.cols - dog.cols - 20;
    const int y = (scene.rows - dog.rows) / 2;
    placed.emplace_back(x, y, dog.cols, dog.rows);
    dog.copyTo(scene(placed.back()));
  }
  return scene;
}

}  // namespace

// Each dog of a photo is found and named on its own, largest first; one dog
// stays one, and a photo without a dog has none.
TEST(DogLocator, EachDogOfAPhotoIsFoundAndNamedOnItsOwn) {
  auto classifier = BreedClassifier::create(BreedClassifier::shippedComponents(MLEngine::onednn));
  struct Case {
    const char* name;
    std::vector<std::string> dogs;
    std::vector<std::string> breeds;  // what each pasted dog is named, in the order they were pasted
    bool touching = false;
  };
  const std::vector<Case> cases = {
      {"two dogs apart, the photo as it is a clear dog",
       {"dalmatian/n02110341_dalmatian.JPEG", "rottweiler/n02106550_Rottweiler.JPEG"},
       {"dalmatian", "rottweiler"}},
      {"two dogs apart, looked for",
       {"bernese_mountain_dog/n02107683_Bernese_mountain_dog.JPEG", "dalmatian/n02110341_dalmatian.JPEG"},
       {"bernese_mountain_dog", "dalmatian"}},
      {"two dogs touching, one patch of dog cells",
       {"chow/n02112137_chow.JPEG", "standard_schnauzer/n02097209_standard_schnauzer.JPEG"},
       {"chow", "standard_schnauzer"},
       true},
      {"two other dogs touching",
       {"border_collie/n02106166_Border_collie.JPEG", "kelpie/n02105412_kelpie.JPEG"},
       {"border_collie", "kelpie"},
       true},
      {"one dog", {"boxer/n02108089_boxer.JPEG"}, {"boxer"}},

      {"no dog", {}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<cv::Rect> placed;
    auto photo = bufferOf(beachWith(c.dogs, std::vector<double>(c.dogs.size(), 0.38), placed, c.touching));
    auto recognition = classifier->recognise(photo, DogCheck::strict);
    ASSERT_TRUE(recognition);
    ASSERT_EQ(recognition->dogs.size(), c.breeds.size());
    if (c.breeds.empty()) {
      EXPECT_FALSE(recognition->result);
      continue;
    }
    for (const auto& dog : recognition->dogs) {
      const cv::Rect box(dog.box.x, dog.box.y, dog.box.width, dog.box.height);
      const auto on = std::find_if(placed.begin(), placed.end(),
                                   [&](const cv::Rect& r) { return r.contains((box.tl() + box.br()) / 2); });
      ASSERT_NE(on, placed.end()) << "a box on a dog: " << box;
      EXPECT_EQ(dog.result.topBreed()->identifier, c.breeds[std::size_t(on - placed.begin())]) << box;
      EXPECT_GT(dog.dogMass, BreedClassifier::Components::Fusion{}.otherDogMass);
    }
    for (std::size_t i = 1; i < recognition->dogs.size(); ++i) {
      EXPECT_GE(recognition->dogs[i - 1].box.width * recognition->dogs[i - 1].box.height,
                recognition->dogs[i].box.width * recognition->dogs[i].box.height) << "largest first";
    }
    EXPECT_EQ(recognition->result->topBreed()->identifier, recognition->dogs.front().result.topBreed()->identifier);
    // The result the app shows carries every dog where there are several.
    const auto& inPicture = recognition->result->dogs();
    ASSERT_EQ(inPicture.size(), recognition->dogs.size() > 1 ? recognition->dogs.size() : 0u);
    for (std::size_t i = 0; i < inPicture.size(); ++i) {
      EXPECT_EQ(inPicture[i].box, recognition->dogs[i].box);
      EXPECT_EQ(inPicture[i].breeds.front().identifier, recognition->dogs[i].result.breeds().front().identifier);
    }
  }
}

// A dog whose head and body, read apart, each look like another dog (a
// pug's face, a saluki's flank) is still one dog, named as the whole of it.
TEST(DogLocator, OneDogWhosePartsLookLikeOtherDogsStaysOne) {
  auto classifier = BreedClassifier::create(BreedClassifier::shippedComponents(MLEngine::onednn));
  for (const char* file : {"bull_mastiff/n02108422_bull_mastiff.JPEG", "groenendael/n02105056_groenendael.JPEG"}) {
    SCOPED_TRACE(file);
    auto photo = bufferOf(cv::imread((kPhotos / "dogs" / file).string()));
    auto recognition = classifier->recognise(photo, DogCheck::strict);
    ASSERT_TRUE(recognition && recognition->result);
    EXPECT_EQ(recognition->dogs.size(), 1u);
    EXPECT_TRUE(recognition->result->dogs().empty());
    EXPECT_EQ(recognition->result->topBreed()->identifier, std::filesystem::path(file).parent_path().string());
  }
}

// A live frame reads one dog: the larger of two, wherever it stands, so the
// scan's answer and the dog its result leads with are the larger dog's.
TEST(DogLocator, ALiveFrameOfTwoDogsFollowsTheLarger) {
  ManualMainQueue main;  // where a live frame's dog verdict goes
  auto classifier = BreedClassifier::create(BreedClassifier::shippedComponents(MLEngine::onednn));
  const std::string dalmatian = "dalmatian/n02110341_dalmatian.JPEG";
  const std::string rottweiler = "rottweiler/n02106550_Rottweiler.JPEG";
  struct Case {
    const char* name;
    std::vector<std::string> dogs;
    std::vector<double> shares;
    std::size_t larger;
    const char* breed;
  };
  const Case cases[] = {
      {"the larger at the left", {dalmatian, rottweiler}, {0.45, 0.25}, 0, "dalmatian"},
      {"the larger at the right", {dalmatian, rottweiler}, {0.25, 0.45}, 1, "rottweiler"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<cv::Rect> placed;
    auto frame = bufferOf(beachWith(c.dogs, c.shares, placed));
    std::optional<ScanResult> live;
    classifier->classify(frame, true, [&](std::optional<ScanResult> result) { live = std::move(result); });
    ASSERT_TRUE(live);
    ASSERT_TRUE(live->dogRegion()) << "the dog's region is read";
    const DogRegion& region = *live->dogRegion();
    const cv::Point middle(region.x + region.width / 2, region.y + region.height / 2);
    EXPECT_TRUE(placed[c.larger].contains(middle))
        << "the region " << cv::Rect(region.x, region.y, region.width, region.height);
    EXPECT_EQ(live->topBreed()->identifier, c.breed);
  }
}
