#include "ScanResult.h"

#include <algorithm>

namespace {
std::vector<Pupkin> byConfidence(std::vector<Pupkin> breeds) {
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
  return top && top->confidence > kSingleBreedThreshold;
}
