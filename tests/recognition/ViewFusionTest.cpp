// How the answers of several views become one: the plain mean, the mean of
// the log-probabilities, weights and temperature.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "ViewFusion.h"

namespace {

// Checks pooledAnswer on small hand-made answers whose pooled values can be worked out on paper.
// Each test passes weighted label lists in and reads the result back by label through this lookup,
// or by position where the order matters. The lookup gives -1 for an absent label, so a label that
// was dropped can't pass for one pooled to 0.
double confidenceOf(const std::vector<Pupkin>& answer, const std::string& label) {
  for (const auto& candidate : answer) {
    if (candidate.identifier == label) return candidate.confidence;
  }
  return -1;
}

const std::vector<Pupkin> kSure = {{"beagle", 0.9}, {"basset", 0.1}};
const std::vector<Pupkin> kUnsure = {{"basset", 0.5}, {"beagle", 0.5}};

TEST(ViewFusion, PoolsTheViewsAsEachRuleSays) {
  struct Case {
    const char* name;
    std::vector<WeightedAnswer> views;
    ViewPooling pooling;
    double temperature;
    double beagle;
  };
  // The square roots are 0.671 and 0.224, which sum to 0.894 and not 1, so they are divided by
  // their sum: 0.75, against 0.7 for the plain mean.
  const double geometric = std::sqrt(0.9 * 0.5) / (std::sqrt(0.9 * 0.5) + std::sqrt(0.1 * 0.5));
  // Weights are relative: 3 and 1 give (3 * 0.9 + 0.5) / 4 = 0.8. A temperature T raises each
  // probability to 1 / T before rescaling: T = 2 turns 9 : 1 into 3 : 1, and T = 0.5 into 81 : 1.
  const std::vector<Case> cases = {
      {"the mean", {{kSure, 1}, {kUnsure, 1}}, ViewPooling::mean, 1, 0.7},
      {"the log mean keeps more of the sure view", {{kSure, 1}, {kUnsure, 1}}, ViewPooling::logMean, 1, geometric},
      {"views that agree stay as sure", {{kSure, 1}, {kSure, 1}}, ViewPooling::logMean, 1, 0.9},
      {"weights count", {{kSure, 3}, {kUnsure, 1}}, ViewPooling::mean, 1, 0.8},
      {"a view of weight 0 counts for nothing", {{kSure, 1}, {kUnsure, 0}}, ViewPooling::logMean, 1, 0.9},
      {"a temperature above 1 flattens", {{kSure, 1}}, ViewPooling::logMean, 2, 0.75},
      {"a temperature below 1 sharpens", {{kSure, 1}}, ViewPooling::logMean, 0.5, 81.0 / 82.0},
      {"the mean ignores the temperature", {{kSure, 1}}, ViewPooling::mean, 2, 0.9},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto pooled = pooledAnswer(c.views, c.pooling, c.temperature);
    // Must stop the test, since pooled[0] and pooled[1] are read below.
    ASSERT_EQ(pooled.size(), 2u);
    EXPECT_NEAR(confidenceOf(pooled, "beagle"), c.beagle, 1e-9);
    EXPECT_NEAR(pooled[0].confidence + pooled[1].confidence, 1.0, 1e-9);
    EXPECT_GE(pooled[0].confidence, pooled[1].confidence) << "most confident first";
  }
}

TEST(ViewFusion, ALabelAViewLacksNeitherVetoesNorWinsIt) {
  // The second view names three breeds and not the beagle.
  const std::vector<WeightedAnswer> views = {{{{"beagle", 0.6}, {"basset", 0.3}, {"redbone", 0.1}}, 1},
                                             {{{"basset", 0.6}, {"redbone", 0.3}, {"bluetick", 0.1}}, 1}};
  auto mean = pooledAnswer(views, ViewPooling::mean);
  EXPECT_NEAR(confidenceOf(mean, "beagle"), 0.3, 1e-9) << "0 where a view lacks it";
  EXPECT_NEAR(confidenceOf(mean, "bluetick"), 0.05, 1e-9);
  auto logMean = pooledAnswer(views, ViewPooling::logMean);
  // The union of both views' labels, though each view names only three.
  ASSERT_EQ(logMean.size(), 4u);
  // As if the second view gave the beagle its least probability (0.1).
  const double beagle = std::sqrt(0.6 * 0.1), basset = std::sqrt(0.3 * 0.6), redbone = std::sqrt(0.1 * 0.3),
               bluetick = std::sqrt(0.1 * 0.1);
  EXPECT_NEAR(confidenceOf(logMean, "beagle"), beagle / (beagle + basset + redbone + bluetick), 1e-9);
  // Basset comes to about 0.45 and beagle to 0.26: fair support from both views beats strong
  // support from one.
  EXPECT_EQ(logMean.front().identifier, "basset");
}

TEST(ViewFusion, NoViewThatCountsGivesNoAnswer) {
  EXPECT_TRUE(pooledAnswer({}, ViewPooling::logMean).empty());
  EXPECT_TRUE(pooledAnswer({{kSure, 0}}, ViewPooling::mean).empty());
  EXPECT_TRUE(pooledAnswer({{{}, 1}}, ViewPooling::logMean).empty());
  // An exact zero (int8 networks give them) is no veto either.
  auto pooled = pooledAnswer({{{{"beagle", 1.0}, {"basset", 0.0}}, 1}, {{{"basset", 0.6}, {"beagle", 0.4}}, 1}},
                             ViewPooling::logMean);
  // The log of 0 is minus infinity, which would hold basset at 0 whatever the other view says.
  EXPECT_GT(confidenceOf(pooled, "basset"), 0);
  EXPECT_EQ(pooled.front().identifier, "beagle");
}

}  // namespace
