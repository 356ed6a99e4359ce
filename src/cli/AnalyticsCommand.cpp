// woofsy-cli analytics: the usage events the app has logged on this machine.

#include <iostream>

#include "AnalyticsClient.h"
#include "Command.h"
#include "Console.h"

namespace {

int run() {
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

const CommandRegistration registration({
    "analytics",
    "the usage events logged on this machine, oldest first (they never leave it)",
    [](CLI::App&) -> Command::Run { return run; },
});

}  // namespace
