#include "MLModelEngines.h"

#include <map>
#include <mutex>
#include <utility>
#include <opencv2/core/utility.hpp>
#include <opencv2/dnn.hpp>

#include "InferenceNetwork.h"
#include "OnnxReader.h"

namespace {

class OneDnnEngine final : public MLModel::Engine {
 public:
  OneDnnEngine(std::shared_ptr<InferenceNetwork> network, std::size_t scores, std::filesystem::path onnxFile,
               std::vector<std::string> innerTensors)
      : network_(std::move(network)),
        scores_(scores),
        onnxFile_(std::move(onnxFile)),
        innerTensors_(std::move(innerTensors)) {}

  Result<std::vector<MLTensor>> run(std::span<const float> input, int threads) const override {
    return runOn(*network_, input, threads);
  }
  Result<std::vector<MLTensor>> runAt(std::span<const float> input, int width, int height,
                                      int threads) const override {
    auto network = networkFor(width, height);
    if (!network) return network.error();
    return runOn(**network, input, threads);
  }
  MLEngine kind() const override { return MLEngine::onednn; }
  std::optional<std::size_t> scoreCount() const override {
    std::size_t count = 1;
    for (auto d : network_->outputs()[scores_].dims) count *= std::size_t(d);
    return count;
  }

 private:
  Result<std::vector<MLTensor>> runOn(const InferenceNetwork& network, std::span<const float> input,
                                      int threads) const {
    auto outputs = network.run(input, threads);
    if (!outputs) return outputs.error();
    std::vector<MLTensor> tensors;
    auto take = [&](InferenceNetwork::Tensor& tensor) {
      tensors.push_back({std::move(tensor.name), std::move(tensor.dims), std::move(tensor.values)});
    };
    take((*outputs)[scores_]);
    const std::size_t graphOutputs = outputs->size() - innerTensors_.size();
    for (std::size_t i = 0; i < outputs->size(); ++i) {
      // The graph's other outputs are not asked for; only the inner tensors follow.
      if (i != scores_ && i >= graphOutputs) take((*outputs)[i]);
    }
    return tensors;
  }

  // The network folded for pictures of another size, made on first use:
  // its kernels are fitted to the size, as they are to a thread count.
  Result<std::shared_ptr<InferenceNetwork>> networkFor(int width, int height) const {
    const auto& dims = network_->input().dims;
    if (dims.size() == 4 && dims[2] == height && dims[3] == width) return network_;
    std::lock_guard lock(mutex_);
    auto& slot = sized_[{height, width}];
    if (!slot) {
      auto made = InferenceNetwork::create(onnxFile_, {.extraOutputs = innerTensors_, .inputSize = {{height, width}}});
      if (!made) {
        sized_.erase({height, width});
        return made.error();
      }
      slot = std::move(*made);
    }
    return slot;
  }

  std::shared_ptr<InferenceNetwork> network_;
  std::size_t scores_;
  std::filesystem::path onnxFile_;
  std::vector<std::string> innerTensors_;
  mutable std::mutex mutex_;  // guards sized_
  mutable std::map<std::pair<int, int>, std::shared_ptr<InferenceNetwork>> sized_;
};

class OpenCvEngine final : public MLModel::Engine {
 public:
  // `innerLayers` make the tensors named `innerTensors`, one for one.
  OpenCvEngine(cv::dnn::Net net, const MLImageInputDescription& input, std::vector<std::string> innerTensors,
               std::vector<cv::String> innerLayers)
      : net_(std::move(net)),
        inputName_(input.tensorName),
        shape_{1, 3, input.height, input.width},
        innerTensors_(std::move(innerTensors)),
        innerLayers_(std::move(innerLayers)) {}

  Result<std::vector<MLTensor>> run(std::span<const float> input, int threads) const override {
    return runAt(input, shape_[3], shape_[2], threads);
  }
  Result<std::vector<MLTensor>> runAt(std::span<const float> input, int width, int height,
                                      int threads) const override {
    static std::mutex processWide;
    std::lock_guard lock(processWide);
    try {
      cv::setNumThreads(threads);
      // A copy: OpenCV may compute a first layer in place, and the input
      // may be shared with the next model (MLInputTensorReuse).
      const int shape[] = {1, 3, height, width};
      cv::Mat tensor = cv::Mat(4, shape, CV_32F, const_cast<float*>(input.data())).clone();
      net_.setInput(tensor, inputName_);
      if (innerLayers_.empty()) {
        cv::Mat scores = net_.forward();
        const float* first = scores.ptr<float>();
        return std::vector<MLTensor>{{"scores", {1, std::int64_t(scores.total())}, {first, first + scores.total()}}};
      }
      // One pass for the scores (the last layer, as forward() takes) and the inner tensors.
      std::vector<cv::String> names{net_.getLayerNames().back()};
      names.insert(names.end(), innerLayers_.begin(), innerLayers_.end());
      std::vector<cv::Mat> outputs;
      net_.forward(outputs, names);
      std::vector<MLTensor> tensors;
      for (std::size_t i = 0; i < outputs.size(); ++i) {
        if (outputs[i].depth() != CV_32F) return Error{Error::Kind::unsupported, names[i] + " is not a float tensor"};
        std::vector<std::int64_t> dims(outputs[i].size.p, outputs[i].size.p + outputs[i].dims);
        if (i == 0) dims = {1, std::int64_t(outputs[i].total())};
        const float* data = outputs[i].ptr<float>();
        tensors.push_back({i == 0 ? "scores" : innerTensors_[i - 1], std::move(dims), {data, data + outputs[i].total()}});
      }
      return tensors;
    } catch (const cv::Exception& e) {
      return Error{Error::Kind::internal, "the model failed: " + std::string(e.err)};
    }
  }
  MLEngine kind() const override { return MLEngine::opencv; }

