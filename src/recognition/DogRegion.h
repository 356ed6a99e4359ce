#pragma once

// A place in a photo where the general network sees a dog: a box in the
// photo's pixels and how much of the photo's dog evidence lies in it. A plain
// value.
struct DogRegion {
  int x = 0, y = 0, width = 0, height = 0;
  double evidence = 0;  // share of the dog heat inside the region, 0 to 1

  bool operator==(const DogRegion&) const = default;
};
