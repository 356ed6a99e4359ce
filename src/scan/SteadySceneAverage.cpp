#include "SteadySceneAverage.h"

#include <vector>

ScanResult SteadySceneAverage::add(ScanResult frame) {
  frames_.emplace_back(frame.breeds(), nullptr, frame.frameCount());
  while (frames_.size() > window_) frames_.pop_front();
  auto average = *ScanResult::averaged(std::vector<ScanResult>(frames_.begin(), frames_.end()));
  // The latest frame's region: where the dog stands in the picture shown.
  return ScanResult(average.breeds(), frame.baseImageBuffer(), average.frameCount()).withDogRegion(frame.dogRegion());
}
