#include "SteadySceneAverage.h"

#include <vector>

ScanResult SteadySceneAverage::add(ScanResult frame) {
  frames_.push_back(std::move(frame));
  while (frames_.size() > window_) frames_.pop_front();
  return *ScanResult::averaged(std::vector<ScanResult>(frames_.begin(), frames_.end()));
}
