/*
 * Keeps a frame-weighted mean of breed confidences over a sliding window by means of running sums.
 * count() puts a result in with +1 and takes it out with -1; add() calls it for the newcomer and
 * for each result that falls out. sums_, slot_ and weight_ have to match frames_ after every
 * add().
 */
#include "SteadySceneAverage.h"

#include <algorithm>

void SteadySceneAverage::count(const ScanResult& result, int sign) {
  const double frames = static_cast<double>(result.frameCount());
  for (const auto& breed : result.breeds()) {
    auto [at, added] = slot_.try_emplace(breed.identifier, sums_.size());
    if (added) sums_.push_back({breed.identifier});
    Sum& sum = sums_[at->second];
    // Confidence 0.8 from 1 frame and 0.5 from 3 give 0.8 + 1.5 = 2.3, over a weight_ of 4 an
    // average of 0.575. A result that does not name a breed counts as 0 for it.
    sum.weighed += sign * breed.confidence * frames;
    sum.results = sign > 0 ? sum.results + 1 : sum.results - 1;
  }
  weight_ = sign > 0 ? weight_ + result.frameCount() : weight_ - result.frameCount();
}

ScanResult SteadySceneAverage::add(ScanResult frame) {
  frames_.emplace_back(frame.breeds(), nullptr, frame.frameCount());
  count(frames_.back(), +1);
  bool dropped = false;
  while (frames_.size() > window_) {
    count(frames_.front(), -1);
    frames_.pop_front();
    dropped = true;
  }
  if (dropped) {
    // A breed no frame of the window names any more leaves the average.
    std::erase_if(sums_, [](const Sum& sum) { return sum.results == 0; });
    // Erasing moved the later sums down, so the old indices would point at other breeds.
    slot_.clear();
    for (std::size_t i = 0; i < sums_.size(); ++i) slot_.emplace(sums_[i].identifier, i);
  }
  std::vector<Pupkin> breeds;
  breeds.reserve(sums_.size());
  for (const auto& sum : sums_) breeds.push_back({sum.identifier, sum.weighed / static_cast<double>(weight_)});
  std::stable_sort(breeds.begin(), breeds.end(),
                   [](const Pupkin& a, const Pupkin& b) { return a.confidence > b.confidence; });
  // The latest frame's region: where the dog stands in the picture shown.
  return ScanResult(std::move(breeds), frame.baseImageBuffer(), weight_).withDogRegion(frame.dogRegion());
}

void SteadySceneAverage::reset() {
  frames_.clear();
  sums_.clear();
  slot_.clear();
  weight_ = 0;
}
