#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <oneapi/dnnl/dnnl.hpp>
#include <span>
#include <string>
#include <vector>

#include "Result.h"
#include "ShapeFolding.h"

// Internal to the engine: the oneDNN primitives of one folded graph, created
// for one intra-op thread count, with every constant already in the layout
// its kernel reads and one arena for all intermediate tensors.
//
// Built once (PlanBuilder) and then only run. run() may be called from any
// thread; runs of one plan are serialised because they share the arena.

struct PlanOutput {
  std::string name;
  std::vector<std::int64_t> dims;
  dnnl::memory memory;  // plain float32, inside the arena
};

using StepArguments = std::unordered_map<int, dnnl::memory>;
// A step of our own, for work no primitive does as fast; it reads and
// writes the memories of its arguments on the calling thread.
using StepKernel = std::function<void(const StepArguments&)>;

struct PlanStep {
  std::string label;  // what the step computes, for descriptions
  dnnl::primitive primitive;  // empty when `kernel` does the work
  StepKernel kernel;
  StepArguments arguments;
  bool alone = false;  // runs on the calling thread only, however many the plan has
};

class ExecutionPlan {
 public:
  struct Output {
    std::string name;
    std::vector<std::int64_t> dims;
    std::vector<float> values;
  };

  ExecutionPlan(dnnl::engine engine, std::vector<std::uint8_t> arenaBytes, std::vector<std::uint8_t> scratchpad)
      : engine_(std::move(engine)), stream_(engine_), arena_(std::move(arenaBytes)), scratchpad_(std::move(scratchpad)) {}

  // `input` is the network's one float input, laid out NCHW.
  Result<std::vector<Output>> run(std::span<const float> input);

  // One line per step: what it computes and the kernel oneDNN chose.
  std::vector<std::string> describe() const;

  // Filled by the builder.
  std::vector<PlanStep> steps;
  std::vector<PlanOutput> outputs;
  std::vector<dnnl::memory> inputViews;  // bound to the caller's values for each run
  std::size_t inputCount = 0;
  std::vector<dnnl::memory> constants;  // kept alive for the steps that read them
  std::uint8_t* arena() { return arena_.data(); }
  std::uint8_t* scratchpad() { return scratchpad_.data(); }
  const dnnl::engine& engine() const { return engine_; }

 private:
  std::mutex mutex_;
  dnnl::engine engine_;
  dnnl::stream stream_;
  std::vector<std::uint8_t> arena_;
  std::vector<std::uint8_t> scratchpad_;
};

class PreparedConstants;

// Builds a plan on the calling thread; oneDNN sizes its kernels for the
// intra-op thread count in force there. With `prepared`, weights another plan
// of it already brought into a kernel's layout are not prepared again.
Result<std::unique_ptr<ExecutionPlan>> buildExecutionPlan(const FoldedGraph& graph,
                                                          PreparedConstants* prepared = nullptr);
