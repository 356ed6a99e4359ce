#pragma once

#include <string>
#include <vector>

// Which processors a model may run on. Only the CPU exists here, and the
// recognition code asks for it by name.
enum class MLComputeUnits : int {
  cpuOnly = 0,
};

// What runs a model's network. `automatic` takes WOOFSY_ENGINE
// ("onednn" or "opencv") when it is set, else the oneDNN int8 engine, and
// OpenCV DNN for a graph the oneDNN engine has no kernels for.
enum class MLEngine { automatic, onednn, opencv };

// Settings for loading a model. One configuration object may be shared by
// several loads; it is read, never kept, by the loader.
class MLModelConfiguration {
 public:
  MLComputeUnits computeUnits() const { return computeUnits_; }
  void setComputeUnits(MLComputeUnits units) { computeUnits_ = units; }

  // An engine named here is used or the load fails; it is not overridden
  // by WOOFSY_ENGINE.
  MLEngine preferredEngine() const { return engine_; }
  void setPreferredEngine(MLEngine engine) { engine_ = engine; }

  // Inner tensors to return with every prediction, by their names in the
  // graph (e.g. the last convolution's feature map), from either engine.
  const std::vector<std::string>& innerTensorNames() const { return innerTensors_; }
  void setInnerTensorNames(std::vector<std::string> names) { innerTensors_ = std::move(names); }

 private:
  MLComputeUnits computeUnits_ = MLComputeUnits::cpuOnly;
  MLEngine engine_ = MLEngine::automatic;
  std::vector<std::string> innerTensors_;
};
