/*
 * Works out the element type and dims of a node's outputs from the shapes of its inputs, and
 * computes outright the nodes whose inputs are constants. Both entry points, inferOutputs and
 * foldNode, choose by operator name and read tensors through an InferenceContext they do not
 * change. foldNode calls inferOutputs for the reshaping operators, so a constant folded that way
 * must be listed in the context's values as well as in its constants. Both report failures as
 * Errors that start with the node's label.
 */
#include "ShapeInference.h"

#include <algorithm>
#include <cstring>
#include <numeric>
#include <set>

namespace {

Error invalid(const GraphNode& node, const std::string& why) {
  return Error{Error::Kind::invalidData, node.label() + ": " + why};
}
Error unsupported(const GraphNode& node, const std::string& why) {
  return Error{Error::Kind::unsupported, node.label() + ": " + why};
}

// Multiplies dims[from] up to but not including dims[to], with `to` cut to the rank. An empty
// range gives 1, so a scalar counts as one element and an axis at either end needs no special
// case.
std::int64_t product(const std::vector<std::int64_t>& dims, std::size_t from = 0, std::size_t to = SIZE_MAX) {
  std::int64_t n = 1;
  for (std::size_t i = from; i < std::min(to, dims.size()); ++i) n *= dims[i];
  return n;
}

// Turns a negative axis into one counted from the front: -1 at rank 4 becomes 3. The range check
// treats rank 0 as 1, so a scalar accepts axis 0 but not -1.
std::optional<std::int64_t> normalisedAxis(std::int64_t axis, std::size_t rank) {
  if (axis < 0) axis += std::int64_t(rank);
  if (axis < 0 || axis >= std::int64_t(std::max<std::size_t>(rank, 1))) return std::nullopt;
  return axis;
}

// A quantised output has the type of its zero point. When that input is omitted the type is uint8;
// when it is named but unknown to the context, the type stays undefined.
ElementType zeroPointType(const GraphNode& node, std::size_t index, const InferenceContext& context) {
  const std::string& name = node.input(index);
  if (name.empty()) return ElementType::uint8;
  auto* info = context.value(name);
  return info ? info->type : ElementType::undefined;
}

// The caller keeps `dims` in step with the number of values, as nothing compares them here. Empty
// dims with one value make a scalar.
ConstantTensor int64Tensor(const std::vector<std::int64_t>& values, std::vector<std::int64_t> dims) {
  ConstantTensor tensor{ElementType::int64, std::move(dims), {}};
  tensor.bytes.writable().assign(reinterpret_cast<const char*>(values.data()), values.size() * 8);
  return tensor;
}

// Unsqueeze and Squeeze take their axes from an attribute before opset 13,
// from a second input after.
std::optional<std::vector<std::int64_t>> axesOf(const GraphNode& node, const InferenceContext& context) {
  if (node.has("axes")) return node.intsAttribute("axes");
  // Having no axes is a valid answer, not a failure: squeezed() then drops every dimension of 1
  // and unsqueezed() adds none. nullopt is kept for axes that exist but are not constant.
  if (node.input(1).empty()) return std::vector<std::int64_t>{};
  if (auto* axes = context.constant(node.input(1))) return axes->integers();
  return std::nullopt;
}

// Axes count positions in the result, so they are checked against the rank after insertion.
Result<std::vector<std::int64_t>> unsqueezed(const GraphNode& node, std::vector<std::int64_t> dims,
                                             const std::vector<std::int64_t>& axes) {
  std::size_t rank = dims.size() + axes.size();
  std::vector<std::int64_t> sorted;
  for (auto axis : axes) {
    auto at = normalisedAxis(axis, rank);
    if (!at) return invalid(node, "an axis is out of range");
    sorted.push_back(*at);
  }
  // Ascending order makes each insertion land at its final position. Dims {3,4} with axes {3,0}
  // become {1,3,4} and then {1,3,4,1}; inserting at 3 first would go past the end of the two dims.
  std::sort(sorted.begin(), sorted.end());
  for (auto axis : sorted) dims.insert(dims.begin() + axis, 1);
  return dims;
}

// With axes {0}, dims {1,3,1} become {3,1}; without axes they become {3}. The set lets an axis be
// named twice, for instance as 0 and as -3, without harm.
Result<std::vector<std::int64_t>> squeezed(const GraphNode& node, const std::vector<std::int64_t>& dims,
                                           const std::vector<std::int64_t>& axes) {
  std::set<std::int64_t> drop;
  for (auto axis : axes) {
    auto at = normalisedAxis(axis, dims.size());
    if (!at || dims[std::size_t(*at)] != 1) return invalid(node, "squeezes an axis that is not 1");
    drop.insert(*at);
  }
  std::vector<std::int64_t> result;
  for (std::size_t i = 0; i < dims.size(); ++i) {
    if (axes.empty() ? dims[i] != 1 : !drop.contains(std::int64_t(i))) result.push_back(dims[i]);
  }
  return result;
}

// Gives {batch, output channels, height, width}. inferOutputs has already checked input 0, so only
// the weights (input 3) are tested for null.
Result<std::vector<std::int64_t>> convolutionDims(const GraphNode& node, const InferenceContext& context) {
  auto* x = context.value(node.input(0));
  auto* w = context.value(node.input(3));
  if (!w || x->dims.size() != 4 || w->dims.size() != 4) return unsupported(node, "only 2-D convolutions run here");
  auto group = node.intAttribute("group", 1);
  // The weights' second dimension counts channels per group: 32 input channels in 32 groups need
  // weights of {32,1,h,w}. Testing group < 1 first keeps the remainder from dividing by zero.
  if (group < 1 || x->dims[1] != w->dims[1] * group || w->dims[0] % group != 0) {
    return invalid(node, "the weights do not fit the input's channels");
  }
  auto kernel = node.intsAttribute("kernel_shape", {w->dims[2], w->dims[3]});
  auto strides = node.intsAttribute("strides", {1, 1});
  auto dilations = node.intsAttribute("dilations", {1, 1});
  auto pads = node.intsAttribute("pads", {0, 0, 0, 0});
  auto autoPad = node.textAttribute("auto_pad", "NOTSET");
  if (autoPad != "NOTSET" && autoPad != "VALID") return unsupported(node, "auto_pad " + autoPad + " is not handled");
  // The lengths are tested before any element is read, and the loop below relies on them too.
  if (kernel.size() != 2 || strides.size() != 2 || dilations.size() != 2 || pads.size() != 4 ||
      kernel[0] != w->dims[2] || kernel[1] != w->dims[3]) {
    return invalid(node, "kernel, strides, dilations or pads do not fit a 2-D convolution");
  }
  std::vector<std::int64_t> out{x->dims[0], w->dims[0], 0, 0};
  for (int i = 0; i < 2; ++i) {
    // The room left for the kernel to move once it is placed. `pads` holds both leading pads
    // first, then both trailing ones. An input of 224 with pads 1 and 1, kernel 3 and dilation 1
    // leaves 224 + 2 - 2 - 1 = 223, and stride 2 then gives 223 / 2 + 1 = 112.
    std::int64_t extent = x->dims[2 + i] + pads[i] + pads[2 + i] - dilations[i] * (kernel[i] - 1) - 1;
    // A negative extent must be caught before the division, which rounds towards zero: -1 / 2 + 1
    // would pass for an output of 1.
    if (strides[i] < 1 || dilations[i] < 1 || pads[i] < 0 || pads[2 + i] < 0 || extent < 0) {
      return invalid(node, "the kernel does not fit the input");
    }
    out[2 + i] = extent / strides[i] + 1;
  }
  return out;
}

}  // namespace

