#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "Bundle.h"
#include "MLModel.h"
#include "MLModelConfiguration.h"
#include "Result.h"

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
  static Result<std::shared_ptr<Wrapper>> create(const std::filesystem::path& url,
                                                 const MLModelConfiguration& configuration) {
    auto model = MLModel::load(url, configuration);
    if (!model) return model.error();
    return std::shared_ptr<Wrapper>(new Wrapper(std::move(*model)));
  }
  static Result<std::shared_ptr<Wrapper>> create(const MLModelConfiguration& configuration) {
    return create(urlOfModelInThisBundle(), configuration);
  }

  const std::shared_ptr<const MLModel> model;

  // Runs the model directly, outside the classification requests.
  Result<Output> prediction(const Input& input) const {
    auto output = model->predictionFromFeatures(input);
    if (!output) return output.error();
    return Output(std::move(*output));
  }

 protected:
  explicit CompiledModel(std::shared_ptr<const MLModel> model) : model(std::move(model)) {}
};
