// A photo classified from several views: the general answers of every view
// are averaged before the dog test, the breed answers pooled as their log
// mean, each view counting as much as it sees a dog, before the breed line.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "BreedClassifier.h"
#include "ManualQueue.h"
#include "PhotoViews.h"
#include "VNClassificationObservation.h"

namespace {

using Answer = std::vector<std::pair<std::string, float>>;

// Tells the views apart by the picture's top-left pixel: white for the photo
// as it is, black for its mirror image, the grey border for the letter-boxed
// whole photo.
class ViewModel final : public VNCoreMLModel {
 public:
  ViewModel(Answer asIs, Answer mirrored, Answer whole = {})
      : asIs_(std::move(asIs)), mirrored_(std::move(mirrored)), whole_(std::move(whole)) {}
  VNModelEvaluation evaluate(const PixelBuffer& image) const override {
    ++evaluations;
    std::uint8_t blue = image.row(0)[0];
    const Answer& answer = blue > 200 ? asIs_ : blue < 50 ? mirrored_ : whole_;
    std::vector<std::shared_ptr<VNObservation>> list;
    for (const auto& [label, confidence] : answer) {
      list.push_back(std::make_shared<VNClassificationObservation>(label, confidence));
    }
    return list;
  }
  mutable int evaluations = 0;

 private:
  Answer asIs_, mirrored_, whole_;
};

// White on the left, black on the right.
std::shared_ptr<PixelBuffer> halves() {
  auto picture = PixelBuffer::create(16, 8, PixelFormat::BGRA32);
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 16; ++x) {
      std::uint8_t level = x < 8 ? 255 : 0;
      std::uint8_t* pixel = picture->row(y) + 4 * x;
      pixel[0] = pixel[1] = pixel[2] = level, pixel[3] = 255;
    }
  }
  return picture;
}

const Answer kCat = {{"tabby", 0.5f}, {"tiger cat", 0.2f}, {"lynx", 0.1f}, {"Persian cat", 0.1f}, {"rug", 0.05f},
                     {"beagle", 0.05f}};
const Answer kDog = {{"beagle", 0.6f}, {"tabby", 0.3f}};

class PhotoViews : public ::testing::Test {
 protected:
  std::optional<ScanResult> classify(std::size_t views, bool live, Answer generalAsIs, Answer generalMirrored,
                                     Answer breedAsIs, Answer breedMirrored, Answer whole = kDog) {
    general = std::make_shared<ViewModel>(std::move(generalAsIs), std::move(generalMirrored), whole);
    breed = std::make_shared<ViewModel>(std::move(breedAsIs), std::move(breedMirrored),
                                        Answer{{"beagle", 0.1f}, {"basset", 0.9f}});
    BreedClassifier::Components components{{{"n02088364", "beagle"}}, breed, general, views};
    auto classifier = BreedClassifier::create(std::move(components));
    std::optional<ScanResult> answer;
    classifier->classify(picture, live, [&](std::optional<ScanResult> result) { answer = std::move(result); });
    main->runUntilIdle();
    return answer;
  }
  double confidence(const ScanResult& result, const std::string& breedName) {
    for (const auto& candidate : result.breeds()) {
      if (candidate.identifier == breedName) return candidate.confidence;
    }
    return 0;
  }

  ManualMainQueue main;
  std::shared_ptr<PixelBuffer> picture = halves();
  std::shared_ptr<ViewModel> general, breed;
};

TEST_F(PhotoViews, TheDogTestReadsTheAverageOfTheGeneralAnswers) {
  // The beagle is sixth as the photo is and first in the mirror image:
  // second on average (0.325), so a dog.
  auto result = classify(2, false, kCat, kDog, {{"beagle", 1.0f}}, {{"beagle", 1.0f}});
  EXPECT_TRUE(result);
  // Both views see the cat, the beagle sixth in each: no dog.
  EXPECT_FALSE(classify(2, false, kCat, kCat, {{"beagle", 1.0f}}, {{"beagle", 1.0f}}));
  EXPECT_EQ(breed->evaluations, 0) << "no breed model for a photo without a dog";
  EXPECT_EQ(general->evaluations, 2);
}