 private:
  mutable cv::dnn::Net net_;  // keeps its buffers between runs; guarded by the process-wide lock
  std::string inputName_;
  int shape_[4];
  std::vector<std::string> innerTensors_;
  std::vector<cv::String> innerLayers_;
};

// The layer OpenCV made from the node whose first output is `tensor`: its
// importer names a layer after the node, or after that output when the node
// has no name.
std::optional<cv::String> layerMaking(cv::dnn::Net& net, const NetworkGraph& graph, const std::string& tensor) {
  for (const auto& node : graph.nodes) {
    if (node.outputs.empty() || node.outputs.front() != tensor) continue;
    for (const auto& name : {"onnx_node!" + node.name, "onnx_node_output_0!" + tensor, tensor}) {
      if ((!node.name.empty() || name != "onnx_node!") && net.getLayerId(name) >= 0) return name;
    }
  }
  return std::nullopt;
}

}  // namespace

Result<std::unique_ptr<MLModel::Engine>> makeOneDnnEngine(const std::filesystem::path& onnxFile,
                                                          const MLModelDescription& description,
                                                          const std::vector<std::string>& innerTensors) {
  auto network = InferenceNetwork::create(onnxFile, {.extraOutputs = innerTensors, .inputSize = std::nullopt});
  if (!network) return network.error();
  const auto& input = (*network)->input();
  const auto& image = description.imageInput;
  if (input.dims != std::vector<std::int64_t>{1, 3, image.height, image.width}) {
    std::string dims;
    for (auto d : input.dims) dims += (dims.empty() ? "" : " x ") + std::to_string(d);
    return Error{Error::Kind::invalidData, "the network takes " + dims + " but metadata.json describes a " +
                                               std::to_string(image.width) + " x " + std::to_string(image.height) +
                                               " picture"};
  }
  // The scores are the output the metadata names, else the graph's first.
  const auto& outputs = (*network)->outputs();
  std::size_t graphOutputs = outputs.size() - innerTensors.size();
  std::size_t scores = 0;
  for (std::size_t i = 0; i < graphOutputs; ++i) {
    if (outputs[i].name == description.predictedProbabilitiesName) scores = i;
  }
  return std::unique_ptr<MLModel::Engine>(std::make_unique<OneDnnEngine>(*network, scores, onnxFile, innerTensors));
}

Result<std::unique_ptr<MLModel::Engine>> makeOpenCvEngine(const std::filesystem::path& onnxFile,
                                                          const MLModelDescription& description,
                                                          const std::vector<std::string>& innerTensors) {
  cv::dnn::Net net;
  try {
    net = cv::dnn::readNetFromONNX(onnxFile.string());
  } catch (const cv::Exception& e) {
    return Error{Error::Kind::invalidData, "model.onnx cannot be loaded: " + std::string(e.err)};
  }
  if (net.empty()) return Error{Error::Kind::invalidData, "model.onnx holds no network"};
  // Only the CPU exists here, whatever the configuration allows.
  net.setPreferableBackend(cv::dnn::DNN_BACKEND_OPENCV);
  net.setPreferableTarget(cv::dnn::DNN_TARGET_CPU);
  std::vector<cv::String> inner;
  if (!innerTensors.empty()) {
    auto graph = readOnnxFile(onnxFile);
    if (!graph) return graph.error();
    for (const auto& name : innerTensors) {
      auto layer = layerMaking(net, *graph, name);
      if (!layer) return Error{Error::Kind::invalidData, "model.onnx has no inner tensor named \"" + name + "\""};
      inner.push_back(*layer);
    }
  }
  return std::unique_ptr<MLModel::Engine>(
      std::make_unique<OpenCvEngine>(std::move(net), description.imageInput, innerTensors, std::move(inner)));
}
