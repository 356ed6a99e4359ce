#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "MLModel.h"
#include "MLPredictionOptions.h"
#include "Result.h"

// Internal to platform/ml: the two ways a model's network runs. An engine is
// made by the loader and then only run; run() is safe from several threads.
struct MLModel::Engine {
  virtual ~Engine() = default;
  // One forward pass on a 1 x 3 x height x width float tensor with
  // `threads` intra-op threads (> 0). The scores come first, then the inner
  // tensors asked for at load.
  virtual Result<std::vector<MLTensor>> run(std::span<const float> input, int threads) const = 0;
  // The same on a 1 x 3 x height x width tensor of another size, for a
  // network that reads any size (see MLModel::predictWhole).
  virtual Result<std::vector<MLTensor>> runAt(std::span<const float> input, int width, int height,
                                              int threads) const = 0;
  virtual MLEngine kind() const = 0;
  // The number of scores, when the engine knows it without a run.
  virtual std::optional<std::size_t> scoreCount() const { return std::nullopt; }
};

// oneDNN's int8 kernels; `unsupported` for a graph they cannot run.
Result<std::unique_ptr<MLModel::Engine>> makeOneDnnEngine(const std::filesystem::path& onnxFile,
                                                          const MLModelDescription& description,
                                                          const std::vector<std::string>& innerTensors);

// OpenCV DNN, backend OPENCV, target CPU. OpenCV's thread count is one
// setting for the whole process, so its forward passes are serialised
// process-wide to give each the count it asked for. Inner tensors are
// found through the graph's node making them, after which OpenCV names its
// layer. Runs in the OpenCV DNN module (OpenCvDnnModule.h), loaded by the
// first such engine; `unsupported` when the module is not installed.
Result<std::unique_ptr<MLModel::Engine>> makeOpenCvEngine(const std::filesystem::path& onnxFile,
                                                          const MLModelDescription& description,
                                                          const std::vector<std::string>& innerTensors);
