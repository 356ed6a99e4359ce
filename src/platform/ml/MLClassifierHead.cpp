#include "MLClassifierHead.h"

#include <algorithm>
#include <map>
#include <optional>
#include <set>

#include "MatrixProduct.h"
#include "OnnxReader.h"

namespace {

Error unsupported(const std::string& why) {
  return Error{Error::Kind::unsupported, "no class activation map: " + why};
}

// Operators between the pooling and the scores that keep each value's
// meaning, only its form or scale: the walk passes straight through them.
const std::set<std::string> kPassThrough = {"Softmax", "LogSoftmax", "DequantizeLinear", "QuantizeLinear",
                                            "Identity", "Flatten",  "Reshape",          "Squeeze"};

// A fully connected layer's weights, rows x columns. Quantised weights stay
// 8-bit and are dequantised as each is read: the general model's thousand
// classes would otherwise be widened into a full float copy first, only to be
// copied again in the head's order.
struct LayerWeights {
  std::vector<std::int64_t> dims;
  std::vector<float> reals;
  const ConstantTensor* quantised = nullptr;
  std::vector<float> scales, zeros;
  bool perRow = false;  // one scale for each row, else for each column (or one for all)

  float at(std::size_t row, std::size_t column) const {
    const std::size_t columns = std::size_t(dims[1]);
    if (!quantised) return reals[row * columns + column];
    const std::uint8_t byte = quantised->data()[row * columns + column];
    const float value = quantised->type == ElementType::int8 ? float(static_cast<std::int8_t>(byte)) : float(byte);
    const std::size_t q = scales.size() == 1 ? 0 : (perRow ? row : column);
    return (value - zeros[q]) * scales[q];
  }
};

class Walk {
 public:
  explicit Walk(const NetworkGraph& graph) : graph_(graph) {
    for (const auto& node : graph.nodes) {
      for (const auto& output : node.outputs) producers_[output] = &node;
    }
  }

  // Nullptr when no node makes the tensor, as for an input of the network.
  const GraphNode* producer(const std::string& name) const {
    auto found = producers_.find(name);
    return found == producers_.end() ? nullptr : found->second;
  }
  const ConstantTensor* constant(const std::string& name) const {
    auto found = graph_.constants.find(name);
    return found == graph_.constants.end() ? nullptr : &found->second;
  }

  // The values of a constant, or of a constant dequantised by the node
  // making `name` (the quantise-dequantise form of a quantised network).
  std::optional<std::vector<float>> weights(const std::string& name, std::vector<std::int64_t>& dims) const {
    if (const auto* tensor = constant(name)) {
      dims = tensor->dims;
      return tensor->reals();
    }
    const auto* node = producer(name);
    if (!node || node->opType != "DequantizeLinear") return std::nullopt;
    const auto* values = constant(node->input(0));
    if (!values) return std::nullopt;
    dims = values->dims;
    // ONNX's default axis is 1, used when the node does not state one.
    return dequantised(*values, node->input(1), node->input(2), node->intAttribute("axis", 1));
  }

  // (q - zero point) * scale, with one scale and zero point for the whole
  // tensor or one for each index along `axis`.
  std::optional<std::vector<float>> dequantised(const ConstantTensor& values, const std::string& scaleName,
                                                const std::string& zeroName, std::int64_t axis) const {
    const auto* scale = constant(scaleName);
    if (!scale) return std::nullopt;
    auto scales = scale->reals();
    std::vector<float> zeros(scales.size(), 0.0f);
    if (const auto* zero = constant(zeroName)) zeros = zero->reals();
    auto reals = values.reals();
    if (scales.empty() || zeros.size() != scales.size()) return std::nullopt;
    const auto rank = std::int64_t(values.dims.size());
    if (axis < 0) axis += rank;
    if (axis < 0 || axis >= rank) return std::nullopt;
    std::size_t inner = 1;
    for (auto d = axis + 1; d < rank; ++d) inner *= std::size_t(values.dims[std::size_t(d)]);
    const auto along = std::size_t(values.dims[std::size_t(axis)]);
    if (scales.size() != 1 && scales.size() != along) return std::nullopt;
    // Run by run of `inner` values sharing a scale: no division per value.
    const std::size_t scaleCount = scales.size();
    for (std::size_t start = 0, run = 0; start < reals.size(); start += inner, ++run) {
      const std::size_t q = scaleCount == 1 ? 0 : run % along;
      const float zero = zeros[q], scale = scales[q];
      const std::size_t end = std::min(reals.size(), start + inner);
      for (std::size_t i = start; i < end; ++i) reals[i] = (reals[i] - zero) * scale;
    }
    return reals;
  }