TEST_F(PhotoViews, TheBreedLineIsDrawnOnTheLogMeanOfTheBreedAnswers) {
  struct Case {
    const char* name;
    Answer generalMirrored, asIs, mirrored;
    double beagle;
    bool single;
  };
  const double sureAndUnsure = std::sqrt(0.45) / (std::sqrt(0.45) + std::sqrt(0.05));   // 0.75; the mean: 0.7
  const double leaningAndUnsure = std::sqrt(0.35) / (std::sqrt(0.35) + std::sqrt(0.15));  // 0.60
  const double weighed = std::pow(0.9, 0.75) * std::pow(0.1, 0.25);
  const double basset = std::pow(0.1, 0.75) * std::pow(0.9, 0.25);
  for (const auto& c : std::vector<Case>{
           {"a sure view and an unsure one", kDog, {{"beagle", 0.9f}, {"basset", 0.1f}}, {{"beagle", 0.5f}, {"basset", 0.5f}},
            sureAndUnsure, true},
           {"a leaning view and an unsure one", kDog, {{"beagle", 0.7f}, {"basset", 0.3f}},
            {{"basset", 0.5f}, {"beagle", 0.5f}}, leaningAndUnsure, false},
           {"two views that agree", kDog, {{"beagle", 0.8f}, {"basset", 0.2f}}, {{"beagle", 0.8f}, {"basset", 0.2f}}, 0.8,
            true},
           // The mirror image sees a third as much dog (0.2 against 0.6), and counts a third as much.
           {"views weighed by how much dog they see", {{"tabby", 0.8f}, {"beagle", 0.2f}},
            {{"beagle", 0.9f}, {"basset", 0.1f}}, {{"basset", 0.9f}, {"beagle", 0.1f}}, weighed / (weighed + basset), true},
       }) {
    SCOPED_TRACE(c.name);
    auto result = classify(2, false, kDog, c.generalMirrored, c.asIs, c.mirrored);
    ASSERT_TRUE(result);
    EXPECT_NEAR(confidence(*result, "beagle"), c.beagle, 1e-6);
    EXPECT_NEAR(confidence(*result, "basset"), 1 - c.beagle, 1e-6);
    EXPECT_EQ(result->isSingleBreed(), c.single);
    EXPECT_EQ(result->baseImageBuffer(), picture) << "the result shows the photo, not a view of it";
    EXPECT_EQ(result->frameCount(), 1u);
  }
}

TEST_F(PhotoViews, LiveFramesAndOneViewReadThePictureOnceAndThreeViewsAddTheWholePhoto) {
  struct Case {
    std::size_t views;
    bool live;
    int evaluations;
    double beagle;
  };
  const double threeViews = std::cbrt(0.9 * 0.1 * 0.1) / (std::cbrt(0.9 * 0.1 * 0.1) + std::cbrt(0.1 * 0.9 * 0.9));
  for (const auto& [views, live, evaluations, beagle] : std::vector<Case>{
           {1, false, 1, 0.9}, {2, true, 1, 0.9}, {3, true, 1, 0.9}, {2, false, 2, 0.5}, {3, false, 3, threeViews},
       }) {
    SCOPED_TRACE(std::to_string(views) + (live ? " views, live" : " views, photo"));
    auto result = classify(views, live, kDog, kDog, {{"beagle", 0.9f}, {"basset", 0.1f}}, {{"beagle", 0.1f}, {"basset", 0.9f}});
    ASSERT_TRUE(result);
    EXPECT_EQ(general->evaluations, evaluations);
    EXPECT_EQ(breed->evaluations, evaluations);
    EXPECT_NEAR(confidence(*result, "beagle"), beagle, 1e-6);
  }
}

// The general model's record of the pictures it read, in order: each one's
// size and whether its top-left pixel is white (the photo's left half).
class PictureRecorder final : public VNCoreMLModel {
 public:
  struct Read {
    int width, height;
    bool whiteCorner;
  };
  VNModelEvaluation evaluate(const PixelBuffer& image) const override {
    const std::uint8_t* corner = image.row(0);
    reads.push_back({image.width(), image.height(), (image.format() == PixelFormat::BGRA32 ? corner[0] : corner[3]) > 200});
    return std::vector<std::shared_ptr<VNObservation>>{std::make_shared<VNClassificationObservation>("beagle", 0.9f)};
  }
  mutable std::vector<Read> reads;
};

// A large photo is read as it is for its own view; its mirror image and the
// letter-boxed whole are read from it halved, which costs a fraction of
// shrinking all of it for each. A smaller photo is read as it is for all.
TEST(PhotoViewsOfALargePhoto, TheOtherLooksReadThePhotoHalved) {
  ManualMainQueue main;
  struct Case {
    int width, height;
    int mirrorWidth, mirrorHeight;
  };
  for (const auto& c : std::vector<Case>{{1025, 512, 512, 256}, {1024, 511, 1024, 511}}) {
    SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
    // White on the left, black on the right.
    auto photo = PixelBuffer::create(c.width, c.height, PixelFormat::ARGB32);
    for (int y = 0; y < c.height; ++y) {
      for (int x = 0; x < c.width; ++x) {
        std::uint8_t* pixel = photo->row(y) + 4 * x;
        pixel[0] = 255, pixel[1] = pixel[2] = pixel[3] = x < c.width / 2 ? 255 : 0;
      }
    }
    auto general = std::make_shared<PictureRecorder>();
    auto breed = std::make_shared<PictureRecorder>();
    auto classifier = BreedClassifier::create({{{"n02088364", "beagle"}}, breed, general, 3});
    std::optional<ScanResult> answer;
    classifier->classify(photo, false, [&](std::optional<ScanResult> result) { answer = std::move(result); });
    main->runUntilIdle();
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->baseImageBuffer(), photo) << "the result shows the photo itself";
    ASSERT_EQ(general->reads.size(), 3u);
    EXPECT_EQ((std::array{general->reads[0].width, general->reads[0].height}), (std::array{c.width, c.height}));
    EXPECT_TRUE(general->reads[0].whiteCorner) << "the photo as it is";
    EXPECT_EQ((std::array{general->reads[1].width, general->reads[1].height}),
              (std::array{c.mirrorWidth, c.mirrorHeight}));
    EXPECT_FALSE(general->reads[1].whiteCorner) << "its mirror image";
    EXPECT_EQ(general->reads[2].width, 512) << "the letter-boxed whole";
  }
}

