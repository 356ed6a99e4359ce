#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "MLFeatureProvider.h"
#include "MLModelConfiguration.h"
#include "MLModelDescription.h"
#include "PixelBuffer.h"

// A compiled image classifier loaded from its folder (`<Name>.mlmodelc/`
// holding model.onnx, labels.txt and metadata.json), run on the CPU with
// OpenCV DNN. Immutable after loading and safe to use from several threads:
// evaluations of one model are serialised, since the network keeps its
// buffers between runs.
class MLModel {
 public:
  // None, with `error` naming the folder and the problem, when a file is
  // missing or unreadable, the metadata is unusable, or the number of labels
  // differs from the number of scores the network gives.
  static std::shared_ptr<MLModel> modelWithContentsOfURL(const std::filesystem::path& url,
                                                         const MLModelConfiguration& configuration,
                                                         std::string* error);
  ~MLModel();
  MLModel(const MLModel&) = delete;
  MLModel& operator=(const MLModel&) = delete;

  const MLModelDescription& modelDescription() const { return description_; }
  MLComputeUnits computeUnits() const { return computeUnits_; }

  // Runs the model on the feature named by the description's image input
  // (a pixel buffer of any size). The output holds the probabilities under
  // predictedProbabilitiesName and the best label under predictedFeatureName.
  std::shared_ptr<MLFeatureProvider> predictionFromFeatures(const MLFeatureProvider& input, std::string* error) const;

  // The probability of every class, in classLabels order, for one picture
  // (BGRA32 or ARGB32). None, with `error`, for a picture it cannot read.
  std::optional<std::vector<float>> probabilities(const PixelBuffer& image, std::string* error) const;

  struct Engine;

 private:
  MLModel(MLModelDescription description, MLComputeUnits units, std::unique_ptr<Engine> engine);

  MLModelDescription description_;
  MLComputeUnits computeUnits_;
  std::unique_ptr<Engine> engine_;
};
