/*
 * Checks how a scan result ranks its candidates and how several results merge into one. Small
 * helpers build numbered candidates and reduce lists to their identifiers, so that orders can be
 * compared as plain names. The ranking cases pin the sort, its ties and the cut at five; the
 * averaging case uses frame counts as weights. No classifier runs: the results are built by hand,
 * with a null picture where the picture does not matter.
 */
#include <gtest/gtest.h>

#include "ScanResult.h"

namespace {

std::vector<Pupkin> candidates(const std::vector<double>& confidences) {
  std::vector<Pupkin> list;
  for (std::size_t i = 0; i < confidences.size(); ++i) list.push_back({"breed" + std::to_string(i), confidences[i]});
  return list;
}

std::vector<std::string> names(const std::vector<Pupkin>& list) {
  std::vector<std::string> out;
  for (const auto& p : list) out.push_back(p.identifier);
  return out;
}

TEST(ScanResult, TopBreedsAreSortedByConfidenceStableAndCutAtFive) {
  struct Case {
    std::vector<double> confidences;
    std::vector<std::string> expected;
  };
  // With 0.3, 0.3, 0.1, 0.3 the three equal breeds keep their input order 0, 1, 3 and breed2 comes
  // last. Of six equal ones the cut drops breed5.
  for (const auto& [confidences, expected] : std::vector<Case>{
           {{0.1, 0.7, 0.2}, {"breed1", "breed2", "breed0"}},
           {{0.3, 0.3, 0.1, 0.3}, {"breed0", "breed1", "breed3", "breed2"}},
           {{0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.05}, {"breed5", "breed4", "breed3", "breed2", "breed1"}},
           {{0.2, 0.2, 0.2, 0.2, 0.2, 0.2}, {"breed0", "breed1", "breed2", "breed3", "breed4"}},
       }) {
    ScanResult result(candidates(confidences), nullptr);
    EXPECT_EQ(names(result.topBreeds()), expected);
    EXPECT_EQ(result.topBreed()->identifier, expected.front());
    EXPECT_EQ(result.breeds().size(), confidences.size());  // breeds() itself is untouched
    EXPECT_EQ(result.breeds().front().identifier, "breed0");
  }
}

TEST(ScanResult, FortyCandidatesGiveFiveTopBreedsAndNoneGiveNoTopBreed) {
  std::vector<double> forty(40, 0.01);
  forty[17] = 0.5;
  ScanResult many(candidates(forty), nullptr);
  EXPECT_EQ(many.topBreeds().size(), 5u);
  EXPECT_EQ(many.topBreed()->identifier, "breed17");
  // The other 39 tie at 0.01, so the first of them in input order comes second.
  EXPECT_EQ(many.topBreeds()[1].identifier, "breed0");

  ScanResult empty({}, nullptr);
  EXPECT_FALSE(empty.topBreed());
  EXPECT_TRUE(empty.topBreeds().empty());
}

TEST(ScanResult, AWidenedConfidenceOf065IsNotAbove065) {
  // The float nearest to 0.65 lies just below the double 0.65, so a confidence widened from float
  // does not pass a strict "above 0.65" test.
  Pupkin widened{"beagle", static_cast<double>(0.65f)};
  EXPECT_EQ(widened.confidence, 0.6499999761581421);
  EXPECT_LE(widened.confidence, 0.65);
}

TEST(ScanResult, AnAverageWeighsEveryFrameBehindItsResultsAndCountsMissingBreedsAsZero) {
  auto first = PixelBuffer::create(2, 2, PixelFormat::BGRA32);
  auto last = PixelBuffer::create(2, 2, PixelFormat::BGRA32);
  ScanResult beagle({{"beagle", 0.9}, {"basset", 0.1}}, first);
  // Its three frames weigh three times: beagle averages (0.9 + 3 * 0.2) / 4 = 0.375 and collie 3 *
  // 0.6 / 4 = 0.45, which puts the collie first.
  ScanResult collies({{"collie", 0.6}, {"beagle", 0.2}, {"basset", 0.1}}, last, 3);  // already three frames
  auto average = ScanResult::averaged({beagle, collies});
  ASSERT_TRUE(average);
  EXPECT_EQ(average->frameCount(), 4u);
  EXPECT_EQ(average->baseImageBuffer(), last);
  ASSERT_EQ(names(average->breeds()), (std::vector<std::string>{"collie", "beagle", "basset"}));
  EXPECT_DOUBLE_EQ(average->breeds()[0].confidence, 1.8 / 4);  // absent from the first frame
  EXPECT_DOUBLE_EQ(average->breeds()[1].confidence, (0.9 + 0.6) / 4);
  EXPECT_DOUBLE_EQ(average->breeds()[2].confidence, 0.4 / 4);

  // Equal averages keep the order the breeds were first met.
  auto tie = ScanResult::averaged({ScanResult({{"a", 0.5}, {"b", 0.5}}, nullptr)});
  EXPECT_EQ(names(tie->breeds()), (std::vector<std::string>{"a", "b"}));
  // Nothing to average gives no result, rather than a result without breeds.
  EXPECT_FALSE(ScanResult::averaged({}));
  EXPECT_EQ(ScanResult({}, nullptr, 0).frameCount(), 1u) << "a result rests on at least one frame";
}

}  // namespace
