// woofsy-cli profile: a breed's generated profile, from the cache the app
// shares or from the language model.

#include <cstdlib>
#include <functional>
#include <iostream>
#include <memory>

#include "CliOutput.h"
#include "Command.h"
#include "DispatchQueue.h"
#include "Interruption.h"
#include "LLMManager.h"
#include "PupkinRepository.h"
#include "RunLoop.h"

namespace {

// How often the wait for the model looks for a Ctrl-C: soon enough to feel
// at once.
constexpr double kInterruptionCheck = 0.05;

struct Options {
  std::string breed;
  bool json = false;
  bool regenerate = false;
};

void print(const std::string& name, const DogFacts& facts, bool json) {
  if (json) {
    Json object{{"name", name}};
    // Parsing with exceptions turned off gives a discarded value on bad input. That is not an
    // object, so the output then holds just the name.
    Json fields = Json::parse(facts.encoded(), nullptr, false);
    if (fields.is_object()) object.update(fields);
    std::cout << jsonText(object) << "\n";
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

int run(const Options& options) {
  const bool json = options.json;
  const bool regenerate = options.regenerate;
  // Profiles are asked for, and kept, under the breed's display name, as the
  // result screen does.
  auto identifier = breedIdentifier("profile", options.breed);
  if (!identifier) return kExitFailure;
  const std::string displayName = PupkinRepository().displayName(*identifier);
  const std::string* name = &displayName;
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
    DispatchQueue::installMain(previousMain);
    return failure("profile", "language model unavailable: " + availability.description());
  }
  // The kept profile stays until the new one is complete: the answer
  // replaces it in the cache, and a time-out, a refusal or Ctrl-C leaves it.
  if (regenerate) manager->setSession(manager->makeSession());

  // Ctrl-C while the model writes: the kept profile stays (the answer
  // never arrived to replace it) and the command says so, exiting 130.
  Interruption interruption;
  std::optional<DogFacts> answer;
  bool answered = false;
  manager->requestFacts(*name, *name, [&](std::optional<DogFacts> facts) {
    answer = std::move(facts);
    answered = true;
    mainQueue->stop();
  });
  std::function<void()> watch = [&] {
    if (interruption.requested()) {
      mainQueue->stop();
      return;
    }
    mainQueue->asyncAfter(kInterruptionCheck, watch);
  };
  watch();
  mainQueue->run();
  DispatchQueue::installMain(previousMain);

  if (!answered) {
    std::cerr << "woofsy-cli profile: interrupted before the language model answered; no profile was changed\n";
    // The request's thread still waits on the server; ending the process
    // here leaves it nothing to write into.
    std::cout.flush();
    std::_Exit(interruption.exitStatus());
  }

  if (!answer) {
    auto failure = manager->lastFailure();
    std::cerr << "woofsy-cli profile: no profile for " << *name
              << (failure ? " (" + failure->message + ")" : std::string()) << "\n";
    return kExitFailure;
  }
  print(*name, *answer, json);
  return kExitSuccess;
}

const CommandRegistration registration({
    "profile",
    "a breed's written profile, kept or asked of the language model (WOOFSY_LLM_URL, WOOFSY_LLM_MODEL)",
    [](CLI::App& app) -> Command::Run {
      // Shared between the parser's references and the returned closure, so the fields outlive
      // this lambda and still hold the parsed values when run() reads them.
      auto options = std::make_shared<Options>();
      app.add_option("BREED", options->breed, "a label or display name, any case (beagle, \"Bernese Mountain Dog\")")
          ->required();
      app.add_flag("--json", options->json, "one JSON object");
      app.add_flag("--regenerate", options->regenerate, "ask the language model again, replacing the kept profile");
      return [options] { return run(*options); };
    },
});

}  // namespace
