// woofsy-cli analytics: the usage events the app has logged on this machine.

#include <iostream>
#include <memory>

#include "AnalyticsClient.h"
#include "CliOutput.h"
#include "Command.h"

namespace {

// Walks the logged events in the order the client returns them and writes one line for each. An
// empty log prints nothing and still counts as success.
int run(bool json) {
  for (const auto& event : AnalyticsClient::shared()->events()) {
    if (json) {
      // An event without parameters gets an explicit null, so all objects carry the same three
      // keys.
      Json parameters = event.parameters ? Json(*event.parameters) : Json(nullptr);
      std::cout << jsonText(Json{{"time", event.time}, {"name", event.name}, {"parameters", parameters}}) << "\n";
      continue;
    }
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
    [](CLI::App& app) -> Command::Run {
      // Parsing writes the flag after this lambda has returned, so the value lives on the heap and
      // the returned runner shares ownership of it.
      auto json = std::make_shared<bool>(false);
      app.add_flag("--json", *json, "one JSON object per event: time, name, parameters");
      return [json] { return run(*json); };
    },
});

}  // namespace
