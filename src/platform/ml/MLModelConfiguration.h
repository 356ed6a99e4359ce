#pragma once

// Which processors a model may run on. Only the CPU exists here; the other
// values are kept so code written against the full set reads the same.
enum class MLComputeUnits : int {
  cpuOnly = 0,
  cpuAndGPU = 1,
  all = 2,
  cpuAndNeuralEngine = 3,
};

// Settings for loading a model. One configuration object may be shared by
// several loads; it is read, never kept, by the loader.
class MLModelConfiguration {
 public:
  MLComputeUnits computeUnits() const { return computeUnits_; }
  void setComputeUnits(MLComputeUnits units) { computeUnits_ = units; }

 private:
  MLComputeUnits computeUnits_ = MLComputeUnits::all;
};
