// Where the dog heat makes regions, and which square of the photo the models
// are then handed.

#include <gtest/gtest.h>

#include <array>

#include "DogLocator.h"

namespace {

HeatGrid gridOf(int width, int height) {
  return {width, height, std::vector<float>(std::size_t(width) * std::size_t(height), 0.0f)};
}

void fill(HeatGrid& grid, int x, int y, int width, int height, float value) {
  for (int row = y; row < y + height; ++row) {
    for (int column = x; column < x + width; ++column) grid.values[std::size_t(row * grid.width + column)] = value;
  }
}

// Boxes exactly, shares of the heat as float sums give them.
void expectRegions(const std::vector<DogRegion>& actual, const std::vector<DogRegion>& expected) {
  ASSERT_EQ(actual.size(), expected.size());
  for (std::size_t i = 0; i < actual.size(); ++i) {
    EXPECT_EQ((std::array{actual[i].x, actual[i].y, actual[i].width, actual[i].height}),
              (std::array{expected[i].x, expected[i].y, expected[i].width, expected[i].height}))
        << "region " << i;
    EXPECT_NEAR(actual[i].evidence, expected[i].evidence, 1e-6) << "region " << i;
  }
}

TEST(DogRegions, ConnectedHeatAboveTheThresholdMakesRegionsMostHeatFirst) {
  HeatGrid heat = gridOf(20, 10);
  fill(heat, 1, 5, 2, 2, 0.5f);   // a small warm place: 2 of the heat
  fill(heat, 10, 4, 4, 3, 1.0f);  // the dog: 12
  fill(heat, 0, 7, 20, 1, 0.1f);  // a faint band under both: 2
  // In photo pixels, with its share of the heat.
  expectRegions(regionsOf(heat, 4.0, 80, 40, 0.3), {{40, 16, 16, 12, 12.0 / 16.0}, {4, 20, 8, 8, 2.0 / 16.0}});

  EXPECT_EQ(regionsOf(heat, 4.0, 80, 40, 0.6).size(), 1u) << "the warm place is under 60 % of the hottest";
  expectRegions(regionsOf(heat, 4.0, 80, 40, 0.05), {{0, 16, 80, 16, 1.0}});  // the band joins everything into one
  expectRegions(regionsOf(heat, 4.0, 50, 20, 0.6), {{40, 16, 10, 4, 12.0 / 16.0}});  // clipped to the photo
  EXPECT_TRUE(regionsOf(gridOf(20, 10), 4.0, 80, 40, 0.3).empty()) << "no heat, no region";
  EXPECT_TRUE(regionsOf(HeatGrid{}, 4.0, 80, 40, 0.3).empty());
}

TEST(DogRegions, TheModelsGetASquareWithAMarginThatTheirCentreCropTakesIn) {
  struct Case {
    const char* name;
    DogRegion region;
    int width, height;
    double margin;
    DogRegion square;
  };
  const std::vector<Case> cases = {
      // 100 x 60 plus 20 on each side: 140, over 0.875: 160, centred on (250, 130).
      {"in the middle of a large photo", {200, 100, 100, 60, 0.9}, 1000, 800, 0.2, {170, 50, 160, 160, 0.9}},
      {"moved inside at the corner", {900, 700, 100, 100, 0.5}, 1000, 800, 0.2, {840, 640, 160, 160, 0.5}},
      {"never larger than the shorter side", {0, 0, 900, 700, 1}, 1000, 800, 0.2, {50, 0, 800, 800, 1}},
      {"no margin", {10, 10, 70, 35, 1}, 1000, 800, 0, {5, 0, 80, 80, 1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(regionSquare(c.region, c.width, c.height, c.margin, 0.875), c.square);
  }
  EXPECT_EQ(regionSquare({0, 0, 10, 10, 1}, 0, 0, 0.2, 0.875), DogRegion{});
}

TEST(DogRegions, ASquareNearlyTheCentreViewAddsNothing) {
  struct Case {
    DogRegion square;
    bool nearlyTheCentre;
  };
  for (const auto& [square, expected] : std::vector<Case>{
           {{100, 0, 600, 600, 1}, true},    // the centre square of an 800 x 600 photo
           {{120, 0, 580, 580, 1}, true},
           {{0, 0, 600, 600, 1}, false},     // the left end
           {{300, 200, 200, 200, 1}, false}, // a small dog in the middle
       }) {
    EXPECT_EQ(isNearlyTheCentre(square, 800, 600), expected) << square.x << "," << square.y << " " << square.width;
  }
}

}  // namespace