  // A layer's two-dimensional weights: a constant, or a constant dequantised
  // by the node making `name`.
  std::optional<LayerWeights> layerWeights(const std::string& name) const {
    if (constant(name)) {
      LayerWeights weights;
      auto values = this->weights(name, weights.dims);
      if (!values) return std::nullopt;
      weights.reals = std::move(*values);
      return weights;
    }
    const auto* node = producer(name);
    if (!node || node->opType != "DequantizeLinear") return std::nullopt;
    const auto* values = constant(node->input(0));
    if (!values) return std::nullopt;
    return quantisedLayer(*values, node->input(1), node->input(2), node->intAttribute("axis", 1));
  }

  // As dequantised(), for a matrix whose values are read one by one.
  std::optional<LayerWeights> quantisedLayer(const ConstantTensor& values, const std::string& scaleName,
                                             const std::string& zeroName, std::int64_t axis) const {
    LayerWeights weights;
    weights.dims = values.dims;
    const bool eightBits = values.type == ElementType::int8 || values.type == ElementType::uint8;
    if (values.dims.size() != 2 || !eightBits) {
      auto reals = dequantised(values, scaleName, zeroName, axis);
      if (!reals) return std::nullopt;
      weights.reals = std::move(*reals);
      return weights;
    }
    const auto* scale = constant(scaleName);
    if (!scale) return std::nullopt;
    weights.scales = scale->reals();
    weights.zeros.assign(weights.scales.size(), 0.0f);
    if (const auto* zero = constant(zeroName)) weights.zeros = zero->reals();
    if (weights.scales.empty() || weights.zeros.size() != weights.scales.size()) return std::nullopt;
    if (axis < 0) axis += 2;
    if (axis < 0 || axis >= 2) return std::nullopt;
    const auto along = std::size_t(values.dims[std::size_t(axis)]);
    if (weights.scales.size() != 1 && weights.scales.size() != along) return std::nullopt;
    if (values.bytes.size() != std::size_t(values.dims[0] * values.dims[1])) return std::nullopt;
    weights.quantised = &values;
    weights.perRow = axis == 0;
    return weights;
  }

 private:
  const NetworkGraph& graph_;
  std::map<std::string, const GraphNode*> producers_;
};

}  // namespace

