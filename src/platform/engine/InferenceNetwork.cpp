/*
 * Turns an ONNX model into a network that runs on oneDNN. Both create() overloads and resized()
 * end in prepare(), which folds the graph for its input size and trims classifier columns.
 * Execution plans are built from that graph, one per thread count, and kept for later calls of
 * run() and describe(). Networks made by resized() have their own plans but share the prepared
 * weights.
 */
#include "InferenceNetwork.h"

#include <oneapi/dnnl/dnnl.hpp>

#include <algorithm>
#include <map>
#include <mutex>
#include <thread>

#include "ColumnSlicing.h"
#include "ExecutionPlan.h"
#include "OnnxReader.h"
#include "PreparedConstants.h"
#include "ShapeFolding.h"
#include "ThreadCount.h"

namespace {

// Limits requested counts and detected cores alike, so a network holds at most 64 plans.
constexpr int kMostThreads = 64;

// Zero or a negative number asks for all available cores; a larger request is cut, so 100 becomes
// 64.
int threadCount(int requested) {
  return requested <= 0 ? InferenceNetwork::availableCores() : std::min(requested, kMostThreads);
}

std::string isaName(dnnl::cpu_isa isa) {
  switch (isa) {
    case dnnl::cpu_isa::sse41: return "SSE4.1";
    case dnnl::cpu_isa::avx: return "AVX";
    case dnnl::cpu_isa::avx2: return "AVX2";
    case dnnl::cpu_isa::avx2_vnni: return "AVX2 with VNNI";
    case dnnl::cpu_isa::avx512_core: return "AVX-512";
    case dnnl::cpu_isa::avx512_core_vnni: return "AVX-512 with VNNI";
    case dnnl::cpu_isa::avx512_core_bf16: return "AVX-512 with VNNI and BF16";
    case dnnl::cpu_isa::avx512_core_amx: return "AVX-512 with AMX";
    default: return "a generic instruction set";
  }
}

}  // namespace

struct InferenceNetwork::Implementation {
  // The graph as read, and how it was folded: resized() folds it again. Its
  // constants' bytes are the folded graph's own, shared.
  NetworkGraph source;
  Options options;
  FoldedGraph graph;
  TensorShape input;
  std::vector<TensorShape> outputs;
  std::mutex mutex;  // guards `plans`; each plan guards its own runs
  // Keyed by thread count. A built plan is never taken out, and it sits behind its own pointer, so
  // adding other counts does not move it.
  std::map<int, std::unique_ptr<ExecutionPlan>> plans;
  // Shared with the networks resized() makes from this one.
  std::shared_ptr<PreparedConstants> prepared = std::make_shared<PreparedConstants>();

  // Building happens under the lock: two callers asking for the same new count get one plan, while
  // callers for other counts wait meanwhile. The pointer returned stays valid after the lock is
  // released, for as long as the network lives.
  Result<ExecutionPlan*> plan(int threads) {
    std::lock_guard lock(mutex);
    auto& slot = plans[threads];
    if (!slot) {
      // oneDNN sizes its kernels for the thread count in force on this thread, so the scope must
      // be open before the build starts.
      ThreadCountScope scope(threads);
      auto built = buildExecutionPlan(graph, prepared.get());
      if (!built) {
        // The lookup above left an empty slot, which is removed so that the map holds only
        // finished plans. The next call with this count tries again.
        plans.erase(threads);
        return built.error();
      }
      slot = std::move(*built);
    }
    return slot.get();
  }
};

InferenceNetwork::InferenceNetwork(std::unique_ptr<Implementation> implementation)
    : implementation_(std::move(implementation)) {}

// Defined here because destroying the unique_ptr needs the complete Implementation.
InferenceNetwork::~InferenceNetwork() = default;

Result<std::shared_ptr<InferenceNetwork>> InferenceNetwork::create(const std::filesystem::path& onnxFile,
                                                                   const Options& options) {
  auto graph = readOnnxFile(onnxFile);
  if (!graph) return graph.error();
  return prepare(std::move(*graph), options);
}

Result<std::shared_ptr<InferenceNetwork>> InferenceNetwork::create(std::span<const std::uint8_t> onnxBytes,
                                                                   const Options& options) {
  auto graph = readOnnxModel(onnxBytes);
  if (!graph) return graph.error();
  return prepare(std::move(*graph), options);
}

// Starts from the graph as it was read, not the folded one, whose shapes are already fixed to the
// present size. The other options, such as extra outputs, carry over.
Result<std::shared_ptr<InferenceNetwork>> InferenceNetwork::resized(std::int64_t height, std::int64_t width) const {
  Options options = implementation_->options;
  options.inputSize = {{height, width}};
  return prepare(implementation_->source, options, implementation_->prepared);
}

