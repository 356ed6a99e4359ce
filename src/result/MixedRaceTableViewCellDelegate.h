#pragma once

#include <string>

// Told when the user taps one of the breeds the mixed-breed row lists. Held
// weakly by the row.
class MixedRaceTableViewCellDelegate {
 public:
  virtual ~MixedRaceTableViewCellDelegate() = default;
  virtual void didTapBreed(const std::string& identifier) = 0;
};
