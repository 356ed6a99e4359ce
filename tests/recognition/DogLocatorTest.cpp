// Where the dog cells make regions, and which part of the photo the models
// are then handed.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <string>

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

// Dog cells (above the threshold) make patches; patches joined through
// cells that are still somewhat dog, and favouring one dog class, are one
// dog; a patch of one cell, or one with little of the largest dog's heat,
// is no dog of its own.
TEST(DogRegions, DogCellsMakeDogsMostHeatFirst) {
  DogLocator::Options::Regions rule;  // 0.5, joined above 0.1, two cells, a fifth of the largest
  struct Case {
    const char* name;
    std::function<void(HeatGrid&, std::vector<int>&)> paint;
    std::vector<DogRegion> dogs;  // cells of 4 x 5 pixels in an 80 x 50 photo
  };
  auto dogClass = [](std::vector<int>& dogs, int x, int y, int width, int height, int value) {
    for (int row = y; row < y + height; ++row) {
      for (int column = x; column < x + width; ++column) dogs[std::size_t(row * 20 + column)] = value;
    }
  };
  const std::vector<Case> cases = {
      {"two dogs apart",
       [](HeatGrid& cells, std::vector<int>&) { fill(cells, 1, 1, 3, 3, 0.9f), fill(cells, 12, 4, 4, 3, 1.0f); },
       {{48, 20, 16, 15, 12.0 / 20.1}, {4, 5, 12, 15, 8.1 / 20.1}}},
      {"one dog cut in two by a stick that is still somewhat dog",
       [](HeatGrid& cells, std::vector<int>&) {
         fill(cells, 4, 2, 6, 2, 0.9f), fill(cells, 4, 4, 6, 1, 0.3f), fill(cells, 4, 5, 6, 2, 0.8f);
       },
       {{16, 10, 24, 25, 1.0}}},
      {"two dogs of two kinds side by side",
       [&](HeatGrid& cells, std::vector<int>& dogs) {
         fill(cells, 2, 2, 4, 4, 1.0f), fill(cells, 6, 2, 1, 4, 0.3f), fill(cells, 7, 2, 4, 4, 1.0f);
         dogClass(dogs, 7, 2, 4, 4, 5);
       },
       {{8, 10, 16, 20, 0.5}, {28, 10, 16, 20, 0.5}}},
      {"a single dog cell and a faint patch",
       [](HeatGrid& cells, std::vector<int>&) {
         fill(cells, 10, 2, 5, 5, 1.0f), fill(cells, 0, 0, 1, 1, 0.9f), fill(cells, 0, 8, 2, 1, 0.6f);
       },
       {{40, 10, 20, 25, 25.0 / 26.2}}},
      {"clipped to a smaller photo",
       [](HeatGrid& cells, std::vector<int>&) { fill(cells, 10, 4, 4, 3, 1.0f); },
       {{40, 20, 10, 10, 1.0}}},
      {"no dog cell", [](HeatGrid& cells, std::vector<int>&) { fill(cells, 0, 0, 20, 10, 0.4f); }, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    HeatGrid cells = gridOf(20, 10);
    std::vector<int> dogs(200, 0);
    c.paint(cells, dogs);
    const bool smaller = std::string(c.name).starts_with("clipped");
    expectRegions(regionsOf(cells, dogs, 4.0, 5.0, smaller ? 50 : 80, smaller ? 30 : 50, rule), c.dogs);
  }
  EXPECT_TRUE(regionsOf(HeatGrid{}, {}, 4.0, 5.0, 80, 50, rule).empty());
}

// Two dogs touching make one patch of dog cells; where its cells show two
// unlike kinds of dog, each in one piece with a good share of the heat, the
// patch is cut in two. One dog, whose cells lean to alike kinds or whose
// two kinds are strewn over it, stays one.
TEST(DogRegions, APatchOfTwoUnlikeKindsOfDogIsCutInTwo) {
  DogLocator::Options::Regions rule;
  rule.cutBelowLikeness = 0.3;
  constexpr std::size_t kKinds = 3;
  // Odds over three dog classes: the first two unlike (likeness 0.1), the
  // last two alike (0.98).
  const std::array<std::array<float, kKinds>, 4> kinds = {
      {{0.9f, 0.1f, 0.0f}, {0.0f, 0.1f, 0.9f}, {0.6f, 0.4f, 0.0f}, {0.4f, 0.6f, 0.0f}}};
  struct Case {
    const char* name;
    // The kind (an index into `kinds`) of the cell at (x, y) of one 8 x 4
    // patch of dog cells at (2, 2).
    std::function<int(int x, int y)> kindAt;
    double cutBelowLikeness;
    std::vector<DogRegion> dogs;  // cells of 4 x 5 pixels in an 80 x 50 photo
    bool cut;
  };
  const std::vector<Case> cases = {
      {"two unlike dogs side by side", [](int x, int) { return x < 6 ? 0 : 1; }, 0.3,
       {{8, 10, 16, 20, 0.5}, {24, 10, 16, 20, 0.5}}, true},
      {"the same, cutting off", [](int x, int) { return x < 6 ? 0 : 1; }, 0.0, {{8, 10, 32, 20, 1.0}}, false},
      {"one dog of two alike kinds", [](int x, int) { return x < 6 ? 2 : 3; }, 0.3, {{8, 10, 32, 20, 1.0}}, false},
      {"two kinds strewn over one dog", [](int x, int y) { return (x + y) % 2; }, 0.3, {{8, 10, 32, 20, 1.0}}, false},
      {"a second kind with little of the heat", [](int x, int y) { return x == 9 && y > 3 ? 1 : 0; }, 0.3,
       {{8, 10, 32, 20, 1.0}}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    HeatGrid cells = gridOf(20, 10);
    fill(cells, 2, 2, 8, 4, 1.0f);
    std::vector<int> likeliest(200, 0);
    std::vector<float> odds(200 * kKinds, 1.0f / kKinds);
    for (int y = 2; y < 6; ++y) {
      for (int x = 2; x < 10; ++x) {
        const auto& kind = kinds[std::size_t(c.kindAt(x, y))];
        const std::size_t cell = std::size_t(y * 20 + x);
        std::copy(kind.begin(), kind.end(), odds.begin() + std::ptrdiff_t(cell * kKinds));
        likeliest[cell] = int(std::max_element(kind.begin(), kind.end()) - kind.begin());
      }
    }
    rule.cutBelowLikeness = c.cutBelowLikeness;
    const auto dogs = dogsOfCells(cells, likeliest, odds, 4.0, 5.0, 80, 50, rule);
    std::vector<DogRegion> regions;
    for (const auto& dog : dogs) regions.push_back(dog.region);
    std::sort(regions.begin(), regions.end(), [](const DogRegion& a, const DogRegion& b) { return a.x < b.x; });
    expectRegions(regions, c.dogs);
    for (const auto& dog : dogs) EXPECT_EQ(dog.cutFrom != 0, c.cut) << "the pieces say they were cut";
    if (dogs.size() == 2) {
      EXPECT_EQ(dogs[0].cutFrom, dogs[1].cutFrom) << "from one patch";
    }
  }
}

TEST(DogRegions, AGrownRegionStaysInsideThePhoto) {
  struct Case {
    const char* name;
    DogRegion region;
    double byX, byY;
    DogRegion grown;
  };
  const std::vector<Case> cases = {
      {"in the middle", {200, 100, 100, 60, 0.9}, 16, 12, {184, 88, 132, 84, 0.9}},
      {"at the corner", {900, 700, 100, 100, 0.5}, 30, 30, {870, 670, 130, 130, 0.5}},
      {"not grown", {10, 10, 70, 35, 1}, 0, 0, {10, 10, 70, 35, 1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(grownRegion(c.region, c.byX, c.byY, 1000, 800), c.grown);
  }
  EXPECT_EQ(grownRegion({0, 0, 10, 10, 1}, 2, 2, 0, 0), DogRegion{});
}

TEST(DogRegions, TheModelsGetASquareThatTheirCentreCropTakesTheBoxIn) {
  struct Case {
    const char* name;
    DogRegion box;
    int width, height;
    DogRegion square;
  };
  const std::vector<Case> cases = {
      // 140 over 0.875: 160, centred on (250, 130).
      {"a long dog in a large photo", {180, 100, 140, 60, 0.9}, 1000, 800, {170, 50, 160, 160, 0.9}},
      {"moved inside at the corner", {900, 700, 100, 100, 0.5}, 1000, 800, {886, 686, 114, 114, 0.5}},
      {"never larger than the shorter side", {0, 0, 900, 700, 1}, 1000, 800, {50, 0, 800, 800, 1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(squareAround(c.box, c.width, c.height, 0.875), c.square);
  }
  EXPECT_EQ(squareAround({0, 0, 10, 10, 1}, 0, 0, 0.875), DogRegion{});
}

TEST(DogCells, TheDogShareOfACellIsItsSoftmaxOverTheDogClasses) {
  // Scores of four classes, the first two dogs.
  const std::vector<std::size_t> dogs = {0, 1};
  EXPECT_NEAR(dogShareOfScores(std::vector<float>{0, 0, 0, 0}, dogs), 0.5, 1e-9);
  EXPECT_NEAR(dogShareOfScores(std::vector<float>{std::log(3.0f), 0, 0, 0}, dogs), 4.0 / 6.0, 1e-6);
  EXPECT_NEAR(dogShareOfScores(std::vector<float>{1000, 990, -5, 0}, dogs), 1.0, 1e-9) << "large scores stay finite";
  EXPECT_NEAR(dogShareOfScores(std::vector<float>{-40, -40, 10, 0}, dogs), 0.0, 1e-9);
  EXPECT_EQ(dogShareOfScores({}, dogs), 0.0);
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
