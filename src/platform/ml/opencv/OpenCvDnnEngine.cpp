// The OpenCV DNN module: the engine that runs a model on OpenCV's dnn,
// made by makeOpenCvEngine through OpenCvDnnRequest. Kept out of the
// programs because OpenCV's dnn brings protobuf, imgcodecs and videoio (and
// through them GDAL, FFmpeg, GStreamer), which a program whose models run
// on oneDNN would otherwise load at every start.

#include <algorithm>
#include <memory>
#include <mutex>
#include <opencv2/core/utility.hpp>
#include <opencv2/dnn.hpp>
#include <utility>

#include "OpenCvDnnModule.h"

namespace {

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

}  // namespace

extern "C" __attribute__((visibility("default"))) MLModel::Engine* woofsyMakeOpenCvDnnEngine(
    const OpenCvDnnRequest& request, Error& error) {
  cv::dnn::Net net;
  try {
    net = cv::dnn::readNetFromONNX(request.onnxFile.string());
  } catch (const cv::Exception& e) {
    error = {Error::Kind::invalidData, "model.onnx cannot be loaded: " + std::string(e.err)};
    return nullptr;
  }
  if (net.empty()) {
    error = {Error::Kind::invalidData, "model.onnx holds no network"};
    return nullptr;
  }
  // Only the CPU exists here, whatever the configuration allows.
  net.setPreferableBackend(cv::dnn::DNN_BACKEND_OPENCV);
  net.setPreferableTarget(cv::dnn::DNN_TARGET_CPU);
  std::vector<cv::String> inner;
  for (std::size_t i = 0; i < request.innerTensors.size(); ++i) {
    const auto& names = request.innerLayerNames[i];
    auto found = std::find_if(names.begin(), names.end(), [&](const std::string& name) { return net.getLayerId(name) >= 0; });
    if (found == names.end()) {
      error = {Error::Kind::invalidData, "model.onnx has no inner tensor named \"" + request.innerTensors[i] + "\""};
      return nullptr;
    }
    inner.push_back(*found);
  }
  return new OpenCvEngine(std::move(net), request.input, request.innerTensors, std::move(inner));
}