Result<std::shared_ptr<InferenceNetwork>> InferenceNetwork::prepare(NetworkGraph graph, const Options& options,
                                                                    std::shared_ptr<PreparedConstants> prepared) {
  auto implementation = std::make_unique<Implementation>();
  // Must be read before the next line moves the pointer away and leaves it null.
  const bool resized = prepared != nullptr;
  if (prepared) implementation->prepared = std::move(prepared);
  // Copied before the size below is written in and before folding consumes the graph, so a later
  // resized() finds the model's own shapes.
  implementation->source = graph;
  implementation->options = options;
  if (options.inputSize) {
    if (graph.inputs.size() != 1 || graph.inputs[0].dims.size() != 4) {
      return Error{Error::Kind::unsupported, "only a network with one picture input reads another size"};
    }
    const auto [height, width] = *options.inputSize;
    if (height <= 0 || width <= 0) return Error{Error::Kind::invalidData, "a picture size must be positive"};
    // The input is NCHW, so only height and width change: {1, 3, 224, 224} with a size of 256 by
    // 320 becomes {1, 3, 256, 320}.
    graph.inputs[0].dims[2] = height, graph.inputs[0].dims[3] = width;
  }
  auto folded = foldShapes(std::move(graph), options.extraOutputs);
  if (!folded) return folded.error();
  implementation->graph = std::move(*folded);
  // Needs the shapes and constants that folding worked out, and must come before the first plan,
  // since plans are built from this graph.
  sliceClassifierColumns(implementation->graph);
  const auto& values = implementation->graph.values;
  if (implementation->graph.inputs.size() != 1) {
    return Error{Error::Kind::unsupported, "only networks with one input run here"};
  }
  implementation->input = {implementation->graph.inputs[0], values.at(implementation->graph.inputs[0]).dims};
  for (const auto& name : implementation->graph.outputs) implementation->outputs.push_back({name, values.at(name).dims});
  // The one-thread primitives are made now, so a network that cannot run
  // fails here rather than on its first picture. One thread is what live
  // frames use, and making them wakes no thread team. A network made again
  // for another size has proved itself: it makes the kernels its first run
  // asks for, on a photo's thread count often not one.
  if (!resized) {
    auto plan = implementation->plan(1);
    if (!plan) return plan.error();
  }
  return std::shared_ptr<InferenceNetwork>(new InferenceNetwork(std::move(implementation)));
}

const InferenceNetwork::TensorShape& InferenceNetwork::input() const { return implementation_->input; }

const std::vector<InferenceNetwork::TensorShape>& InferenceNetwork::outputs() const {
  return implementation_->outputs;
}

// The plan is fetched and run under the same count, because its kernels were sized for it. Runs
// with different counts use different plans and do not wait for each other's arena.
Result<std::vector<InferenceNetwork::Tensor>> InferenceNetwork::run(std::span<const float> input, int threads) const {
  int count = threadCount(threads);
  auto plan = implementation_->plan(count);
  if (!plan) return plan.error();
  ThreadCountScope scope(count);
  auto outputs = (*plan)->run(input);
  if (!outputs) return outputs.error();
  std::vector<Tensor> tensors;
  for (auto& output : *outputs) tensors.push_back({output.name, output.dims, std::move(output.values)});
  return tensors;
}

// Builds the plan if no run has asked for this count yet. A failure comes back as a single line
// holding the error message.
std::vector<std::string> InferenceNetwork::describe(int threads) const {
  auto plan = implementation_->plan(threadCount(threads));
  if (!plan) return {plan.error().message};
  return (*plan)->describe();
}

int InferenceNetwork::availableCores() {
#if DNNL_CPU_THREADING_RUNTIME == DNNL_RUNTIME_OMP
  return std::clamp(omp_get_num_procs(), 1, kMostThreads);
#else
  // hardware_concurrency() may answer 0 when the number is unknown; the lower bound turns that
  // into one thread.
  return std::clamp(int(std::thread::hardware_concurrency()), 1, kMostThreads);
#endif
}

// The threading runtime is fixed when the program is compiled, while the version and the
// instruction set are asked of the library at run time.
std::string InferenceNetwork::runtimeDescription() {
  const dnnl_version_t* version = dnnl_version();
#if DNNL_CPU_THREADING_RUNTIME == DNNL_RUNTIME_OMP
  const char* runtime = "OpenMP";
#elif DNNL_CPU_THREADING_RUNTIME == DNNL_RUNTIME_TBB
  const char* runtime = "TBB";
#else
  const char* runtime = "sequential";
#endif
  return "oneDNN " + std::to_string(version->major) + "." + std::to_string(version->minor) + "." +
         std::to_string(version->patch) + " (" + runtime + " threads), " + isaName(dnnl::get_effective_cpu_isa());
}
