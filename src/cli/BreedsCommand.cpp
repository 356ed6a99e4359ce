// woofsy-cli breeds: every breed of the breed table.

#include <iostream>
#include <memory>

#include "Bundle.h"
#include "CliOutput.h"
#include "Command.h"
#include "Console.h"
#include "PupkinRepository.h"

namespace {

int run(bool json) {
  Console::useStandardError(true);
  if (!Bundle::main().url("BreedInfos", "plist")) {
    return failure("breeds", "no breed table (BreedInfos.plist) in " + Bundle::main().resourcePath().string());
  }
  PupkinRepository repository;
  auto identifiers = repository.identifiers();
  if (identifiers.empty()) return failure("breeds", "the breed table cannot be read");
  std::size_t width = 0;
  for (const auto& identifier : identifiers) width = std::max(width, identifier.size());
  for (const auto& identifier : identifiers) {
    std::string name = repository.displayName(identifier);
    if (json) {
      std::cout << jsonText(Json{{"identifier", identifier}, {"name", name}}) << "\n";
    } else {
      std::cout << identifier << std::string(width + 2 - identifier.size(), ' ') << name << "\n";
    }
  }
  return kExitSuccess;
}

const CommandRegistration registration({
    "breeds",
    "every breed Woofsy knows: its label and its name",
    [](CLI::App& app) -> Command::Run {
      auto json = std::make_shared<bool>(false);
      app.add_flag("--json", *json, "one JSON object per breed");
      return [json] { return run(*json); };
    },
});

}  // namespace
