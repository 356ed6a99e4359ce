#pragma once

#include <cstdint>
#include <string>
#include <vector>

// How many cores one evaluation of a model may use. Live camera frames run
// on one, so the capture queue never competes with the interface for the
// processor; a picked photo or a batch gets every idle core.
struct MLPredictionOptions {
  // 0: the calling thread's count (MLComputeThreads::current()).
  int threads = 0;
};

// The thread count of evaluations whose options leave it open, per calling
// thread: every core unless a Scope on that thread says otherwise.
namespace MLComputeThreads {

// The cores this process may run on (its affinity: taskset, a cpuset).
int allCores();
// The cores of this process that other programs leave free (at least one,
// at most the calling thread's count, so a Scope around a caller that asks
// for idle cores still holds), from the kernel's count of their busy time
// over the last tenth of a second or more, less this process's own. A
// thread team larger than this waits at every step for members the
// scheduler has put aside: on two busy cores a two-thread forward pass
// cost twenty times the CPU of one thread.
int idleCores();
// The team one forward pass asked to run on `threads` gets: as many while
// the cores are free, fewer, down to one, while other programs keep them
// busy. Answers are the same with any count.
int teamFor(int threads);
int current();

// Sets the calling thread's count for its lifetime; scopes nest.
class Scope {
 public:
  explicit Scope(int threads);
  ~Scope();
  Scope(const Scope&) = delete;
  Scope& operator=(const Scope&) = delete;

 private:
  int previous_;
};

}  // namespace MLComputeThreads

// One named tensor a model computed: its shape and its values in plain
// row-major order (NCHW for feature maps), dequantised.
struct MLTensor {
  std::string name;
  std::vector<std::int64_t> shape;
  std::vector<float> values;
};

// What one evaluation gives: the probability of each class in the model's
// label order, and the inner tensors the configuration asked for.
struct MLPrediction {
  std::vector<float> probabilities;
  std::vector<MLTensor> innerTensors;
};
