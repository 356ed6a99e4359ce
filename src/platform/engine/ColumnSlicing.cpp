#include "ColumnSlicing.h"

#include <algorithm>

#include "ShapeInference.h"

namespace {

int readers(const FoldedGraph& graph, const std::string& name) {
  int count = 0;
  for (const auto& node : graph.nodes) count += int(std::count(node.inputs.begin(), node.inputs.end(), name));
  for (const auto& output : graph.outputs) count += output == name ? 1 : 0;
  return count;
}

// The columns [start, start + size) of a constant whose last dimension has
// `columns` entries; a constant of one entry per row (a broadcast) is kept.
std::optional<ConstantTensor> columnWindow(const ConstantTensor& tensor, std::int64_t columns, std::int64_t start,
                                           std::int64_t size) {
  if (tensor.count() == 1) return tensor;
  if (tensor.dims.empty() || tensor.dims.back() != columns) return std::nullopt;
  const std::size_t element = elementSize(tensor.type);
  if (element == 0 || tensor.bytes.size() != std::size_t(tensor.count()) * element) return std::nullopt;
  ConstantTensor window{tensor.type, tensor.dims, {}};
  window.dims.back() = size;
  const std::size_t rows = std::size_t(tensor.count() / columns);
  std::string& bytes = window.bytes.writable();
  for (std::size_t row = 0; row < rows; ++row) {
    bytes.append(tensor.bytes.data() + (row * std::size_t(columns) + std::size_t(start)) * element,
                 std::size_t(size) * element);
  }
  return window;
}

// The inputs of `node` that hold one value per column, by index.
std::vector<std::size_t> perColumnInputs(const GraphNode& node) {
  if (node.opType == "QLinearMatMul") return {3, 4, 5};
  if (node.opType == "QLinearAdd") return {0, 1, 2, 3, 4, 5};
  if (node.opType == "DequantizeLinear") return {1, 2};
  return {};
}

bool trySlice(FoldedGraph& graph, std::size_t sliceIndex) {
  const GraphNode& slice = graph.nodes[sliceIndex];
  const std::string& sliced = slice.input(0);
  const auto& dims = graph.values.at(sliced).dims;
  if (dims.size() != 2 || dims[0] != 1) return false;
  InferenceContext context{graph.values, graph.constants, graph.opsetVersion};
  auto window = sliceWindow(slice, dims, context);
  if (!window || window->starts[0] != 0 || window->sizes[0] != 1) return false;
  const std::int64_t columns = dims[1], start = window->starts[1], size = window->sizes[1];
  if (size <= 0 || size == columns) return false;

  // Walk back from the slice to the matrix product through steps that treat
  // every column alone, each read by the next step only.
  std::vector<std::size_t> chain;
  std::string tensor = sliced;
  while (true) {
    if (readers(graph, tensor) != 1) return false;
    auto maker = std::find_if(graph.nodes.begin(), graph.nodes.end(), [&](const GraphNode& node) {
      return std::find(node.outputs.begin(), node.outputs.end(), tensor) != node.outputs.end();
    });
    if (maker == graph.nodes.end() || maker->outputs.size() != 1) return false;
    const std::string& op = maker->opType;
    if (op != "QLinearMatMul" && op != "QLinearAdd" && op != "DequantizeLinear") return false;
    chain.push_back(std::size_t(maker - graph.nodes.begin()));
    if (op == "QLinearMatMul") break;
    // The variable input carries the columns on; an Add's other input must be
    // a constant.
    std::string next;
    for (std::size_t index : op == "QLinearAdd" ? std::vector<std::size_t>{0, 3} : std::vector<std::size_t>{0}) {
      const std::string& name = maker->input(index);
      if (graph.constants.contains(name)) continue;
      if (!next.empty()) return false;
      next = name;
    }
    if (next.empty() || graph.values.at(next).dims != dims) return false;
    tensor = next;
  }
  const GraphNode& product = graph.nodes[chain.back()];
  if (!graph.constants.contains(product.input(3)) || graph.values.at(product.input(3)).dims.size() != 2) return false;

  // Every constant that holds one value per column is cut to the window.
  std::map<std::pair<std::size_t, std::size_t>, std::string> replaced;
  for (std::size_t at : chain) {
    const GraphNode& node = graph.nodes[at];
    for (std::size_t index : perColumnInputs(node)) {
      const std::string& name = node.input(index);
      auto constant = graph.constants.find(name);
      if (name.empty() || constant == graph.constants.end()) continue;
      auto cut = columnWindow(constant->second, columns, start, size);
      if (!cut) return false;
      if (cut->count() == constant->second.count()) continue;
      replaced[{at, index}] = name + "#columns " + std::to_string(start) + "+" + std::to_string(size);
      graph.constants[replaced[{at, index}]] = *cut;
    }
  }
  for (const auto& [place, name] : replaced) {
    graph.nodes[place.first].inputs[place.second] = name;
    graph.values[name] = {graph.constants.at(name).type, graph.constants.at(name).dims};
  }
  for (std::size_t at : chain) {
    auto& info = graph.values.at(graph.nodes[at].outputs[0]);
    info.dims = {1, size};
  }
  // The last step of the chain now makes the slice's output itself.
  const std::string output = slice.outputs[0];
  graph.nodes[chain.front()].outputs[0] = output;
  graph.values.erase(sliced);
  graph.nodes.erase(graph.nodes.begin() + std::ptrdiff_t(sliceIndex));
  return true;
}

}  // namespace

void sliceClassifierColumns(FoldedGraph& graph) {
  for (std::size_t i = 0; i < graph.nodes.size(); ++i) {
    if (graph.nodes[i].opType == "Slice" && trySlice(graph, i)) --i;
  }
}
