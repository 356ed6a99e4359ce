/*
 * Supplies the two engines a model can run on. The oneDNN engine wraps a network, returns the
 * chosen scores ahead of the requested inner tensors, and keeps a refitted network for each
 * further picture size, shared between threads. The OpenCV engine is built inside a separately
 * loaded module; the code here works out the layer names to try for the inner tensors and passes
 * them along in a request.
 */
#include "MLModelEngines.h"

#include <map>
#include <mutex>
#include <utility>

#include "InferenceNetwork.h"
#include "LoadableModule.h"
#include "OnnxReader.h"
#include "OpenCvDnnModule.h"

namespace {

// Relies on the network listing the graph's own outputs first and the requested inner tensors
// after them. The networks made for other sizes are read with the same scores_ index.
class OneDnnEngine final : public MLModel::Engine {
 public:
  OneDnnEngine(std::shared_ptr<InferenceNetwork> network, std::size_t scores, std::vector<std::string> innerTensors)
      : network_(std::move(network)), scores_(scores), innerTensors_(std::move(innerTensors)) {}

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
    // The count is the product of the output's dimensions, so a 1 x 1000 output gives 1000 scores.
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
    // The scores are taken first, whatever their place in the graph, because callers read them
    // from the front.
    take((*outputs)[scores_]);
    // With two graph outputs, one inner tensor and scores_ = 1, outputs holds three tensors and
    // graphOutputs is 2. The result is then tensor 1 followed by tensor 2, and tensor 0 is
    // dropped.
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
    // Needs no lock, because network_ is not reassigned after construction. The dimensions are in
    // NCHW order, so height comes before width.
    if (dims.size() == 4 && dims[2] == height && dims[3] == width) return network_;
    // Held while a network is being made, so two threads asking for the same new size share one. A
    // thread that wants another resized network waits meanwhile.
    std::lock_guard lock(mutex_);
    auto& slot = sized_[{height, width}];
    if (!slot) {
      auto made = network_->resized(height, width);
      if (!made) {
        // Removes the null entry that operator[] has just inserted. The slot reference is dead
        // after this, so only made is used.
        sized_.erase({height, width});
        return made.error();
      }
      slot = std::move(*made);
    }
    // Returns a copy of the shared_ptr, which the caller can use after the lock is released.
    return slot;
  }

  std::shared_ptr<InferenceNetwork> network_;
  // Index into network_->outputs().
  std::size_t scores_;
  std::vector<std::string> innerTensors_;
  mutable std::mutex mutex_;  // guards sized_
  // Keyed by height, then width. Entries stay as long as the engine does.
  mutable std::map<std::pair<int, int>, std::shared_ptr<InferenceNetwork>> sized_;
};

// The names OpenCV's importer may have given the layer made from the node
// whose first output is `tensor`: after the node, or after that output when
// the node has no name.
std::vector<std::string> layerNamesMaking(const NetworkGraph& graph, const std::string& tensor) {
  std::vector<std::string> names;
  for (const auto& node : graph.nodes) {
    // Only a node's first output is compared, so a tensor that is some node's second output gets
    // no names from that node.
    if (node.outputs.empty() || node.outputs.front() != tensor) continue;
    // The order is the order of trying. Node "conv5" making "t1" gives "onnx_node!conv5",
    // "onnx_node_output_0!t1" and "t1".
    if (!node.name.empty()) names.push_back("onnx_node!" + node.name);
    names.push_back("onnx_node_output_0!" + tensor);
    names.push_back(tensor);
  }
  return names;
}

}  // namespace

Result<std::unique_ptr<MLModel::Engine>> makeOneDnnEngine(const std::filesystem::path& onnxFile,
                                                          const MLModelDescription& description,
                                                          const std::vector<std::string>& innerTensors) {
  auto network = InferenceNetwork::create(onnxFile, {.extraOutputs = innerTensors, .inputSize = std::nullopt});
  if (!network) return network.error();
  const auto& input = (*network)->input();
  const auto& image = description.imageInput;
  // The shape must match exactly, batch of one included, because the preprocessor makes tensors of
  // the size the metadata gives.
  if (input.dims != std::vector<std::int64_t>{1, 3, image.height, image.width}) {
    std::string dims;
    for (auto d : input.dims) dims += (dims.empty() ? "" : " x ") + std::to_string(d);
    return Error{Error::Kind::invalidData, "the network takes " + dims + " but metadata.json describes a " +
                                               std::to_string(image.width) + " x " + std::to_string(image.height) +
                                               " picture"};
  }
  // The scores are the output the metadata names, else the graph's first.
  const auto& outputs = (*network)->outputs();
  // Leaves the inner tensors at the end out of the search, so one of them cannot be taken for the
  // scores. If no name matches, index 0 stands.
  std::size_t graphOutputs = outputs.size() - innerTensors.size();
  std::size_t scores = 0;
  for (std::size_t i = 0; i < graphOutputs; ++i) {
    if (outputs[i].name == description.predictedProbabilitiesName) scores = i;
  }
  return std::unique_ptr<MLModel::Engine>(std::make_unique<OneDnnEngine>(*network, scores, innerTensors));
}

Result<std::unique_ptr<MLModel::Engine>> makeOpenCvEngine(const std::filesystem::path& onnxFile,
                                                          const MLModelDescription& description,
                                                          const std::vector<std::string>& innerTensors) {
  OpenCvDnnRequest request{onnxFile, description.imageInput, innerTensors, {}};
  // The graph is needed only to find the nodes behind inner tensors, so without any the file is
  // not parsed here.
  if (!innerTensors.empty()) {
    auto graph = readOnnxFile(onnxFile);
    if (!graph) return graph.error();
    // One list is pushed for each inner tensor, even an empty one, which keeps innerLayerNames
    // aligned with innerTensors by index.
    for (const auto& name : innerTensors) request.innerLayerNames.push_back(layerNamesMaking(*graph, name));
  }
  auto make = LoadableModule::symbol(OpenCvDnnRequest::kModule, OpenCvDnnRequest::kMakeSymbol);
  if (!make) return Error{Error::Kind::unsupported, "OpenCV DNN is not available: " + make.error().message};
  // This kind stands if the module returns null without setting an error of its own.
  Error error{Error::Kind::internal, ""};
  // The symbol comes back untyped, so the module's function must have exactly the signature of
  // Make. The unique_ptr takes ownership of the raw pointer at once.
  std::unique_ptr<MLModel::Engine> engine(reinterpret_cast<OpenCvDnnRequest::Make>(*make)(request, error));
  if (!engine) return error;
  return engine;
}
