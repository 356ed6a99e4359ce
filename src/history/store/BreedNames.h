#pragma once

#include <map>
#include <optional>
#include <string>

#include "PupkinRepository.h"

// Breed names as the history shows them, each looked up in the breed table
// once: a list of thousands of scans names the same few breeds over and
// over. Not shared between threads; make one per listing.
class BreedNames {
 public:
  BreedNames() = default;
  explicit BreedNames(PupkinRepository repository) : repository_(std::move(repository)) {}

  // The table's name, else the identifier (PupkinRepository::displayName).
  std::string displayName(const std::string& identifier) const;
  // Whether the table has the breed.
  bool contains(const std::string& identifier) const;

 private:
  const std::optional<std::string>& lookUp(const std::string& identifier) const;

  PupkinRepository repository_;
  // None: not in the table.
  mutable std::map<std::string, std::optional<std::string>, std::less<>> names_;
};