// The pointer leads into the context's own map, so it is good only while that entry stays. nullptr
// just means that the tensor is not a known constant; each caller decides whether that is an
// error.
const ConstantTensor* InferenceContext::constant(const std::string& name) const {
  auto found = constants.find(name);
  return found == constants.end() ? nullptr : &found->second;
}

const ValueInfo* InferenceContext::value(const std::string& name) const {
  auto found = values.find(name);
  return found == values.end() ? nullptr : &found->second;
}

// Reshape, Squeeze, Unsqueeze and Identity are listed both here and in isFoldableOperator, since
// they can be folded on constants and mapped on computed tensors. The com.microsoft domain is
// accepted for two operators only.
bool isMappedOperator(const GraphNode& node) {
  static const std::set<std::string> kMapped = {"QuantizeLinear", "DequantizeLinear", "QLinearConv", "QLinearAdd",
                                                "QLinearGlobalAveragePool", "QLinearMatMul", "Softmax", "Slice",
                                                "Reshape", "Flatten", "Squeeze", "Unsqueeze", "Identity"};
  return node.domain.empty() ? kMapped.contains(node.opType)
                             : node.domain == "com.microsoft" && (node.opType == "QLinearAdd" ||
                                                                  node.opType == "QLinearGlobalAveragePool");
}