Result<MLClassifierHead> readClassifierHead(const std::filesystem::path& onnxFile) {
  auto graph = readOnnxFile(onnxFile);
  if (!graph) return graph.error();
  if (graph->outputs.empty()) return Error{Error::Kind::invalidData, "the network has no output"};
  Walk walk(*graph);

  // From the scores back to the fully connected layer, following which of
  // its outputs the scores are.
  std::string name = graph->outputs.front().name;
  std::int64_t offset = 0;
  std::optional<std::int64_t> classes;
  std::optional<std::vector<float>> bias;
  const GraphNode* layer = nullptr;
  while (!layer) {
    const GraphNode* node = walk.producer(name);
    if (!node) return unsupported("the scores come from no operator");
    const std::string& op = node->opType;
    if (kPassThrough.contains(op)) {
      name = node->input(0);
    } else if (op == "Add" || op == "QLinearAdd") {
      // The bias: the same at every position of the map.
      const std::string& a = node->input(0);
      const std::string& b = node->input(op == "Add" ? 1 : 3);
      if (walk.constant(a) && walk.constant(b)) return unsupported(node->label() + " adds two constants");
      const bool first = walk.constant(a) != nullptr;
      if (bias) return unsupported(node->label() + " adds a second bias");
      if (op == "Add") {
        std::vector<std::int64_t> biasDims;
        bias = walk.weights(first ? a : b, biasDims);
      } else if (const auto* quantised = walk.constant(first ? a : b)) {
        bias = walk.dequantised(*quantised, node->input(first ? 1 : 4), node->input(first ? 2 : 5), 0);
      }
      if (!bias) return unsupported(node->label() + " adds no constant bias");
      name = first ? b : a;
    } else if (op == "Slice") {
      const auto* starts = walk.constant(node->input(1));
      const auto* ends = walk.constant(node->input(2));
      const auto* axes = walk.constant(node->input(3));
      const auto* steps = walk.constant(node->input(4));
      bool lastAxis = !axes || (axes->integers().size() == 1 && (axes->integers()[0] == 1 || axes->integers()[0] == -1));
      bool unitStep = !steps || steps->integers() == std::vector<std::int64_t>{1};
      if (!starts || !ends || starts->integers().size() != 1 || ends->integers().size() != 1 || !lastAxis ||
          !unitStep || starts->integers()[0] < 0 || ends->integers()[0] < starts->integers()[0]) {
        return unsupported(node->label() + " is not a plain slice of the classes");
      }
      std::int64_t start = starts->integers()[0];
      if (!classes) classes = ends->integers()[0] - start;
      offset += start;
      name = node->input(0);
    } else if (op == "Gemm" || op == "MatMul" || op == "QLinearMatMul") {
      layer = node;
    } else {
      return unsupported("the scores come from " + node->label() + ", not from a fully connected layer");
    }
  }

  // The layer's weights as inputs x outputs.
  std::optional<LayerWeights> values;
  if (layer->opType == "QLinearMatMul") {
    if (const auto* quantised = walk.constant(layer->input(3))) {
      values = walk.quantisedLayer(*quantised, layer->input(4), layer->input(5), 1);
    }
  } else {
    values = walk.layerWeights(layer->input(1));
  }
  if (!values || values->dims.size() != 2) {
    return unsupported(layer->label() + " has no constant two-dimensional weights");
  }
  const auto& dims = values->dims;
  if (layer->opType == "Gemm" && layer->intAttribute("transA", 0) != 0) {
    return unsupported(layer->label() + " transposes its input");
  }
  const bool transposed = layer->opType == "Gemm" && layer->intAttribute("transB", 0) != 0;
  const auto inputs = std::size_t(transposed ? dims[1] : dims[0]);
  const auto outputs = std::int64_t(transposed ? dims[0] : dims[1]);
  const std::int64_t count = std::min(classes.value_or(outputs), outputs - offset);
  if (count <= 0) return unsupported("the scores take no output of " + layer->label());
  if (!bias && layer->opType == "Gemm" && !layer->input(2).empty()) {
    std::vector<std::int64_t> biasDims;
    bias = walk.weights(layer->input(2), biasDims);
    if (!bias) return unsupported(layer->label() + " has no constant bias");
    if (layer->floatAttribute("beta", 1.0f) != 1.0f) {
      for (float& value : *bias) value *= layer->floatAttribute("beta", 1.0f);
    }
  }
  if (bias && bias->size() != 1 && bias->size() != std::size_t(outputs)) {
    return unsupported(layer->label() + "'s bias does not fit its outputs");
  }

  // From the layer's input back to the pooling and the map it averages.
  name = layer->input(0);
  std::string featureMap;
  while (featureMap.empty()) {
    const GraphNode* node = walk.producer(name);
    if (!node) return unsupported(layer->label() + " does not read a pooled feature map");
    if (node->opType == "GlobalAveragePool" || node->opType == "QLinearGlobalAveragePool") {
      featureMap = node->input(0);
    } else if (kPassThrough.contains(node->opType) && node->opType.find("Softmax") == std::string::npos) {
      name = node->input(0);
    } else {
      return unsupported(layer->label() + " reads " + node->label() + ", not a global average pooling");
    }
  }
  // A quantised map is asked for in its dequantised form, where the network has one.
  for (const auto& node : graph->nodes) {
    if (node.opType == "DequantizeLinear" && node.input(0) == featureMap) {
      featureMap = node.outputs.front();
      break;
    }
  }

  MLClassifierHead head;
  head.featureMapName = featureMap;
  head.channels = inputs;
  head.bias.assign(std::size_t(count), 0.0f);
  if (bias) {
    for (std::int64_t c = 0; c < count; ++c) head.bias[std::size_t(c)] = (*bias)[bias->size() == 1 ? 0 : std::size_t(offset + c)];
  }
  head.weights.resize(std::size_t(count) * inputs);
  // Transposed in tiles: a column at a time would miss the cache on every
  // value of a layer of a thousand classes.
  constexpr std::size_t kTile = 32;
  const auto first = std::size_t(offset);
  for (std::size_t c0 = 0; c0 < std::size_t(count); c0 += kTile) {
    const std::size_t c1 = std::min(std::size_t(count), c0 + kTile);
    for (std::size_t k0 = 0; k0 < inputs; k0 += kTile) {
      const std::size_t k1 = std::min(inputs, k0 + kTile);
      for (std::size_t c = c0; c < c1; ++c) {
        for (std::size_t k = k0; k < k1; ++k) {
          head.weights[c * inputs + k] = transposed ? values->at(first + c, k) : values->at(k, first + c);
        }
      }
    }
  }
  return head;
}

std::vector<float> scoresAtEveryPosition(const MLClassifierHead& head, const MLTensor& features, int threads) {
  const auto& shape = features.shape;
  if (shape.size() != 4 || shape[0] != 1 || shape[1] <= 0 || std::size_t(shape[1]) != head.channels ||
      shape[2] <= 0 || shape[3] <= 0 || features.values.size() != std::size_t(shape[1] * shape[2] * shape[3]) ||
      head.classes() == 0) {
    return {};
  }
  const std::size_t positions = std::size_t(shape[2] * shape[3]), classes = head.classes();
  std::vector<float> scores(positions * classes);
  // The map holds each channel's plane in turn (channels x positions) and the
  // weights each class's channels (classes x channels): both are read
  // transposed.
  multiplyMatrices(features.values, true, head.weights, true, scores, positions, head.channels, classes,
                   threads > 0 ? threads : MLComputeThreads::current());
  if (head.bias.size() == classes) {
    for (std::size_t p = 0; p < positions; ++p) {
      float* row = scores.data() + p * classes;
      for (std::size_t c = 0; c < classes; ++c) row[c] += head.bias[c];
    }
  }
  return scores;
}
