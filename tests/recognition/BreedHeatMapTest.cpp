// The arithmetic of "why this breed": the class activation map of a feature
// map, its place over the photo, and the overlay drawn from it.

#include <gtest/gtest.h>

#include <opencv2/core.hpp>

#include "BreedHeatMap.h"

namespace {

// The sum of the heat inside `region` (the whole grid when empty).
double heatIn(const HeatGrid& heat, cv::Rect region = {}) {
  // A default cv::Rect has no area, so it stands for the whole grid; a region without area
  // therefore can't be used to ask for a sum of zero.
  if (region.empty()) region = cv::Rect(0, 0, heat.width, heat.height);
  double sum = 0;
  for (int y = region.y; y < region.y + region.height; ++y) {
    for (int x = region.x; x < region.x + region.width; ++x) sum += heat.at(x, y);
  }
  return sum;
}

HeatGrid gridOf(int width, int height, float value) {
  return {width, height, std::vector<float>(std::size_t(width) * std::size_t(height), value)};
}

// The shape is batch, channels, height, width. The number of values is not compared with it here,
// which lets a test build a tensor that is too short.
MLTensor featureMap(int channels, int height, int width, std::vector<float> values) {
  return {"features", {1, channels, height, width}, std::move(values)};
}

TEST(ClassActivationMap, WeighsTheChannelsKeepsThePositivePartAndScalesToOne) {
  // Two channels over 2 x 2 positions: the first lights the left column, the
  // second the top row.
  const MLTensor features = featureMap(2, 2, 2, {2, 0, 2, 0,    // channel 0
                                                 1, 1, 0, 0});  // channel 1
  struct Case {
    const char* name;
    std::vector<float> weights;
    std::vector<float> expected;  // row-major
  };
  // Negative sums are cut to 0 before scaling by the largest: -2 -4 2 0 becomes 0 0 2 0, then 0 0
  // 1 0. With weights -1 -1 nothing positive is left, and the result must be zeros rather than a
  // division by zero.
  const std::vector<Case> cases = {
      {"both channels count", {1, 2}, {1, 0.5f, 0.5f, 0}},             // sums 4 2 2 0
      {"a channel against the class", {1, -4}, {0, 0, 1, 0}},          // sums -2 -4 2 0
      {"scale does not matter", {10, 20}, {1, 0.5f, 0.5f, 0}},
      {"no evidence anywhere", {-1, -1}, {0, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    HeatGrid map = classActivationMap(features, c.weights);
    ASSERT_EQ(map.width, 2);
    ASSERT_EQ(map.height, 2);
    // Turns a row-major index into column and row: i = 2 is (0, 1), the lower left.
    for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(map.at(i % 2, i / 2), c.expected[std::size_t(i)]) << i;
  }
  // Two channels need two weights and 2 x 2 x 2 = 8 values; a mismatch gives an empty grid, not a
  // partial sum.
  EXPECT_TRUE(classActivationMap(features, std::vector<float>{1, 2, 3}).empty()) << "weights for another map";
  EXPECT_TRUE(classActivationMap(featureMap(2, 2, 2, {1, 2, 3}), std::vector<float>{1, 2}).empty()) << "values short";
}

TEST(ClassActivationMap, LiesOverTheCentreViewOfThePhotoOnly) {
  MLImageInputDescription input;
  // The model's input size differs from the view's 100 pixels, so the result must be placed by the
  // photo's size and the crop fraction.
  input.width = input.height = 224;
  input.centerCropFraction = 0.5;
  // A wide photo: the view is the centred square of half its height.
  const HeatGrid map{2, 2, {1, 0, 0, 0}};
  HeatGrid heat = heatOverPhoto(map, 400, 200, input);
  ASSERT_EQ(heat.width, 400);
  ASSERT_EQ(heat.height, 200);
  // Side 0.5 * 200 = 100, centred on (200, 100), hence the corner at (150, 50).
  const cv::Rect view(150, 50, 100, 100);
  // Exact equality holds because both sums add the same values in the same order, and zeros
  // outside change nothing.
  EXPECT_EQ(heatIn(heat), heatIn(heat, view)) << "nothing outside the view";
  EXPECT_FLOAT_EQ(heat.at(150, 50), 1.0f) << "the hot corner at the view's corner";
  // The last pixel of the view, diagonally opposite the hot corner.
  EXPECT_LT(heat.at(249, 149), 0.01f);
  const cv::Rect hotQuarter(150, 50, 50, 50);
  // The quarter under the hot cell; the bound leaves room for heat that blends into its
  // neighbours.
  EXPECT_GT(heatIn(heat, hotQuarter), 0.6 * heatIn(heat));
}

TEST(HeatMapOverlay, LeavesThePhotoWhereThereIsNoEvidenceAndTintsItRedWhereItIsAndAddsALegendBand) {
  auto photo = PixelBuffer::create(200, 100, PixelFormat::ARGB32);
  for (int y = 0; y < 100; ++y) {
    for (int x = 0; x < 200; ++x) {
      std::uint8_t* p = photo->row(y) + x * 4;
      p[0] = 255, p[1] = p[2] = p[3] = 128;  // grey, alpha first
    }
  }
  HeatGrid heat = gridOf(200, 100, 0.0f);
  // Fills columns 100 to 199 of each row with full heat; column 60 then gets a faint 0.3, and the
  // rest stays at zero.
  for (int y = 0; y < 100; ++y) std::fill_n(heat.values.begin() + y * 200 + 100, 100, 1.0f);
  for (int y = 0; y < 100; ++y) heat.values[std::size_t(y * 200 + 60)] = 0.3f;

  auto plain = heatMapOverlay(*photo, heat, false);
  ASSERT_TRUE(plain);
  EXPECT_EQ(plain->format(), PixelFormat::BGRA32);
  EXPECT_EQ(plain->height(), 100);
  // Samples column 20 without heat, 60 with 0.3 and 180 with 1. The overlay is BGRA, so index 0 is
  // blue and 2 is red, unlike the photo's alpha-first bytes.
  const std::uint8_t* cold = plain->row(50) + 20 * 4;
  const std::uint8_t* warm = plain->row(50) + 60 * 4;
  const std::uint8_t* hot = plain->row(50) + 180 * 4;
  EXPECT_EQ(std::vector<std::uint8_t>(cold, cold + 4), (std::vector<std::uint8_t>{128, 128, 128, 255}))
      << "the photo as it is where there is no evidence";
  EXPECT_GT(hot[2], 128 + 40) << "the strongest evidence shows clearly in red";
  EXPECT_LT(hot[0], 128 - 40);
  EXPECT_GT(warm[2], 128) << "some evidence shows a little";
  EXPECT_LT(warm[2], hot[2]);
  EXPECT_GT(warm[1], hot[1]) << "more yellow than the hottest place";

  auto withLegend = heatMapOverlay(*photo, heat, true);
  ASSERT_TRUE(withLegend);
  EXPECT_GT(withLegend->height(), 100);
  // 800 bytes are 200 pixels of 4: the legend adds height and leaves this photo row as it was.
  EXPECT_EQ(std::vector<std::uint8_t>(withLegend->row(50), withLegend->row(50) + 800),
            std::vector<std::uint8_t>(plain->row(50), plain->row(50) + 800));

  EXPECT_FALSE(heatMapOverlay(*photo, gridOf(200, 50, 0.0f), false)) << "a heat map of another size";
}

}  // namespace
