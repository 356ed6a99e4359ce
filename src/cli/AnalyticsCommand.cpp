// woofsy-cli analytics: the usage events the app has logged on this machine.

#include <iostream>

#include "AnalyticsClient.h"
#include "Command.h"
#include "Console.h"

namespace {

int run(const std::vector<std::string>& args);

const Command kCommand{
    "analytics",
    "analytics",
    "list the usage events logged on this machine, oldest first (they never leave it)",
    run,
};
const CommandRegistration registration(kCommand);

int run(const std::vector<std::string>& args) {
  if (!args.empty()) return usageError(kCommand, "takes no arguments");
  // A log that cannot be opened is said on stderr; stdout carries events only.
  Console::useStandardError(true);
  for (const auto& event : AnalyticsClient::shared()->events()) {
    std::cout << event.time << "  " << event.name;
    if (event.parameters) {
      for (const auto& [key, value] : *event.parameters) std::cout << "  " << key << "=" << value;
    }
    std::cout << "\n";
  }
  return kExitSuccess;
}

}  // namespace
