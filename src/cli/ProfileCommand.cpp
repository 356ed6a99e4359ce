// woofsy-cli profile: a breed's generated profile, from the cache the app
// shares or from the language model.

#include <iostream>
#include <memory>

#include "Command.h"
#include "Console.h"
#include "DispatchQueue.h"
#include "LLMManager.h"
#include "RunLoop.h"

namespace {

int run(const std::vector<std::string>& args);

const Command kCommand{
    "profile",
    "profile NAME [--json] [--regenerate]",
    "a breed's profile by display name (e.g. Beagle), cached or asked of the language model "
    "(WOOFSY_LLM_URL, WOOFSY_LLM_MODEL, WOOFSY_LLM_API_KEY)",
    run,
};
const CommandRegistration registration(kCommand);

void print(const std::string& name, const DogFacts& facts, bool json) {
  if (json) {
    std::cout << facts.encoded() << "\n";
    return;
  }
  std::cout << name << "\n"
            << "Description: " << facts.description << "\n"
            << "Home and owner: " << facts.homeAndOwner << "\n"
            << "Diet: " << facts.diet << "\n"
            << "Health: " << facts.health << "\n"
            << "Exercise: " << facts.suggestedExercise << "\n"
            << "Funny detail: " << facts.funnyDetail << "\n";
}

int run(const std::vector<std::string>& args) {
  bool json = false;
  bool regenerate = false;
  std::optional<std::string> name;
  for (const auto& arg : args) {
    if (arg == "--json") {
      json = true;
    } else if (arg == "--regenerate") {
      regenerate = true;
    } else if (!arg.empty() && arg[0] == '-') {
      return usageError(kCommand, "unknown option " + arg);
    } else if (name) {
      return usageError(kCommand, "one name at a time (quote names with spaces)");
    } else {
      name = arg;
    }
  }
  if (!name || name->empty()) return usageError(kCommand, "missing name");

  Console::useStandardError(true);
  auto mainQueue = std::make_shared<RunLoop>();
  auto previousMain = DispatchQueue::installMain(mainQueue);
  auto manager = LLMManager::shared();

  if (!regenerate) {
    auto cache = manager->loadCache();
    if (auto found = cache.find(*name); found != cache.end()) {
      print(*name, found->second, json);
      DispatchQueue::installMain(previousMain);
      return kExitSuccess;
    }
  }

  const auto& configuration = manager->model()->configuration();
  auto availability = manager->model()->checkAvailability(configuration.probeTimeout + 1);
  if (!availability.isAvailable()) {
    std::cerr << "language model unavailable: " << availability.description() << "\n";
    DispatchQueue::installMain(previousMain);
    return kExitFailure;
  }
  if (regenerate) {
    // Only once the model can answer, so an unusable model loses nothing.
    manager->removeFacts(*name);
    manager->setSession(manager->makeSession());
  }

  std::optional<DogFacts> answer;
  manager->requestFacts(*name, *name, [&](std::optional<DogFacts> facts) {
    answer = std::move(facts);
    mainQueue->stop();
  });
  mainQueue->run();
  DispatchQueue::installMain(previousMain);

  if (!answer) {
    auto failure = manager->lastFailure();
    std::cerr << "woofsy-cli profile: no profile for " << *name
              << (failure ? " (" + failure->message + ")" : std::string()) << "\n";
    return kExitFailure;
  }
  print(*name, *answer, json);
  return kExitSuccess;
}

}  // namespace
