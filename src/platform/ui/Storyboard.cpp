/*
 * Keeps process-wide storyboards by name, each mapping identifiers to factories that build a
 * screen on request.
 */
#include "Storyboard.h"

#include "Console.h"

Storyboard& Storyboard::named(std::string_view name) {
  // Map nodes stay put as entries are added, so references returned earlier remain valid.
  static std::map<std::string, Storyboard, std::less<>> storyboards;
  auto it = storyboards.find(name);
  if (it == storyboards.end()) it = storyboards.emplace(std::string(name), Storyboard{}).first;
  return it->second;
}

void Storyboard::registerViewController(std::string identifier, Factory factory) {
  // Registering an identifier again replaces its factory.
  factories_[std::move(identifier)] = std::move(factory);
}

bool Storyboard::contains(std::string_view identifier) const { return factories_.count(identifier) > 0; }

std::vector<std::string> Storyboard::identifiers() const {
  std::vector<std::string> names;
  // Names come out in the map's sorted order, not in order of registration.
  for (const auto& [identifier, factory] : factories_) names.push_back(identifier);
  return names;
}

std::shared_ptr<ViewController> Storyboard::instantiateViewController(std::string_view identifier) const {
  auto it = factories_.find(identifier);
  if (it == factories_.end()) {
    // This call must not return: `it` is the end iterator here and is dereferenced below.
    Console::fatal("storyboard has no entry \"" + std::string(identifier) + "\"");
  }
  return it->second();
}
