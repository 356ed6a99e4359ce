#pragma once

#include <string>
#include <vector>

#include "BreedCatalog.h"

// Two breeds side by side, one line per trait, each saying whether and how
// the two differ. Plain values; any thread.
struct ComparisonLine {
  enum class Difference {
    same,        // nothing to tell apart
    different,   // differ, neither is "more" (origins)
    leftMore,    // the left breed is taller, heavier, lives longer, ...
    rightMore,
    notCompared  // prose (temperament) is shown, not judged
  };
  std::string caption;  // "Height"
  std::string left;
  std::string right;
  Difference difference = Difference::notCompared;
  std::string note;     // "Saint Bernard is taller", "Both from Switzerland"

  bool differs() const { return difference != Difference::same && difference != Difference::notCompared; }
};

// Size, height, weight, life span, litter size, origin and temperament of
// `left` and `right`, in that order. Figures are compared by their ranges:
// equal ranges are the same; otherwise the higher middle is "more".
std::vector<ComparisonLine> compareBreeds(const BreedSummary& left, const BreedSummary& right);
