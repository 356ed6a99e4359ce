// woofsy-cli compare: two breeds side by side, as the app's comparison
// shows them.

#include <iostream>
#include <memory>

#include "BreedCatalog.h"
#include "BreedComparison.h"
#include "CliOutput.h"
#include "Command.h"

namespace {

struct Options {
  std::string first;
  std::string second;
  bool json = false;
};

// Turns left and right into "first" and "second", matching the keys of the JSON output. The switch
// has no default, so a compiler can warn when an enumerator is added; notCompared leaves it for
// the final return.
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

int run(const Options& options) {
  PupkinRepository repository;
  // Optional because the summaries are only found inside the loop. Every failure there returns, so
  // both are set once the loop is over.
  std::optional<BreedSummary> chosen[2];
  const std::string* typed[2] = {&options.first, &options.second};
  for (int i = 0; i < 2; ++i) {
    // The first breed is resolved and looked up before the second is touched, so with two bad
    // names only the first is reported.
    auto identifier = breedIdentifier("compare", *typed[i]);
    if (!identifier) return kExitFailure;
    chosen[i] = BreedCatalog::summary(repository, *identifier);
    if (!chosen[i]) return failure("compare", "the breed table has no entry for " + *identifier);
  }
  // The argument order gives the result its meaning: leftMore speaks for the breed typed first.
  auto lines = compareBreeds(*chosen[0], *chosen[1]);
  if (options.json) {
    // "lines" starts as an explicit empty array, so it would be printed as [] even if there were
    // nothing to add.
    Json out{{"first", {{"identifier", chosen[0]->identifier}, {"name", chosen[0]->name()}}},
             {"second", {{"identifier", chosen[1]->identifier}, {"name", chosen[1]->name()}}},
             {"lines", Json::array()}};
    for (const auto& line : lines) {
      // "differs" is false both for equal traits and for those not judged; "larger" tells them
      // apart with "same" and "not compared". Origins that differ give true and "different", as
      // neither side is more.
      out["lines"].push_back({{"caption", line.caption},
                              {"first", line.left},
                              {"second", line.right},
                              {"differs", line.differs()},
                              {"larger", differenceName(line.difference)},
                              {"note", line.note}});
    }
    // Printed once after the loop, since the whole comparison is one object rather than one per
    // trait.
    std::cout << jsonText(out) << "\n";
    return kExitSuccess;
  }
  std::cout << chosen[0]->name() << " vs " << chosen[1]->name() << "\n";
  for (const auto& line : lines) {
    // A mark in front of every line where the two differ.
    std::cout << (line.differs() ? "* " : "  ") << line.caption << ": " << line.left << " | " << line.right;
    // Lines with an empty note get no parentheses.
    if (!line.note.empty()) std::cout << "  (" << line.note << ")";
    std::cout << "\n";
  }
  return kExitSuccess;
}

const CommandRegistration registration({
    "compare",
    "two breeds side by side, by label or name (compare bernese_mountain_dog \"Saint Bernard\")",
    [](CLI::App& app) -> Command::Run {
      // Shared by the parser, which fills it, and the runner, which reads it later. Both names are
      // required, so parsing fails before run() when one is left out.
      auto options = std::make_shared<Options>();
      app.add_option("BREED", options->first, "a label or display name, any case")->required();
      app.add_option("OTHER", options->second, "the breed to compare it with")->required();
      app.add_flag("--json", options->json, "one JSON object");
      return [options] { return run(*options); };
    },
});

}  // namespace
