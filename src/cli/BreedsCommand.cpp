// woofsy-cli breeds: every breed of the breed table with its origin and
// size group, as the app's breed browser lists them.

#include <iostream>
#include <nlohmann/json.hpp>

#include "BreedCatalog.h"
#include "Bundle.h"
#include "Command.h"
#include "Console.h"

namespace {

int run(const std::vector<std::string>& args);

const Command kCommand{
    "breeds",
    "breeds [--json]",
    "list every breed of the breed table with its origin and size group",
    run,
};
const CommandRegistration registration(kCommand);

int run(const std::vector<std::string>& args) {
  bool json = false;
  for (const auto& arg : args) {
    if (arg != "--json") return usageError(kCommand, "unknown argument " + arg);
    json = true;
  }
  Console::useStandardError(true);
  auto breeds = BreedCatalog::all(PupkinRepository());
  if (breeds.empty()) {
    std::cerr << "woofsy-cli breeds: no breed table (BreedInfos.plist) in " << Bundle::main().resourcePath().string()
              << "\n";
    return kExitFailure;
  }
  if (!json) {
    for (const auto& breed : breeds) {
      std::cout << breed.identifier << "  " << breed.name() << "  " << breed.summaryLine() << "\n";
    }
    return kExitSuccess;
  }
  nlohmann::json list = nlohmann::json::array();
  for (const auto& breed : breeds) {
    list.push_back({{"identifier", breed.identifier},
                    {"name", breed.name()},
                    {"origin", breed.details.origin},
                    {"countries", breed.countries},
                    {"size", breed.size ? nlohmann::json(sizeGroupName(*breed.size)) : nlohmann::json(nullptr)},
                    {"height", breed.details.height},
                    {"weight", breed.details.weight},
                    {"lifeSpan", breed.details.lifeSpan},
                    {"litterSize", breed.details.litterSize}});
  }
  std::cout << list.dump(2) << "\n";
  return kExitSuccess;
}

}  // namespace
