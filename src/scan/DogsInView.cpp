#include "DogsInView.h"

#include <algorithm>

namespace DogsInView {

namespace {

// How much of the smaller box lies in the larger: the live region may be the
// dog's box grown, or a part of it.
double overlap(const DogRegion& a, const DogRegion& b) {
  const double width = std::min(a.x + a.width, b.x + b.width) - std::max(a.x, b.x);
  const double height = std::min(a.y + a.height, b.y + b.height) - std::max(a.y, b.y);
  const double smaller = std::min(double(a.width) * a.height, double(b.width) * b.height);
  if (width <= 0 || height <= 0 || smaller <= 0) return 0;
  return width * height / smaller;
}

}  // namespace

std::vector<DogInPicture> merged(const ScanResult& live, const ScanResult& read) {
  std::vector<DogInPicture> dogs = read.dogs();
  if (dogs.size() < 2) return {};
  std::size_t followed = 0;
  if (const auto& region = live.dogRegion()) {
    double best = 0;
    for (std::size_t i = 0; i < dogs.size(); ++i) {
      if (double shared = overlap(*region, dogs[i].box); shared > best) best = shared, followed = i;
    }
    if (best == 0) {
      dogs.insert(dogs.begin(), DogInPicture{*region, live.breeds()});
      return dogs;
    }
  }
  DogInPicture first{dogs[followed].box, live.breeds()};
  dogs.erase(dogs.begin() + static_cast<std::ptrdiff_t>(followed));
  dogs.insert(dogs.begin(), std::move(first));
  return dogs;
}

}  // namespace DogsInView
