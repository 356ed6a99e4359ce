/*
 * Ranks breed candidates and merges several results into one. The ranking methods sort a copy on
 * each call, so the stored order never changes, and averaging goes through the same sort.
 */
#include "ScanResult.h"

#include <algorithm>
#include <string>
#include <unordered_map>

namespace {
std::vector<Pupkin> byConfidence(std::vector<Pupkin> breeds) {
  // Stability matters: equal confidences keep their incoming order, which decides the top breed in
  // a tie.
  std::stable_sort(breeds.begin(), breeds.end(),
                   [](const Pupkin& a, const Pupkin& b) { return a.confidence > b.confidence; });
  return breeds;
}
}  // namespace

std::optional<Pupkin> ScanResult::topBreed() const {
  auto sorted = byConfidence(breeds_);
  if (sorted.empty()) return std::nullopt;
  return sorted.front();
}

std::vector<Pupkin> ScanResult::topBreeds() const {
  auto sorted = byConfidence(breeds_);
  if (sorted.size() > kTopBreedCount) sorted.resize(kTopBreedCount);
  return sorted;
}

bool ScanResult::isSingleBreed() const {
  auto top = topBreed();
  // Exactly 0.65 is not enough, and a result without breeds gives false.
  return top && top->confidence > kSingleBreedThreshold;
}

std::optional<ScanResult> ScanResult::averaged(const std::vector<ScanResult>& results) {
  if (results.empty()) return std::nullopt;
  std::vector<Pupkin> sums;
  std::unordered_map<std::string, std::size_t> slot;
  std::size_t frames = 0;
  for (const auto& result : results) {
    frames += result.frameCount();
    for (const auto& breed : result.breeds()) {
      auto [at, added] = slot.try_emplace(breed.identifier, sums.size());
      if (added) sums.push_back({breed.identifier, 0});
      // Weighted by frames: 0.8 over 3 frames and 0.4 over 1 give (2.4 + 0.4) / 4 = 0.7.
      sums[at->second].confidence += breed.confidence * static_cast<double>(result.frameCount());
    }
  }
  for (auto& breed : sums) breed.confidence /= static_cast<double>(frames);
  return ScanResult(byConfidence(std::move(sums)), results.back().baseImageBuffer(), frames);
}
