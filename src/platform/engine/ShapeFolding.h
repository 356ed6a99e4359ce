#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "NetworkGraph.h"
#include "Result.h"

// The element type and the fixed size of one tensor of a folded graph.
struct ValueInfo {
  ElementType type = ElementType::undefined;
  std::vector<std::int64_t> dims;
};

// A graph ready for mapping onto kernels: every tensor has a fixed shape,
// shape arithmetic (Shape, Gather, Unsqueeze, Squeeze, Concat, Reshape, Cast
// and Constant on known values) is replaced by its constant result, and only
// the nodes that lead to a wanted output remain.
struct FoldedGraph {
  std::int64_t opsetVersion = 0;
  std::vector<std::string> inputs;   // the network's variable inputs
  std::vector<std::string> outputs;  // the graph's outputs, then the extra ones asked for
  std::map<std::string, ValueInfo> values;  // every tensor the remaining nodes read or write
  std::map<std::string, ConstantTensor> constants;
  std::vector<GraphNode> nodes;  // to run, in order
};

// Folds `graph` for one picture at a time: a symbolic first (batch)
// dimension of an input becomes 1. `extraOutputs` names inner tensors the
// caller wants besides the graph's outputs.
//
// Errors: `unsupported` lists every operator type the engine has no mapping
// for (or a symbolic dimension other than the batch); `invalidData` names a
// node that reads a tensor nothing makes, a shape that does not fit, or an
// extra output the graph does not have.
// The graph's constants move into the result.
Result<FoldedGraph> foldShapes(NetworkGraph graph, const std::vector<std::string>& extraOutputs);

// Broadcasts two shapes the way elementwise operators do; none when they do
// not fit.
std::optional<std::vector<std::int64_t>> broadcastDims(const std::vector<std::int64_t>& a,
                                                       const std::vector<std::int64_t>& b);
