// woofsy-cli compare: two breeds side by side, as the app's comparison
// shows them.

#include <algorithm>
#include <cctype>
#include <iostream>
#include <nlohmann/json.hpp>

#include "BreedCatalog.h"
#include "BreedComparison.h"
#include "Command.h"
#include "Console.h"

namespace {

int run(const std::vector<std::string>& args);

const Command kCommand{
    "compare",
    "compare BREED BREED [--json]",
    "two breeds side by side (label or name, e.g. compare bernese_mountain_dog \"Saint Bernard\")",
    run,
};
const CommandRegistration registration(kCommand);

std::string lowered(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

// A breed by its label, else by its name or label in any case.
std::optional<BreedSummary> find(const std::vector<BreedSummary>& breeds, const std::string& wanted) {
  for (const auto& breed : breeds) {
    if (breed.identifier == wanted) return breed;
  }
  for (const auto& breed : breeds) {
    if (lowered(breed.name()) == lowered(wanted) || lowered(breed.identifier) == lowered(wanted)) return breed;
  }
  return std::nullopt;
}

const char* differenceName(ComparisonLine::Difference difference) {
  switch (difference) {
    case ComparisonLine::Difference::same: return "same";
    case ComparisonLine::Difference::different: return "different";
    case ComparisonLine::Difference::leftMore: return "first";
    case ComparisonLine::Difference::rightMore: return "second";
    case ComparisonLine::Difference::notCompared: break;
  }
  return "not compared";
}

int run(const std::vector<std::string>& args) {
  bool json = false;
  std::vector<std::string> names;
  for (const auto& arg : args) {
    if (arg == "--json") {
      json = true;
    } else if (!arg.empty() && arg[0] == '-') {
      return usageError(kCommand, "unknown option " + arg);
    } else {
      names.push_back(arg);
    }
  }
  if (names.size() != 2) return usageError(kCommand, "two breeds to compare");
  Console::useStandardError(true);
  auto breeds = BreedCatalog::all(PupkinRepository());
  std::optional<BreedSummary> chosen[2];
  for (int i = 0; i < 2; ++i) {
    chosen[i] = find(breeds, names[i]);
    if (!chosen[i]) {
      std::cerr << "no such breed: " << names[i] << " (woofsy-cli breeds lists them)\n";
      return kExitFailure;
    }
  }
  auto lines = compareBreeds(*chosen[0], *chosen[1]);
  if (json) {
    nlohmann::json out{{"first", {{"identifier", chosen[0]->identifier}, {"name", chosen[0]->name()}}},
                       {"second", {{"identifier", chosen[1]->identifier}, {"name", chosen[1]->name()}}},
                       {"lines", nlohmann::json::array()}};
    for (const auto& line : lines) {
      out["lines"].push_back({{"caption", line.caption},
                              {"first", line.left},
                              {"second", line.right},
                              {"differs", line.differs()},
                              {"larger", differenceName(line.difference)},
                              {"note", line.note}});
    }
    std::cout << out.dump(2) << "\n";
    return kExitSuccess;
  }
  std::cout << chosen[0]->name() << " vs " << chosen[1]->name() << "\n";
  for (const auto& line : lines) {
    // A mark in front of every line where the two differ.
    std::cout << (line.differs() ? "* " : "  ") << line.caption << ": " << line.left << " | " << line.right;
    if (!line.note.empty()) std::cout << "  (" << line.note << ")";
    std::cout << "\n";
  }
  return kExitSuccess;
}

}  // namespace
