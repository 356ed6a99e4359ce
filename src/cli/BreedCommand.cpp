// woofsy-cli breed: one breed's entry in the breed-information table.

#include <iostream>

#include "Bundle.h"
#include "Command.h"
#include "Console.h"
#include "PupkinRepository.h"

namespace {

int run(const std::vector<std::string>& args);

const Command kCommand{
    "breed",
    "breed LABEL [--json]",
    "show the breed table's entry for a classifier label (e.g. beagle)",
    run,
};
const CommandRegistration registration(kCommand);

int run(const std::vector<std::string>& args) {
  bool json = false;
  std::optional<std::string> label;
  for (const auto& arg : args) {
    if (arg == "--json") {
      json = true;
    } else if (!arg.empty() && arg[0] == '-') {
      return usageError(kCommand, "unknown option " + arg);
    } else if (label) {
      return usageError(kCommand, "one label at a time");
    } else {
      label = arg;
    }
  }
  if (!label) return usageError(kCommand, "missing label");
  // stdout carries only the entry; the repository's console lines go aside.
  Console::useStandardError(true);

  if (!Bundle::main().url("BreedInfos", "plist")) {
    std::cerr << "woofsy-cli breed: no breed table (BreedInfos.plist) in " << Bundle::main().resourcePath().string()
              << "\n";
    return kExitFailure;
  }
  auto details = PupkinRepository().details(*label);
  if (!details) {
    std::cerr << "no such breed: " << *label << "\n";
    return kExitFailure;
  }
  if (json) {
    std::cout << details->encoded() << "\n";
    return kExitSuccess;
  }
  std::cout << details->name << "\n"
            << "Description: " << details->description << "\n"
            << "Personality: " << details->personality << "\n"
            << "Height: " << details->height << "\n"
            << "Weight: " << details->weight << "\n"
            << "Origin Country: " << details->origin << "\n"
            << "Litter Size: " << details->litterSize << "\n"
            << "Life Span: " << details->lifeSpan << "\n";
  return kExitSuccess;
}

}  // namespace
