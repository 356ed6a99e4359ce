// A small dog in a large scene: found, cropped around and named, with either
// engine.

#include <gtest/gtest.h>

#include <filesystem>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include "BreedClassifier.h"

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

