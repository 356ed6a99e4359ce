// woofsy-cli breed: one breed's entry in the breed-information table.

#include <iostream>
#include <memory>

#include "CliOutput.h"
#include "Command.h"
#include "PupkinRepository.h"

namespace {

// Filled in by the command-line parser and read by run() once parsing is done.
struct Options {
  std::string breed;
  bool json = false;
};

// Works in two steps: the typed text is resolved to an identifier, then the identifier is looked
// up in the table. Either step can fail, and nothing reaches stdout until both have succeeded.
int run(const Options& options) {
  auto identifier = breedIdentifier("breed", options.breed);
  if (!identifier) return kExitFailure;
  auto details = PupkinRepository().details(*identifier);
  // The message names the resolved identifier rather than the typed text, so the user sees which
  // entry was looked for.
  if (!details) return failure("breed", "the breed table's entry for " + *identifier + " cannot be read");
  if (options.json) {
    std::cout << jsonText(breedJson(*identifier, *details)) << "\n";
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

const CommandRegistration registration({
    "breed",
    "a breed's details from the breed table, by label or name (beagle, \"Bernese Mountain Dog\")",
    [](CLI::App& app) -> Command::Run {
      // The parser keeps references into this object, so it must outlive the lambda; the runner's
      // copy of the pointer sees to that.
      auto options = std::make_shared<Options>();
      app.add_option("BREED", options->breed, "a label or display name, any case")->required();
      app.add_flag("--json", options->json, "one JSON object");
      return [options] { return run(*options); };
    },
});

}  // namespace
