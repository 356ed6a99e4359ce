#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "Bundle.h"
#include "MLModel.h"
#include "MLModelConfiguration.h"

// What the shipped classifiers' wrapper classes share: where the compiled
// model lives and how it is loaded. `Wrapper` names the resource through its
// kResourceName; `Input` and `Output` are its feature-provider classes.
// Immutable after loading; usable from any thread.
template <class Wrapper, class Input, class Output>
class CompiledModel {
 public:
  // The compiled model folder in the bundle holding the wrapper (the main
  // bundle). Missing is a packaging fault: the program stops, naming it.
  static std::filesystem::path urlOfModelInThisBundle() {
    return Bundle::main().requiredURL(Wrapper::kResourceName, "mlmodelc");
  }

  // Loads the model at `url`; a load error is passed on unchanged.
  static std::shared_ptr<Wrapper> create(const std::filesystem::path& url, const MLModelConfiguration& configuration,
                                         std::string* error) {
    auto model = MLModel::modelWithContentsOfURL(url, configuration, error);
    if (!model) return nullptr;
    return std::shared_ptr<Wrapper>(new Wrapper(std::move(model)));
  }
  static std::shared_ptr<Wrapper> create(const MLModelConfiguration& configuration, std::string* error) {
    return create(urlOfModelInThisBundle(), configuration, error);
  }

  const std::shared_ptr<const MLModel> model;

  // Runs the model directly, outside the classification requests.
  std::optional<Output> prediction(const Input& input, std::string* error) const {
    auto output = model->predictionFromFeatures(input, error);
    if (!output) return std::nullopt;
    return Output(std::move(output));
  }

 protected:
  explicit CompiledModel(std::shared_ptr<const MLModel> model) : model(std::move(model)) {}
};
