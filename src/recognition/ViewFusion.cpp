/*
 * Pools the breed answers of several views in two passes over them. The first gives each label a
 * slot in the order first met and totals the weights; the second adds each view's weighted share
 * to the slots. Log-mean sums are then turned back into probabilities before the final sort.
 */
#include "ViewFusion.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <unordered_map>

namespace {

// The smallest probability a log may be taken of: int8 networks give exact
// zeros, and log 0 would let one view veto a class.
constexpr double kFloor = 1e-7;

}  // namespace

std::vector<Pupkin> pooledAnswer(const std::vector<WeightedAnswer>& views, ViewPooling pooling, double temperature) {
  std::vector<Pupkin> pooled;
  std::unordered_map<std::string, std::size_t> slot;
  double totalWeight = 0;
  for (const auto& view : views) {
    // The negated test also drops a NaN weight. Skipped views add nothing to totalWeight, so the
    // other shares still sum to 1; the second pass must skip the same ones.
    if (!(view.weight > 0) || view.answer.empty()) continue;
    totalWeight += view.weight;
    for (const auto& candidate : view.answer) {
      if (slot.try_emplace(candidate.identifier, pooled.size()).second) pooled.push_back({candidate.identifier, 0});
    }
  }
  if (pooled.empty() || !(totalWeight > 0)) return {};

  std::vector<double> sums(pooled.size(), 0.0);
  for (const auto& view : views) {
    if (!(view.weight > 0) || view.answer.empty()) continue;
    const double share = view.weight / totalWeight;
    double least = std::numeric_limits<double>::max();
    for (const auto& candidate : view.answer) least = std::min(least, candidate.confidence);
    std::vector<double> of(pooled.size(), pooling == ViewPooling::mean ? 0.0 : std::max(least, 0.0));
    for (const auto& candidate : view.answer) of[slot[candidate.identifier]] = std::max(candidate.confidence, 0.0);
    for (std::size_t i = 0; i < pooled.size(); ++i) {
      sums[i] += share * (pooling == ViewPooling::mean ? of[i] : std::log(std::max(of[i], kFloor)));
    }
  }
  if (pooling == ViewPooling::logMean) {
    const double t = temperature > 0 ? temperature : 1;
    const double top = *std::max_element(sums.begin(), sums.end());
    // Subtracting the top makes the largest value exactly 1, so the total cannot underflow to 0. A
    // sum ln 4 below the top becomes 0.25 at temperature 1 and 0.5 at 2.
    for (double& value : sums) value = std::exp((value - top) / t);
  }
  // The mean of distributions is one already; the log mean is made one.
  double total = 0;
  for (double value : sums) total += value;
  if (pooling == ViewPooling::mean || !(total > 0)) total = 1;
  for (std::size_t i = 0; i < pooled.size(); ++i) pooled[i].confidence = sums[i] / total;
  // Stable, so equal confidences keep their slot order.
  std::stable_sort(pooled.begin(), pooled.end(),
                   [](const Pupkin& a, const Pupkin& b) { return a.confidence > b.confidence; });
  return pooled;
}
