// "Why this breed" on a real photo: the heat lies on the dog, with either
// engine.

#include <gtest/gtest.h>

#include <filesystem>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include "BreedHeatMap.h"
#include "PupkinsModel.h"

namespace fs = std::filesystem;

namespace {

const fs::path kBeagle = fs::path(WOOFSY_SHARED_DIR) / "photos" / "dogs" / "beagle" / "n02088364_beagle.JPEG";

std::shared_ptr<PixelBuffer> bufferOf(const cv::Mat& bgr) {
  auto buffer = PixelBuffer::create(bgr.cols, bgr.rows, PixelFormat::BGRA32);
  cv::Mat pixels(bgr.rows, bgr.cols, CV_8UC4, buffer->row(0), buffer->bytesPerRow());
  cv::cvtColor(bgr, pixels, cv::COLOR_BGR2BGRA);
  return buffer;
}

// The beagle photo in the top-left corner of a grey canvas twice its size:
// a quarter of the picture is dog, and the model's centre view still takes
// in most of it.
TEST(BreedHeatMap, TheHeatOfTheBeagleLiesOnTheBeagle) {
  cv::Mat dog = cv::imread(kBeagle.string());
  ASSERT_FALSE(dog.empty());
  cv::resize(dog, dog, cv::Size(320, 320 * dog.rows / dog.cols));
  cv::Mat canvas(dog.rows * 2, dog.cols * 2, CV_8UC3, cv::Scalar(128, 128, 128));
  const cv::Rect onDog(0, 0, dog.cols, dog.rows);
  dog.copyTo(canvas(onDog));
  auto photo = bufferOf(canvas);

  for (MLEngine engine : {MLEngine::onednn, MLEngine::opencv}) {
    SCOPED_TRACE(engine == MLEngine::onednn ? "oneDNN" : "OpenCV DNN");
    MLModelConfiguration configuration;
    configuration.setComputeUnits(MLComputeUnits::cpuOnly);
    configuration.setPreferredEngine(engine);
    auto heatMap = BreedHeatMap::load(PupkinsModel::urlOfModelInThisBundle(), configuration);
    ASSERT_TRUE(heatMap) << heatMap.error().message;
    for (const char* breed : {"beagle", ""}) {
      auto heat = (*heatMap)->heat(*photo, breed);
      ASSERT_TRUE(heat) << heat.error().message;
      ASSERT_EQ(cv::Size(heat->width, heat->height), canvas.size());
      const cv::Mat map(heat->height, heat->width, CV_32F, heat->values.data());
      double all = cv::sum(map)[0], onTheDog = cv::sum(map(onDog))[0];
      EXPECT_GT(onTheDog, 0.75 * all) << "breed \"" << breed << "\"";
      cv::Point hottest;
      cv::minMaxLoc(map, nullptr, nullptr, nullptr, &hottest);
      EXPECT_TRUE(onDog.contains(hottest)) << hottest;
    }
    auto unknown = (*heatMap)->heat(*photo, "tabby_cat");
    ASSERT_FALSE(unknown);
    EXPECT_EQ(unknown.error().kind, Error::Kind::invalidData);
    EXPECT_NE(unknown.error().message.find("tabby_cat"), std::string::npos);
  }
}

}  // namespace