TEST(HalvedPicture, EachPixelIsTheRoundedMeanOfItsBlockInThePicturesOwnFormat) {
  // 5 x 4, each byte telling its column and row apart; the last column has
  // no partner and is left out.
  for (auto format : {PixelFormat::BGRA32, PixelFormat::ARGB32}) {
    auto picture = PixelBuffer::create(5, 4, format);
    for (int y = 0; y < 4; ++y) {
      for (int x = 0; x < 5; ++x) {
        for (int c = 0; c < 4; ++c) picture->row(y)[4 * x + c] = std::uint8_t(10 * x + 40 * y + c);
      }
    }
    auto half = halvedPicture(*picture, 4);
    ASSERT_TRUE(half);
    EXPECT_EQ(half->format(), format);
    ASSERT_EQ(half->width(), 2);
    ASSERT_EQ(half->height(), 2);
    for (int y = 0; y < 2; ++y) {
      for (int x = 0; x < 2; ++x) {
        for (int c = 0; c < 4; ++c) {
          // The four: 10 * (2x, 2x + 1) + 40 * (2y, 2y + 1) + c, whose mean is
          // 20x + 5 + 80y + 20 + c.
          EXPECT_EQ(half->row(y)[4 * x + c], 20 * x + 80 * y + 25 + c) << x << ", " << y << ", byte " << c;
        }
      }
    }
  }
  // A picture whose shorter side is under the one asked for is read as it is.
  EXPECT_FALSE(halvedPicture(*PixelBuffer::create(600, 511, PixelFormat::BGRA32), 512));
  EXPECT_TRUE(halvedPicture(*PixelBuffer::create(600, 512, PixelFormat::BGRA32), 512));
}

TEST(LetterboxedWhole, TheWholePictureFitsTheCentreCropOnAGreySquare) {
  // A wide ARGB picture, red, larger than the side: shrunk to 448 x 112 and
  // centred on a 512 x 512 square, whose centre 87.5 % (448) takes it in.
  auto wide = PixelBuffer::create(896, 224, PixelFormat::ARGB32);
  for (int y = 0; y < 224; ++y) {
    for (int x = 0; x < 896; ++x) {
      std::uint8_t* pixel = wide->row(y) + 4 * x;
      pixel[0] = 255, pixel[1] = 200, pixel[2] = 10, pixel[3] = 20;  // A R G B
    }
  }
  auto boxed = letterboxedWhole(*wide);
  ASSERT_TRUE(boxed);
  EXPECT_EQ(boxed->format(), PixelFormat::BGRA32);
  EXPECT_EQ(boxed->width(), 512);
  EXPECT_EQ(boxed->height(), 512);
  auto at = [&](int x, int y) {
    const std::uint8_t* p = boxed->row(y) + 4 * x;
    return std::vector<int>{p[0], p[1], p[2], p[3]};
  };
  EXPECT_EQ(at(256, 256), (std::vector<int>{20, 10, 200, 255})) << "the picture, as BGRA";
  EXPECT_EQ(at(32, 200), (std::vector<int>{20, 10, 200, 255})) << "its left end is inside the centre crop";
  EXPECT_EQ(at(31, 256), (std::vector<int>{104, 116, 124, 255})) << "the border";
  EXPECT_EQ(at(256, 199), (std::vector<int>{104, 116, 124, 255}));
  EXPECT_EQ(at(256, 200), (std::vector<int>{20, 10, 200, 255}));

  // A small picture is not enlarged; an unusable one gives none.
  auto small = letterboxedWhole(*PixelBuffer::create(70, 35, PixelFormat::BGRA32));
  ASSERT_TRUE(small);
  EXPECT_EQ(small->width(), 80);
  EXPECT_FALSE(letterboxedWhole(PixelBuffer(4, 4, 8, PixelFormat::BGRA32)));
}

}  // namespace
