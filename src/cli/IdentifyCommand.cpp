// woofsy-cli identify: the app's photo recognition, for files.

#include <cstdio>
#include <iomanip>
#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "BreedClassifier.h"
#include "Command.h"
#include "Console.h"
#include "DispatchQueue.h"
#include "MLModelConfiguration.h"
#include "PupkinRepository.h"
#include "PupkinsModel.h"
#include "Resnet50.h"
#include "RunLoop.h"
#include "StillImage.h"

namespace {

// The result screen's line between a named breed and a mixed breed.
constexpr double kConfidentBreed = 0.65;

// A breed's display name from the breed table; the classifier's identifier
// when the table has no usable entry.
std::string displayName(const std::string& identifier) {
  static const PupkinRepository repository;
  return repository.displayName(identifier);
}

struct PhotoOutcome {
  std::string file;
  std::optional<std::string> error;
  std::optional<ScanResult> result;  // none: no dog
};

std::string percent(double confidence) {
  std::ostringstream text;
  text << std::fixed << std::setprecision(1) << confidence * 100 << "%";
  return text.str();
}

bool isMixed(const ScanResult& result) {
  auto top = result.topBreed();
  return !top || top->confidence <= kConfidentBreed;
}

std::string humanLine(const PhotoOutcome& outcome) {
  std::string line = outcome.file + ": ";
  if (outcome.error) return line + "error: " + *outcome.error;
  if (!outcome.result) return line + "no dog found";
  const ScanResult& result = *outcome.result;
  if (!isMixed(result)) {
    auto top = *result.topBreed();
    return line + displayName(top.identifier) + " " + percent(top.confidence);
  }
  line += "Mixed Breed:";
  bool first = true;
  for (const auto& breed : result.topBreeds()) {
    line += (first ? " " : ", ") + displayName(breed.identifier) + " " + percent(breed.confidence);
    first = false;
  }
  return line;
}

std::string jsonLine(const PhotoOutcome& outcome) {
  nlohmann::ordered_json object;
  object["file"] = outcome.file;
  object["dog"] = outcome.result.has_value();
  object["name"] = nullptr;
  object["breeds"] = nlohmann::ordered_json::array();
  if (outcome.result) {
    const ScanResult& result = *outcome.result;
    object["name"] = isMixed(result) ? std::string("Mixed Breed") : displayName(result.topBreed()->identifier);
    for (const auto& breed : result.topBreeds()) {
      object["breeds"].push_back(
          {{"identifier", breed.identifier}, {"name", displayName(breed.identifier)}, {"confidence", breed.confidence}});
    }
  }
  object["error"] = outcome.error ? nlohmann::ordered_json(*outcome.error) : nlohmann::ordered_json(nullptr);
  return object.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// A photo as the app treats a picked one: decoded, drawn upright into a
// buffer, classified without telling a delegate.
PhotoOutcome identify(BreedClassifier& classifier, const std::string& file) {
  PhotoOutcome outcome{file, std::nullopt, std::nullopt};
  auto image = StillImage::contentsOfFile(file);
  if (!image) {
    outcome.error = image.error().message;
    return outcome;
  }
  auto buffer = BreedClassifier::pixelBuffer(*image);
  if (!buffer) {
    outcome.error = "the picture cannot be drawn";
    return outcome;
  }
  bool answered = false;
  classifier.classify(buffer, false, [&](std::optional<ScanResult> result) {
    answered = true;
    outcome.result = std::move(result);
  });
  if (!answered) outcome.error = "the classifier gave no answer";
  return outcome;
}

// The classifier leaves a model that fails to load out silently; here the
// user should hear why instead of "no dog found" for every photo.
std::optional<std::string> modelProblem(const BreedClassifier& classifier) {
  MLModelConfiguration configuration;
  configuration.setComputeUnits(MLComputeUnits::cpuOnly);
  std::string why;
  if (!classifier.breedModel()) {
    PupkinsModel::create(configuration, &why);
    return "the breed model cannot be loaded: " + why;
  }
  if (!classifier.resnetModel()) {
    Resnet50::create(configuration, &why);
    return "the general model cannot be loaded: " + why;
  }
  return std::nullopt;
}

int run(const std::vector<std::string>& args);

const Command kCommand{
    "identify",
    "identify [--json] PHOTO...",
    "tell whether each photo shows a dog and which breed (JPEG, PNG, WebP, BMP, TIFF, HEIC)",
    run,
};
const CommandRegistration registration(kCommand);

int run(const std::vector<std::string>& args) {
  bool json = false;
  bool optionsEnded = false;
  std::vector<std::string> photos;
  for (const auto& arg : args) {
    if (!optionsEnded && arg == "--") {
      optionsEnded = true;
    } else if (!optionsEnded && arg == "--json") {
      json = true;
    } else if (!optionsEnded && arg.size() > 1 && arg[0] == '-') {
      return usageError(kCommand, "unknown option " + arg);
    } else {
      photos.push_back(arg);
    }
  }
  if (photos.empty()) return usageError(kCommand, "no photo given");
  // stdout carries one line per photo; diagnostics must not mix in.
  Console::useStandardError(true);

  auto loop = std::make_shared<RunLoop>();
  auto previousMain = DispatchQueue::installMain(loop);
  auto classifier = BreedClassifier::create();
  if (auto problem = modelProblem(*classifier)) {
    std::cerr << "woofsy-cli identify: " << *problem << "\n";
    DispatchQueue::installMain(previousMain);
    return kExitFailure;
  }

  // Each photo is one task on the main queue, as a picked photo is in the
  // app, so the classifier's main-queue notifications run in between.
  int status = kExitSuccess;
  std::size_t next = 0;
  std::function<void()> identifyNext = [&] {
    if (next == photos.size()) {
      loop->stop(status);
      return;
    }
    PhotoOutcome outcome = identify(*classifier, photos[next++]);
    if (outcome.error) status = kExitFailure;
    std::cout << (json ? jsonLine(outcome) : humanLine(outcome)) << std::endl;
    loop->async(identifyNext);
  };
  loop->async(identifyNext);
  int result = loop->run();
  DispatchQueue::installMain(previousMain);
  return result;
}

}  // namespace
