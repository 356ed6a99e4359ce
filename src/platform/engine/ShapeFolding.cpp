/*
 * Turns a network graph into one with fixed shapes in a forward and a backward pass. The forward
 * pass keeps two maps that grow node by node: the type and shape of each tensor seen so far, and
 * the contents of those known already. Each node is folded through foldNode, or gets its output
 * shapes from inferOutputs and is kept to run, or is noted as impossible. The backward pass then
 * starts at the wanted outputs and drops nodes, shapes and constants that nothing needs. The nodes
 * must come in an order where producers precede readers.
 */
#include "ShapeFolding.h"

#include <set>

#include "ShapeInference.h"

namespace {

Error invalid(std::string message) { return Error{Error::Kind::invalidData, std::move(message)}; }

// Lists the names in sorted order without duplicates, because they come from a set: {"b", "a"}
// gives "a, b".
std::string joined(const std::set<std::string>& names) {
  std::string text;
  for (const auto& name : names) text += (text.empty() ? "" : ", ") + name;
  return text;
}

}  // namespace

Result<FoldedGraph> foldShapes(NetworkGraph graph, const std::vector<std::string>& extraOutputs) {
  FoldedGraph folded;
  folded.opsetVersion = graph.opsetVersion;
  folded.constants = std::move(graph.constants);
  for (const auto& [name, tensor] : folded.constants) folded.values[name] = {tensor.type, tensor.dims};
  for (const auto& input : graph.inputs) {
    ValueInfo info{input.type, input.dims};
    for (std::size_t i = 0; i < info.dims.size(); ++i) {
      // A negative size marks a symbolic dimension, so {-1, 3, 224, 224} becomes {1, 3, 224, 224},
      // while {1, 3, -1, 224} is refused.
      if (info.dims[i] >= 0) continue;
      if (i != 0) {
        return Error{Error::Kind::unsupported, "input \"" + input.name + "\" has a size that is not fixed"};
      }
      info.dims[i] = 1;  // one picture at a time
    }
    folded.values[input.name] = info;
    folded.inputs.push_back(input.name);
  }

  // Walk the nodes in order: fold what can be folded, infer the rest, and
  // note every operator without a mapping so one error can list them all.
  InferenceContext context{folded.values, folded.constants, graph.opsetVersion};
  std::set<std::string> unknown;  // outputs of nodes that cannot run
  std::set<std::string> missingOperators;
  std::vector<GraphNode> computed;
  for (const auto& node : graph.nodes) {
    bool readsUnknown = false;
    for (const auto& name : node.inputs) {
      if (name.empty()) continue;
      if (unknown.contains(name)) {
        readsUnknown = true;
      } else if (!folded.values.contains(name)) {
        return invalid(node.label() + " reads \"" + name + "\", which no earlier node makes (corrupt or truncated)");
      }
    }
    auto markUnknown = [&] {
      for (const auto& name : node.outputs) unknown.insert(name);
    };
    // Nothing can be inferred from an unknown input, so the node only passes the unknown state on
    // to its outputs. That lets the walk reach later nodes instead of stopping at the first gap.
    if (readsUnknown) {
      if (!isMappedOperator(node) && !isFoldableOperator(node)) missingOperators.insert(node.label());
      markUnknown();
      continue;
    }
    if (isFoldableOperator(node)) {
      auto constants = foldNode(node, context);
      if (!constants) return constants.error();
      // An empty result is no error: an input is only known at run time, so the node falls through
      // to the mapped operators below.
      if (*constants) {
        if ((*constants)->size() != node.outputs.size()) return invalid(node.label() + " has the wrong number of outputs");
        for (std::size_t i = 0; i < node.outputs.size(); ++i) {
          auto& tensor = (**constants)[i];
          // The context refers to these maps, so the next node already sees this result as a
          // constant.
          folded.values[node.outputs[i]] = {tensor.type, tensor.dims};
          folded.constants[node.outputs[i]] = std::move(tensor);
        }
        continue;
      }
    }
    if (!isMappedOperator(node)) {
      missingOperators.insert(node.domain.empty() ? node.opType : node.domain + "." + node.opType);
      markUnknown();
      continue;
    }
    auto outputs = inferOutputs(node, context);
    if (!outputs) {
      // Only unsupported cases are collected; invalid data ends the walk at once.
      if (outputs.error().kind != Error::Kind::unsupported) return outputs.error();
      missingOperators.insert(outputs.error().message);
      markUnknown();
      continue;
    }
    if (outputs->size() != node.outputs.size()) return invalid(node.label() + " has the wrong number of outputs");
    for (std::size_t i = 0; i < node.outputs.size(); ++i) folded.values[node.outputs[i]] = (*outputs)[i];
    computed.push_back(node);
  }
  // Each unknown tensor stems from an entry in this set, so past this check no output is unknown.
  if (!missingOperators.empty()) {
    return Error{Error::Kind::unsupported, "no kernel for " + joined(missingOperators)};
  }

  for (const auto& output : graph.outputs) folded.outputs.push_back(output.name);
  for (const auto& extra : extraOutputs) {
    if (!folded.values.contains(extra)) return invalid("the graph has no tensor named \"" + extra + "\"");
    bool listed = false;
    for (const auto& name : folded.outputs) listed = listed || name == extra;
    if (!listed) folded.outputs.push_back(extra);
  }
  for (const auto& name : folded.outputs) {
    if (!folded.values.contains(name)) return invalid("the graph's output \"" + name + "\" is never made (corrupt or truncated)");
    if (folded.constants.contains(name)) {
      return Error{Error::Kind::unsupported, "the output \"" + name + "\" is a constant"};
    }
  }

  // Keep only the nodes some wanted output depends on, and the tensors they touch.
  std::set<std::string> needed(folded.outputs.begin(), folded.outputs.end());
  std::vector<GraphNode> live;
  // Going backwards meets a node's readers before the node itself, so one pass is enough.
  // Inserting at the front restores the running order.
  for (auto node = computed.rbegin(); node != computed.rend(); ++node) {
    bool used = false;
    for (const auto& name : node->outputs) used = used || needed.contains(name);
    if (!used) continue;
    for (const auto& name : node->inputs) {
      if (!name.empty()) needed.insert(name);
    }
    live.insert(live.begin(), *node);
  }
  // Inputs stay listed even when no remaining node reads them, so each name in folded.inputs keeps
  // its shape.
  for (const auto& name : folded.inputs) needed.insert(name);
  for (auto value = folded.values.begin(); value != folded.values.end();) {
    bool keep = needed.contains(value->first);
    // A live node may have outputs nobody reads; their shapes are kept too.
    for (const auto& node : live) {
      for (const auto& name : node.outputs) keep = keep || name == value->first;
    }
    value = keep ? std::next(value) : folded.values.erase(value);
  }
  for (auto constant = folded.constants.begin(); constant != folded.constants.end();) {
    constant = needed.contains(constant->first) ? std::next(constant) : folded.constants.erase(constant);
  }
  folded.nodes = std::move(live);
  return folded;
}
