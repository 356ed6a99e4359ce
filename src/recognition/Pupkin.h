#pragma once

#include <string>

// One breed candidate of a recognition. Immutable value.
struct Pupkin {
  // The breed classifier's label, exactly as reported; also the key of the
  // breed-information table.
  std::string identifier;
  // 0 to 1: the classifier's 32-bit confidence widened to double, unrounded
  // (0.65f becomes 0.6499999761581421).
  double confidence = 0;

  friend bool operator==(const Pupkin&, const Pupkin&) = default;
};
