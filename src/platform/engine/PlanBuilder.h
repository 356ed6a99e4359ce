#pragma once

#include <oneapi/dnnl/dnnl.hpp>
#include <optional>
#include <string>
#include <vector>

#include "ExecutionPlan.h"
#include "PreparedConstants.h"
#include "ShapeFolding.h"

// Internal to the engine: collects the steps of an execution plan while the
// operator mappings walk the folded graph, then lays the tensors out in one
// arena and binds every step to it.
class PlanBuilder {
 public:
  // One tensor the plan computes (or the network input).
  struct Tensor {
    std::string name;
    std::vector<std::int64_t> dims;
    dnnl::memory::desc desc;
    int aliasOf = -1;  // shares the bytes of that tensor (a reshape)
    // Quantisation of an integer tensor, as its producer declared it.
    bool quantised = false;
    float scale = 1;
    std::int32_t zeroPoint = 0;
  };
  // One argument of a step: a tensor of the plan or a constant memory.
  struct Argument {
    int key;
    int tensor = -1;
    dnnl::memory constant;
  };

  // `prepared`, when given, shares the weights' layouts with other plans;
  // `engine` must then be its engine.
  PlanBuilder(const FoldedGraph& graph, dnnl::engine engine, PreparedConstants* prepared = nullptr);

  Result<std::unique_ptr<ExecutionPlan>> build();

  // --- for the operator mappings ---
  const FoldedGraph& graph() const { return graph_; }
  const dnnl::engine& engine() const { return engine_; }
  const ConstantTensor* constant(const std::string& name) const;
  const ValueInfo& info(const std::string& name) const { return graph_.values.at(name); }
  // The tensor holding a computed value; -1 when it is a constant.
  int tensor(const std::string& name) const;
  const Tensor& tensorAt(int index) const { return tensors_[std::size_t(index)]; }
  // A new tensor for a node's output, in the layout activations use.
  int define(const std::string& name, const dnnl::memory::desc& desc);
  // A new view of `of`'s bytes under another shape.
  int alias(const std::string& name, int of, const dnnl::memory::desc& desc);
  void setQuantisation(int tensor, float scale, std::int32_t zeroPoint);
  // The tensor in plain (row-major) layout: itself, or a copy made by a reorder step.
  Result<int> plain(int tensor);
  // A constant copied into oneDNN memory of `desc` (same element type and count).
  dnnl::memory constantMemory(const dnnl::memory::desc& desc, const void* bytes);
  // A constant's bytes seen as oneDNN memory, without a copy; only to be
  // handed to reordered(), which makes the plan's own copy.
  dnnl::memory view(const dnnl::memory::desc& desc, const void* bytes) const;
  // A constant brought into the layout a primitive wants, owned by the plan
  // (and shared with the plans of its PreparedConstants).
  dnnl::memory reordered(const dnnl::memory& from, const dnnl::memory::desc& to);
  // Attributes every primitive starts from (user-owned scratchpad).
  static dnnl::primitive_attr attributes();
  // Adds a primitive to run after the steps before it; its kernel name and
  // scratchpad size come from `descriptor`.
  void addStep(std::string label, const dnnl::primitive_desc_base& descriptor, const dnnl::primitive& primitive,
               std::vector<Argument> arguments);
  // Adds a step of our own; `kernel` names it in descriptions.
  void addKernelStep(std::string label, std::string kernelName, StepKernel kernel, std::vector<Argument> arguments);

  // Layouts: integer 4-D activations are channels-last, everything else plain.
  static dnnl::memory::desc activationDesc(const std::vector<std::int64_t>& dims, ElementType type);
  static dnnl::memory::desc plainDesc(const std::vector<std::int64_t>& dims, ElementType type);
  static bool isPlain(const dnnl::memory::desc& desc);
  static std::optional<dnnl::memory::data_type> dataType(ElementType type);

 private:
  struct Step {
    std::string label;
    dnnl::primitive primitive;
    StepKernel kernel;
    dnnl::memory::desc scratchpad;
    std::vector<Argument> arguments;
    bool alone = false;
  };
  Status mapNode(const GraphNode& node);
  Status mapOperator(const GraphNode& node);
  // Whether a node is too small to share among the plan's threads.
  bool runsAlone(const GraphNode& node) const;
  Status addOutputs();
  int root(int tensor) const;

  const FoldedGraph& graph_;
  dnnl::engine engine_;
  PreparedConstants* prepared_;
  dnnl::stream stream_;
  std::vector<Tensor> tensors_;
  std::vector<Step> steps_;
  std::vector<dnnl::memory> constants_;
  std::vector<std::pair<std::string, int>> outputs_;
  int input_ = -1;
  int threads_ = 1;      // the plan's thread count
  bool alone_ = false;   // the steps being added run alone
};

// The operator mappings (OperatorMapping.cpp, ElementwiseMapping.cpp). Each
// adds the steps of one node; `unsupported` when oneDNN has no kernel for it.
Status mapQuantizeLinear(PlanBuilder& plan, const GraphNode& node);
Status mapDequantizeLinear(PlanBuilder& plan, const GraphNode& node);
Status mapQLinearConv(PlanBuilder& plan, const GraphNode& node);
Status mapQLinearMatMul(PlanBuilder& plan, const GraphNode& node);
Status mapQLinearAdd(PlanBuilder& plan, const GraphNode& node);
Status mapQLinearGlobalAveragePool(PlanBuilder& plan, const GraphNode& node);
Status mapSoftmax(PlanBuilder& plan, const GraphNode& node);
Status mapSlice(PlanBuilder& plan, const GraphNode& node);
Status mapView(PlanBuilder& plan, const GraphNode& node);

// Reads a node's scale or zero-point input, which must be a constant.
Result<std::vector<float>> constantReals(const PlanBuilder& plan, const GraphNode& node, std::size_t index);
Result<std::vector<std::int32_t>> constantZeroPoints(const PlanBuilder& plan, const GraphNode& node, std::size_t index,
                                                     std::size_t count);
Error unsupportedNode(const GraphNode& node, const std::string& why);