bool isFoldableOperator(const GraphNode& node) {
  static const std::set<std::string> kFoldable = {"Shape", "Gather", "Unsqueeze", "Squeeze", "Concat",
                                                  "Reshape", "Cast", "Constant", "Identity"};
  return node.domain.empty() && kFoldable.contains(node.opType);
}

// Resolves the special entries of a Reshape target: 0 copies the input's dimension at the same
// position unless `allowZero`, and a single -1 takes what is left. From {2,3,4}, target {0,-1}
// gives 2 for the first entry, then 24 / 2 = 12, so {2,12}.
Result<std::vector<std::int64_t>> reshapedDims(const std::vector<std::int64_t>& from,
                                               const std::vector<std::int64_t>& target, bool allowZero) {
  std::vector<std::int64_t> dims = target;
  std::int64_t known = 1;
  int inferred = -1;
  for (std::size_t i = 0; i < dims.size(); ++i) {
    // Copied before the tests below, so that the copied size is counted in `known`.
    if (dims[i] == 0 && !allowZero) {
      if (i >= from.size()) return Error{Error::Kind::invalidData, "Reshape copies a dimension the input lacks"};
      dims[i] = from[i];
    }
    if (dims[i] == -1) {
      if (inferred >= 0) return Error{Error::Kind::invalidData, "Reshape infers more than one dimension"};
      inferred = int(i);
    } else if (dims[i] < 0) {
      return Error{Error::Kind::invalidData, "Reshape asks for a negative dimension"};
    } else {
      known *= dims[i];
    }
  }
  std::int64_t count = product(from);
  if (inferred >= 0) {
    // `known` is 0 when a dimension of 0 was kept or copied; the test guards the remainder and the
    // division after it.
    if (known == 0 || count % known != 0) return Error{Error::Kind::invalidData, "Reshape cannot infer a dimension"};
    dims[std::size_t(inferred)] = count / known;
  } else if (known != count) {
    return Error{Error::Kind::invalidData, "Reshape changes the number of elements"};
  }
  return dims;
}

// Gives a start and a size for every dimension of the input, whichever axes the node names.
Result<SliceWindow> sliceWindow(const GraphNode& node, const std::vector<std::int64_t>& dims,
                                const InferenceContext& context) {
  std::vector<std::int64_t> starts, ends, axes, steps;
  // Before opset 10 the window comes from attributes, which have no steps; afterwards it comes
  // from inputs 1 to 4.
  if (context.opsetVersion < 10 || node.has("starts")) {
    starts = node.intsAttribute("starts");
    ends = node.intsAttribute("ends");
    axes = node.intsAttribute("axes");
  } else {
    auto read = [&](std::size_t index, std::vector<std::int64_t>& into) {
      // An omitted input leaves its list empty, which is no failure; only a named input that is
      // not constant makes this return false.
      if (node.input(index).empty()) return true;
      auto* tensor = context.constant(node.input(index));
      if (!tensor) return false;
      into = tensor->integers();
      return true;
    };
    if (!read(1, starts) || !read(2, ends) || !read(3, axes) || !read(4, steps)) {
      return unsupported(node, "starts, ends, axes and steps must be known when the model loads");
    }
  }
  if (axes.empty()) {
    axes.resize(starts.size());
    std::iota(axes.begin(), axes.end(), 0);
  }
  if (starts.size() != ends.size() || axes.size() != starts.size() || (!steps.empty() && steps.size() != starts.size())) {
    return invalid(node, "starts, ends, axes and steps differ in length");
  }
  // Starts as the whole tensor, so axes the node leaves out keep start 0 and their full size.
  SliceWindow window{std::vector<std::int64_t>(dims.size(), 0), dims};
  for (std::size_t i = 0; i < axes.size(); ++i) {
    if (!steps.empty() && steps[i] != 1) return unsupported(node, "only steps of 1 are handled");
    auto axis = normalisedAxis(axes[i], dims.size());
    if (!axis) return invalid(node, "an axis is out of range");
    std::int64_t size = dims[std::size_t(*axis)];
    // Negative positions count from the end, and anything beyond the tensor is cut to it. For a
    // size of 10, start -3 becomes 7 and a huge end becomes 10, a window of 3.
    auto clamp = [size](std::int64_t at) { return std::clamp(at < 0 ? at + size : at, std::int64_t{0}, size); };
    std::int64_t begin = clamp(starts[i]), end = clamp(ends[i]);
    window.starts[std::size_t(*axis)] = begin;
    // An end before its start makes an empty window, not a negative size.
    window.sizes[std::size_t(*axis)] = std::max<std::int64_t>(end - begin, 0);
  }
  return window;
}

