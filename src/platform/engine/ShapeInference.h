#pragma once

#include <map>
#include <string>
#include <vector>

#include "NetworkGraph.h"
#include "Result.h"
#include "ShapeFolding.h"

// Per-operator rules behind foldShapes(); internal to the engine.

struct InferenceContext {
  const std::map<std::string, ValueInfo>& values;
  const std::map<std::string, ConstantTensor>& constants;
  std::int64_t opsetVersion;

  const ConstantTensor* constant(const std::string& name) const;
  const ValueInfo* value(const std::string& name) const;
};

// Operators the engine runs with kernels.
bool isMappedOperator(const GraphNode& node);

// Shape arithmetic that becomes constants when its inputs are known.
bool isFoldableOperator(const GraphNode& node);

// The outputs' types and shapes of a mapped operator whose inputs are all known.
Result<std::vector<ValueInfo>> inferOutputs(const GraphNode& node, const InferenceContext& context);

// The outputs of a foldable operator, or none when an input is not known
// (then the node must run, if it can).
Result<std::optional<std::vector<ConstantTensor>>> foldNode(const GraphNode& node, const InferenceContext& context);

// Resolves Reshape's target shape (0 copies, -1 infers) for `count` elements.
Result<std::vector<std::int64_t>> reshapedDims(const std::vector<std::int64_t>& from,
                                               const std::vector<std::int64_t>& target, bool allowZero);

// Slice's window along each axis of `dims`: starts, ends (clamped) and steps.
struct SliceWindow {
  std::vector<std::int64_t> starts, sizes;
};
Result<SliceWindow> sliceWindow(const GraphNode& node, const std::vector<std::int64_t>& dims,
                                const InferenceContext& context);
