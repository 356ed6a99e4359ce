/*
 * Answers both questions, name and presence, from one cached lookup per identifier. A miss is
 * cached as none, so unknown breeds are not searched for again either.
 */
#include "BreedNames.h"

const std::optional<std::string>& BreedNames::lookUp(const std::string& identifier) const {
  auto known = names_.find(identifier);
  if (known != names_.end()) return known->second;
  std::optional<std::string> name;
  if (repository_.contains(identifier)) name = repository_.displayName(identifier);
  // The returned reference stays valid as more names are added, because std::map does not move its
  // nodes.
  return names_.emplace(identifier, std::move(name)).first->second;
}

std::string BreedNames::displayName(const std::string& identifier) const {
  const auto& name = lookUp(identifier);
  return name ? *name : identifier;
}

bool BreedNames::contains(const std::string& identifier) const { return lookUp(identifier).has_value(); }