// Every branch returns exactly one output. The checks here also decide which forms of an operator
// are refused as `unsupported`, so widening one means its mapping must cope with the new form.
Result<std::vector<ValueInfo>> inferOutputs(const GraphNode& node, const InferenceContext& context) {
  const ValueInfo* x = context.value(node.input(0));
  if (!x) return invalid(node, "has no input");
  const std::string& op = node.opType;
  if (op == "QuantizeLinear") return std::vector<ValueInfo>{{zeroPointType(node, 2, context), x->dims}};
  if (op == "DequantizeLinear") return std::vector<ValueInfo>{{ElementType::float32, x->dims}};
  if (op == "Softmax" || op == "Identity") return std::vector<ValueInfo>{*x};
  if (op == "QLinearConv") {
    auto dims = convolutionDims(node, context);
    if (!dims) return dims.error();
    // Quantised operators pass each tensor as a triple of data, scale and zero point. With two
    // operands the second starts at input 3 and the output's zero point is input 7; the average
    // pool has one operand, so its own is input 4.
    return std::vector<ValueInfo>{{zeroPointType(node, 7, context), *dims}};
  }
  if (op == "QLinearAdd") {
    auto* b = context.value(node.input(3));
    auto dims = b ? broadcastDims(x->dims, b->dims) : std::nullopt;
    if (!dims) return invalid(node, "the two inputs do not broadcast");
    return std::vector<ValueInfo>{{zeroPointType(node, 7, context), *dims}};
  }
  if (op == "QLinearGlobalAveragePool") {
    if (node.intAttribute("channels_last", 0) != 0) return unsupported(node, "channels_last input is not handled");
    if (x->dims.size() < 3) return invalid(node, "needs a spatial input");
    // Batch and channels stay and each spatial dimension becomes 1, so {1,1280,7,7} gives
    // {1,1280,1,1}.
    std::vector<std::int64_t> dims(x->dims.size(), 1);
    dims[0] = x->dims[0], dims[1] = x->dims[1];
    return std::vector<ValueInfo>{{zeroPointType(node, 4, context), dims}};
  }
  if (op == "QLinearMatMul") {
    auto* b = context.value(node.input(3));
    if (!b || x->dims.size() != 2 || b->dims.size() != 2) return unsupported(node, "only 2-D matrix products run here");
    if (x->dims[1] != b->dims[0]) return invalid(node, "the matrices do not fit");
    return std::vector<ValueInfo>{{zeroPointType(node, 7, context), {x->dims[0], b->dims[1]}}};
  }
  if (op == "Slice") {
    auto window = sliceWindow(node, x->dims, context);
    if (!window) return window.error();
    return std::vector<ValueInfo>{{x->type, window->sizes}};
  }
  if (op == "Reshape") {
    auto* shape = context.constant(node.input(1));
    if (!shape) return unsupported(node, "the target shape must be known when the model loads");
    auto dims = reshapedDims(x->dims, shape->integers(), node.intAttribute("allowzero", 0) != 0);
    // reshapedDims does not know the node, so its message is wrapped again to carry the label.
    if (!dims) return invalid(node, dims.error().message);
    return std::vector<ValueInfo>{{x->type, *dims}};
  }
  if (op == "Flatten") {
    auto axis = normalisedAxis(node.intAttribute("axis", 1), x->dims.size() + 1);
    if (!axis) return invalid(node, "the axis is out of range");
    // Dimensions before the axis are multiplied into the first and the rest into the second:
    // {2,3,4} at axis 1 gives {2,12}, and at axis 0 gives {1,24}.
    return std::vector<ValueInfo>{{x->type, {product(x->dims, 0, std::size_t(*axis)), product(x->dims, std::size_t(*axis))}}};
  }
  if (op == "Squeeze" || op == "Unsqueeze") {
    auto axes = axesOf(node, context);
    if (!axes) return unsupported(node, "the axes must be known when the model loads");
    auto dims = op == "Squeeze" ? squeezed(node, x->dims, *axes) : unsqueezed(node, x->dims, *axes);
    if (!dims) return dims.error();
    return std::vector<ValueInfo>{{x->type, *dims}};
  }
  return unsupported(node, "is not handled");
}

