#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "MLFeatureProvider.h"
#include "MLModelConfiguration.h"
#include "MLModelDescription.h"
#include "MLPredictionOptions.h"
#include "PixelBuffer.h"
#include "Result.h"

// A compiled image classifier loaded from its folder (`<Name>.mlmodelc/`
// holding model.onnx, labels.txt and metadata.json), run on the CPU: by the
// oneDNN int8 engine, or by OpenCV DNN for a graph that engine cannot run
// (see MLEngine). Immutable after loading and safe to use from several
// threads; evaluations with the same thread count are serialised, since the
// network keeps its buffers between runs.
class MLModel {
 public:
  // Loads the folder. Errors name the folder and the problem: `cannotOpen`
  // for a missing file, `invalidData` for unusable metadata or labels, a
  // corrupt or truncated model, or labels that do not match the scores,
  // `unsupported` when the engine asked for cannot run the graph. A model
  // that falls back to OpenCV DNN says so in one console line.
  static Result<std::shared_ptr<MLModel>> load(const std::filesystem::path& url,
                                               const MLModelConfiguration& configuration);

  ~MLModel();
  MLModel(const MLModel&) = delete;
  MLModel& operator=(const MLModel&) = delete;

  const MLModelDescription& modelDescription() const { return description_; }
  MLComputeUnits computeUnits() const { return computeUnits_; }
  // The engine running the network (never `automatic`) and one line saying
  // why: the oneDNN version and instruction set, or what sent the model to
  // OpenCV DNN.
  MLEngine engine() const;
  const std::string& engineNote() const { return engineNote_; }

  // One evaluation of a picture (BGRA32 or ARGB32, any size) or of an input
  // tensor already prepared (1 x 3 x height x width floats, as
  // makeInputTensor() makes it).
  Result<MLPrediction> predict(const PixelBuffer& image, const MLPredictionOptions& options = {}) const;
  Result<MLPrediction> predictTensor(std::span<const float> tensor, const MLPredictionOptions& options = {}) const;

  // One evaluation of the whole picture, without the centre crop, scaled to
  // width x height (its aspect, within rounding) rather than to the input
  // size: for a network that pools its last feature map globally, which
  // then covers the picture at the finer size. Kernels for a new size are
  // made on its first evaluation (about ten milliseconds; the weights are the
  // model's own, shared). The probabilities are the network's answer for the
  // picture at that size.
  Result<MLPrediction> predictWhole(const PixelBuffer& image, int width, int height,
                                    const MLPredictionOptions& options = {}) const;
  static constexpr int kLargestWholeSide = 2048;

  // Runs the model on the feature named by the description's image input
  // (a pixel buffer of any size). The output holds the probabilities under
  // predictedProbabilitiesName and the best label under predictedFeatureName.
  Result<std::shared_ptr<MLFeatureProvider>> predictionFromFeatures(const MLFeatureProvider& input) const;

  // The probability of every class, in classLabels order, for one picture
  // (BGRA32 or ARGB32), with the calling thread's thread count; fails for a
  // picture it cannot read.
  Result<std::vector<float>> probabilities(const PixelBuffer& image) const;

  struct Engine;

 private:
  MLModel(MLModelDescription description, MLComputeUnits units, std::unique_ptr<Engine> engine, bool logits,
          std::string engineNote);

  MLModelDescription description_;
  MLComputeUnits computeUnits_;
  std::unique_ptr<Engine> engine_;
  bool outputsLogits_;
  std::string engineNote_;
};