// Has three outcomes: the constant results, an empty optional when the node cannot be computed
// from what is known, and an Error when it is malformed or of a form not handled. An empty
// optional is thus no failure.
Result<std::optional<std::vector<ConstantTensor>>> foldNode(const GraphNode& node, const InferenceContext& context) {
  using Folded = std::optional<std::vector<ConstantTensor>>;
  const std::string& op = node.opType;
  if (op == "Constant") {
    auto found = node.attributes.find("value");
    if (found != node.attributes.end() && found->second.kind == NodeAttribute::Kind::tensor) {
      return Folded{{found->second.t}};
    }
    if (node.has("value_ints")) return Folded{{int64Tensor(node.intsAttribute("value_ints"), {std::int64_t(node.intsAttribute("value_ints").size())})}};
    if (node.has("value_int")) return Folded{{int64Tensor({node.intAttribute("value_int", 0)}, {})}};
    return unsupported(node, "only tensor and integer constants are handled");
  }
  // Needs only the input's dims, not its contents, so it is handled before the inputs are required
  // to be constants.
  if (op == "Shape") {
    auto* x = context.value(node.input(0));
    if (!x) return Folded{};
    auto rank = std::int64_t(x->dims.size());
    auto start = std::clamp(node.intAttribute("start", 0) < 0 ? node.intAttribute("start", 0) + rank : node.intAttribute("start", 0), std::int64_t{0}, rank);
    // Clamping from `start` upwards keeps the range from running backwards. For {1,3,224,224},
    // start -2 becomes 2 and the default end is 4, which gives {224,224}.
    auto end = std::clamp(node.intAttribute("end", rank) < 0 ? node.intAttribute("end", rank) + rank : node.intAttribute("end", rank), start, rank);
    std::vector<std::int64_t> dims(x->dims.begin() + start, x->dims.begin() + end);
    return Folded{{int64Tensor(dims, {std::int64_t(dims.size())})}};
  }
  std::vector<const ConstantTensor*> inputs;
  for (const auto& name : node.inputs) {
    if (name.empty()) {
      // Keeps the place of an omitted input, so that positions in `inputs` match the node's; later
      // code must test for null.
      inputs.push_back(nullptr);
      continue;
    }
    auto* tensor = context.constant(name);
    if (!tensor) return Folded{};
    inputs.push_back(tensor);
  }
  if (inputs.empty() || !inputs[0]) return Folded{};
  // The copy brings along the type, dims and bytes; the branches below replace only what their
  // operator changes.
  ConstantTensor result = *inputs[0];
  if (op == "Identity") return Folded{{result}};
  if (op == "Reshape" || op == "Unsqueeze" || op == "Squeeze") {
    // Only the dims change, as these operators keep the elements in the same row-major order.
    auto info = inferOutputs(node, context);
    if (!info) return info.error();
    result.dims = info->front().dims;
    return Folded{{result}};
  }
  if (op == "Cast") {
    auto to = node.intAttribute("to", 0);
    auto values = inputs[0]->integers();
    // The count check refuses tensors for which integers() does not give one value per element, as
    // the bytes would then not match the dims.
    if (to != 7 || values.size() != std::size_t(inputs[0]->count())) return unsupported(node, "only casts of integers to int64 are folded");
    return Folded{{int64Tensor(values, inputs[0]->dims)}};
  }
  if (op == "Gather") {
    if (inputs.size() < 2 || !inputs[1]) return invalid(node, "has no indices");
    auto axis = normalisedAxis(node.intAttribute("axis", 0), inputs[0]->dims.size());
    std::size_t size = elementSize(inputs[0]->type);
    if (!axis || size == 0) return unsupported(node, "gathers from a tensor it cannot read");
    const auto& dims = inputs[0]->dims;
    // The tensor is seen as `outer` blocks of `extent` slices with `inner` elements each. Taking
    // index 2 on axis 0 from an int64 tensor of dims {4} has outer 1, extent 4 and inner 1, so it
    // copies the 8 bytes at offset 16.
    std::int64_t outer = product(dims, 0, std::size_t(*axis)), extent = dims[std::size_t(*axis)];
    std::int64_t inner = product(dims, std::size_t(*axis) + 1);
    auto indices = inputs[1]->integers();
    // The indices' own dims take the place of the gathered axis, so a scalar index removes that
    // axis.
    result.dims.assign(dims.begin(), dims.begin() + *axis);
    result.dims.insert(result.dims.end(), inputs[1]->dims.begin(), inputs[1]->dims.end());
    result.dims.insert(result.dims.end(), dims.begin() + *axis + 1, dims.end());
    std::string gathered;
    for (std::int64_t o = 0; o < outer; ++o) {
      for (auto index : indices) {
        if (index < 0) index += extent;
        if (index < 0 || index >= extent) return invalid(node, "an index is out of range");
        auto from = inputs[0]->bytes.begin() + std::ptrdiff_t(((o * extent + index) * inner) * std::int64_t(size));
        gathered.append(from, from + std::ptrdiff_t(inner * std::int64_t(size)));
      }
    }
    result.bytes = std::move(gathered);
    return Folded{{result}};
  }
  if (op == "Concat") {
    auto axis = normalisedAxis(node.intAttribute("axis", 0), inputs[0]->dims.size());
    if (!axis) return invalid(node, "the axis is out of range");
    std::size_t size = elementSize(inputs[0]->type);
    std::int64_t outer = product(inputs[0]->dims, 0, std::size_t(*axis));
    std::string joined;
    // Set to 0 because the loop adds up every input's size on this axis, the first one included.
    result.dims[std::size_t(*axis)] = 0;
    for (const auto* input : inputs) {
      if (!input || input->type != inputs[0]->type || input->dims.size() != inputs[0]->dims.size()) {
        return invalid(node, "the inputs differ in type or rank");
      }
      result.dims[std::size_t(*axis)] += input->dims[std::size_t(*axis)];
    }
    for (std::int64_t o = 0; o < outer; ++o) {
      for (const auto* input : inputs) {
        // The bytes one input adds to each outer step. Joining int64 tensors {2,1} and {2,2} on
        // axis 1 takes 8 and then 16 bytes per row, over two rows, for a result of {2,3}.
        std::int64_t chunk = product(input->dims, std::size_t(*axis)) * std::int64_t(size);
        auto from = input->bytes.begin() + std::ptrdiff_t(o * chunk);
        joined.append(from, from + std::ptrdiff_t(chunk));
      }
    }
    result.bytes = std::move(joined);
    return Folded{{result}};
  }
  return Folded{};
}

// Shapes are aligned at their last dimension and the shorter one is filled with 1s in front:
// {1,32,7,7} and {32,1,1} give {1,32,7,7}, while {2,3} and {2} do not fit, as 3 meets 2.
std::optional<std::vector<std::int64_t>> broadcastDims(const std::vector<std::int64_t>& a,
                                                       const std::vector<std::int64_t>& b) {
  std::size_t rank = std::max(a.size(), b.size());
  std::vector<std::int64_t> dims(rank);
  for (std::size_t i = 0; i < rank; ++i) {
    std::int64_t da = i < rank - a.size() ? 1 : a[i - (rank - a.size())];
    std::int64_t db = i < rank - b.size() ? 1 : b[i - (rank - b.size())];
    if (da != db && da != 1 && db != 1) return std::nullopt;
    dims[i] = std::max(da, db);
  }
  return dims;
}
