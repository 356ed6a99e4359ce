/*
 * Evaluates an ONNX model with plain loops, one node at a time, to give the numbers the engines
 * are measured against. The model is read, its shapes are folded, and then a map from value name
 * to tensor is seeded with the constants and the input. Each node looks up its inputs in that map
 * and stores its first output there, so a producer must come before its consumers. Quantised
 * operators subtract zero points, compute on integers or scaled floats, and go through
 * `requantised` once per output element. The whole map is returned, intermediates included.
 */
#include "ReferenceNetwork.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "OnnxReader.h"
#include "ShapeFolding.h"
#include "ShapeInference.h"

namespace {

using Values = std::map<std::string, ReferenceTensor>;

// Empty dims give 1, the size of a scalar, and a zero dimension gives 0. The 64-bit seed keeps the
// product in 64 bits.
std::int64_t count(const std::vector<std::int64_t>& dims) {
  return std::accumulate(dims.begin(), dims.end(), std::int64_t{1}, std::multiplies<>());
}

// Float constants fill `reals`; all other types fill `integers`, narrowed to 32 bits.
ReferenceTensor fromConstant(const ConstantTensor& constant) {
  ReferenceTensor tensor{constant.type, constant.dims, {}, {}};
  if (constant.type == ElementType::float32) {
    tensor.reals = constant.reals();
  } else {
    for (auto v : constant.integers()) tensor.integers.push_back(std::int32_t(v));
  }
  return tensor;
}

// Every type except int8 gets the range 0 to 255. Clamping comes before the cast, so a float too
// large for an int32 is never converted: 300 gives 255, and -200 as int8 gives -128.
std::int32_t saturate(ElementType type, float value) {
  float low = type == ElementType::int8 ? -128 : 0, high = type == ElementType::int8 ? 127 : 255;
  return std::int32_t(std::clamp(value, low, high));
}

// Rounds half to even (the default rounding mode), adds the zero point, and
// saturates to the type.
std::int32_t requantised(float value, std::int32_t zeroPoint, ElementType type) {
  // Rounding must come before the zero point is added, since an odd zero point would flip the
  // ties: 2.5 with zero point 3 gives 2 + 3 = 5, whereas rounding 5.5 would give 6.
  return saturate(type, std::nearbyint(value) + float(zeroPoint));
}

// Null means the name has no value. Callers test for it only where an input is optional, as with
// weight zero points; required inputs are dereferenced directly.
const ReferenceTensor* find(const Values& values, const std::string& name) {
  auto found = values.find(name);
  return found == values.end() ? nullptr : &found->second;
}

float scalarReal(const Values& values, const std::string& name) { return find(values, name)->reals.at(0); }

std::int32_t zeroPoint(const Values& values, const std::string& name) {
  return name.empty() ? 0 : find(values, name)->integers.at(0);
}

// Without a zero point the quantised type is uint8, the ONNX default.
ElementType zeroPointType(const Values& values, const std::string& name) {
  return name.empty() ? ElementType::uint8 : find(values, name)->type;
}

// Sums one output channel at a time in `acc`, adding one weight's contribution to the whole output
// plane per pass, then requantises that plane.
ReferenceTensor convolution(const GraphNode& node, const Values& values, const ValueInfo& out) {
  const auto& x = *find(values, node.input(0));
  const auto& w = *find(values, node.input(3));
  const auto& wScales = find(values, node.input(4))->reals;
  const auto* wZero = find(values, node.input(5));
  const auto* bias = node.input(8).empty() ? nullptr : find(values, node.input(8));
  float xScale = scalarReal(values, node.input(1)), yScale = scalarReal(values, node.input(6));
  std::int32_t xZero = zeroPoint(values, node.input(2)), yZero = zeroPoint(values, node.input(7));
  auto group = node.intAttribute("group", 1);
  auto strides = node.intsAttribute("strides", {1, 1});
  auto dilations = node.intsAttribute("dilations", {1, 1});
  auto pads = node.intsAttribute("pads", {0, 0, 0, 0});
  std::int64_t channels = x.dims[1], height = x.dims[2], width = x.dims[3];
  std::int64_t outChannels = out.dims[1], outHeight = out.dims[2], outWidth = out.dims[3];
  std::int64_t kh = w.dims[2], kw = w.dims[3], perGroupIn = channels / group, perGroupOut = outChannels / group;
  ReferenceTensor y{out.type, out.dims, {}, std::vector<std::int32_t>(std::size_t(count(out.dims)))};
  // Removing the input zero point once up front leaves a single multiply-add for the innermost
  // loop.
  std::vector<std::int32_t> shifted(x.integers.size());
  for (std::size_t i = 0; i < shifted.size(); ++i) shifted[i] = x.integers[i] - xZero;
  std::vector<std::int32_t> acc(std::size_t(outHeight * outWidth));
  for (std::int64_t oc = 0; oc < outChannels; ++oc) {
    // An output channel reads only its own group's inputs: with 4 outputs in 2 groups, channel 3
    // belongs to group 1 and its input planes start at perGroupIn.
    std::int64_t g = oc / perGroupOut;
    std::size_t s = wScales.size() == 1 ? 0 : std::size_t(oc);
    std::int32_t wz = wZero ? wZero->integers.at(wZero->integers.size() == 1 ? 0 : std::size_t(oc)) : 0;
    // The bias is already in units of xScale times the weight scale with zero point 0, so it can
    // start the sum directly.
    std::fill(acc.begin(), acc.end(), bias ? bias->integers[std::size_t(oc)] : 0);
    for (std::int64_t ic = 0; ic < perGroupIn; ++ic) {
      const std::int32_t* plane = shifted.data() + (g * perGroupIn + ic) * height * width;
      for (std::int64_t ky = 0; ky < kh; ++ky) {
        for (std::int64_t kx = 0; kx < kw; ++kx) {
          std::int32_t wv = w.integers[std::size_t(((oc * perGroupIn + ic) * kh + ky) * kw + kx)] - wz;
          // Only the outputs whose window reaches inside the input: padding
          // is a real zero and adds nothing.
          std::int64_t offset = kx * dilations[1] - pads[1];
          // Rounds up to the first output whose column is not negative. With left pad 1, stride 2
          // and kx 0 the offset is -1, so firstX is (1 + 1) / 2 = 1, which reads column 1.
          std::int64_t firstX = std::max<std::int64_t>(0, (-offset + strides[1] - 1) / strides[1]);
          std::int64_t endX = std::min<std::int64_t>(outWidth, (width - 1 - offset) / strides[1] + 1);
          // Division truncates towards zero, so endX alone would not exclude this case: with width
          // - 1 - offset = -1 and stride 2 it is still 1, and output 0 would read past the row.
          if (width - 1 - offset < 0) continue;
          for (std::int64_t oy = 0; oy < outHeight; ++oy) {
            std::int64_t iy = oy * strides[0] - pads[0] + ky * dilations[0];
            if (iy < 0 || iy >= height) continue;
            const std::int32_t* row = plane + iy * width;
            std::int32_t* sums = acc.data() + oy * outWidth;
            for (std::int64_t ox = firstX; ox < endX; ++ox) sums[ox] += row[ox * strides[1] + offset] * wv;
          }
        }
      }
    }
    // The sums are in units of xScale times the weight scale; dividing by yScale turns them into
    // output steps.
    float scale = xScale * wScales[s] / yScale;
    for (std::int64_t i = 0; i < outHeight * outWidth; ++i) {
      y.integers[std::size_t(oc * outHeight * outWidth + i)] = requantised(float(acc[std::size_t(i)]) * scale, yZero, out.type);
    }
  }
  return y;
}

// Multiplies two matrices, rows by depth and depth by columns. The scale and zero point of `b` may
// be single values or one per column.
ReferenceTensor matrixProduct(const GraphNode& node, const Values& values, const ValueInfo& out) {
  const auto& a = *find(values, node.input(0));
  const auto& b = *find(values, node.input(3));
  const auto& bScales = find(values, node.input(4))->reals;
  const auto* bZero = find(values, node.input(5));
  float aScale = scalarReal(values, node.input(1)), yScale = scalarReal(values, node.input(6));
  std::int32_t aZero = zeroPoint(values, node.input(2)), yZero = zeroPoint(values, node.input(7));
  std::int64_t rows = a.dims[0], depth = a.dims[1], columns = b.dims[1];
  ReferenceTensor y{out.type, out.dims, {}, std::vector<std::int32_t>(std::size_t(rows * columns))};
  for (std::int64_t r = 0; r < rows; ++r) {
    for (std::int64_t c = 0; c < columns; ++c) {
      std::int32_t bz = bZero ? bZero->integers.at(bZero->integers.size() == 1 ? 0 : std::size_t(c)) : 0;
      std::int64_t acc = 0;
      for (std::int64_t k = 0; k < depth; ++k) {
        acc += std::int64_t(a.integers[std::size_t(r * depth + k)] - aZero) * (b.integers[std::size_t(k * columns + c)] - bz);
      }
      float scale = aScale * bScales[bScales.size() == 1 ? 0 : std::size_t(c)] / yScale;
      y.integers[std::size_t(r * columns + c)] = requantised(float(acc) * scale, yZero, out.type);
    }
  }
  return y;
}

// Index of the broadcast input element for output element `index`.
std::size_t broadcastIndex(std::size_t index, const std::vector<std::int64_t>& outDims,
                           const std::vector<std::int64_t>& inDims) {
  // Peels off coordinates from the last dimension, with the shapes aligned on the right. For
  // output {2, 3} and input {2, 1}, index 4 is row 1, column 1; the column adds nothing because
  // its extent is 1, so the result is 1.
  std::size_t result = 0, stride = 1;
  std::size_t offset = outDims.size() - inDims.size();
  for (std::size_t d = outDims.size(); d-- > 0;) {
    std::size_t coordinate = index % std::size_t(outDims[d]);
    index /= std::size_t(outDims[d]);
    // Leading dimensions the input lacks are skipped only after `index` has been divided.
    if (d < offset) continue;
    std::int64_t extent = inDims[d - offset];
    if (extent != 1) result += coordinate * stride;
    stride *= std::size_t(extent);
  }
  return result;
}

ReferenceTensor addition(const GraphNode& node, const Values& values, const ValueInfo& out) {
  const auto& a = *find(values, node.input(0));
  const auto& b = *find(values, node.input(3));
  float cScale = scalarReal(values, node.input(6));
  // Both inputs are brought to output steps and added as floats, so rounding happens once. With
  // ratios 0.5 and 1, offsets 3 and 2 sum to 3.5 and round to 4.
  float ratioA = scalarReal(values, node.input(1)) / cScale, ratioB = scalarReal(values, node.input(4)) / cScale;
  std::int32_t aZero = zeroPoint(values, node.input(2)), bZero = zeroPoint(values, node.input(5));
  std::int32_t cZero = zeroPoint(values, node.input(7));
  ReferenceTensor y{out.type, out.dims, {}, std::vector<std::int32_t>(std::size_t(count(out.dims)))};
  for (std::size_t i = 0; i < y.integers.size(); ++i) {
    float sum = ratioA * float(a.integers[broadcastIndex(i, out.dims, a.dims)] - aZero) +
                ratioB * float(b.integers[broadcastIndex(i, out.dims, b.dims)] - bZero);
    y.integers[i] = requantised(sum, cZero, out.type);
  }
  return y;
}

ReferenceTensor averagePool(const GraphNode& node, const Values& values, const ValueInfo& out) {
  const auto& x = *find(values, node.input(0));
  float xScale = scalarReal(values, node.input(1)), yScale = scalarReal(values, node.input(3));
  std::int32_t xZero = zeroPoint(values, node.input(2)), yZero = zeroPoint(values, node.input(4));
  std::int64_t planes = x.dims[0] * x.dims[1], size = x.dims[2] * x.dims[3];
  ReferenceTensor y{out.type, out.dims, {}, std::vector<std::int32_t>(std::size_t(planes))};
  for (std::int64_t p = 0; p < planes; ++p) {
    std::int64_t sum = 0;
    for (std::int64_t i = 0; i < size; ++i) sum += x.integers[std::size_t(p * size + i)] - xZero;
    // The sum stays an exact integer, and the division by `size` is part of the scale, so the mean
    // is rounded once: a sum of 10 over 4 elements at equal scales is 2.5 and gives 2.
    y.integers[std::size_t(p)] = requantised(float(sum) * (xScale / (yScale * float(size))), yZero, out.type);
  }
  return y;
}

ReferenceTensor softmax(const GraphNode& node, const Values& values, std::int64_t opset) {
  ReferenceTensor y = *find(values, node.input(0));
  auto rank = std::int64_t(y.dims.size());
  auto axis = node.intAttribute("axis", opset < 13 ? 1 : -1);
  if (axis < 0) axis += rank;
  std::int64_t outer = 1, extent = 1, inner = 1;
  for (std::int64_t d = 0; d < rank; ++d) {
    // Before opset 13 softmax runs over the axis and everything after it as one block; from 13 on
    // it runs along the axis alone. Dims {2, 3, 4} with axis 1 split into outer 2, extent 12,
    // inner 1 in the first case and 2, 3, 4 in the second.
    if (opset < 13) (d < axis ? outer : extent) *= y.dims[std::size_t(d)];
    else (d < axis ? outer : d == axis ? extent : inner) *= y.dims[std::size_t(d)];
  }
  for (std::int64_t o = 0; o < outer; ++o) {
    for (std::int64_t i = 0; i < inner; ++i) {
      auto at = [&](std::int64_t e) -> float& { return y.reals[std::size_t((o * extent + e) * inner + i)]; };
      double top = at(0), sum = 0;
      // Subtracting the largest score keeps every exponent at or below zero, so exp cannot
      // overflow, and the ratios stay the same.
      for (std::int64_t e = 1; e < extent; ++e) top = std::max(top, double(at(e)));
      for (std::int64_t e = 0; e < extent; ++e) sum += std::exp(double(at(e)) - top);
      // Overwrites the scores in place, so `top` and `sum` must be complete by now.
      for (std::int64_t e = 0; e < extent; ++e) at(e) = float(std::exp(double(at(e)) - top) / sum);
    }
  }
  return y;
}

ReferenceTensor slice(const GraphNode& node, const Values& values, const FoldedGraph& graph) {
  const auto& x = *find(values, node.input(0));
  InferenceContext context{graph.values, graph.constants, graph.opsetVersion};
  auto window = sliceWindow(node, x.dims, context);
  ReferenceTensor y{x.type, window->sizes, {}, {}};
  std::vector<std::int64_t> at(x.dims.size(), 0);
  for (std::int64_t i = 0; i < count(window->sizes); ++i) {
    std::int64_t rest = i, source = 0, stride = 1;
    for (std::size_t d = x.dims.size(); d-- > 0;) {
      // Takes the output coordinate, shifts it by the window start, and weighs it with the input's
      // stride. For input {4, 5}, starts {1, 2} and sizes {2, 3}, element 4 is at (1, 1) and comes
      // from (2, 3), index 13.
      source += (rest % window->sizes[d] + window->starts[d]) * stride;
      rest /= window->sizes[d];
      stride *= x.dims[d];
    }
    if (x.type == ElementType::float32) y.reals.push_back(x.reals[std::size_t(source)]);
    else y.integers.push_back(x.integers[std::size_t(source)]);
  }
  return y;
}

}  // namespace

// Failures to read or fold the model come back as errors. Only the graph's first input is fed,
// from `input`.
Result<std::map<std::string, ReferenceTensor>> runReference(std::span<const std::uint8_t> model,
                                                            std::span<const float> input,
                                                            const std::vector<std::string>& extraOutputs) {
  auto graph = readOnnxModel(model);
  if (!graph) return graph.error();
  auto folded = foldShapes(std::move(*graph), extraOutputs);
  if (!folded) return folded.error();
  Values values;
  for (const auto& [name, constant] : folded->constants) values[name] = fromConstant(constant);
  const auto& inputInfo = folded->values.at(folded->inputs.at(0));
  values[folded->inputs[0]] = {ElementType::float32, inputInfo.dims, {input.begin(), input.end()}, {}};
  for (const auto& node : folded->nodes) {
    const ValueInfo& out = folded->values.at(node.outputs[0]);
    const auto& x = *find(values, node.input(0));
    ReferenceTensor y{out.type, out.dims, {}, {}};
    const std::string& op = node.opType;
    if (op == "QuantizeLinear") {
      float scale = scalarReal(values, node.input(1));
      std::int32_t zero = zeroPoint(values, node.input(2));
      // The zero point decides the output type here, and with it the range `requantised` saturates
      // to.
      y.type = zeroPointType(values, node.input(2));
      for (float v : x.reals) y.integers.push_back(requantised(v / scale, zero, y.type));
    } else if (op == "DequantizeLinear") {
      float scale = scalarReal(values, node.input(1));
      std::int32_t zero = zeroPoint(values, node.input(2));
      for (auto v : x.integers) y.reals.push_back(float(v - zero) * scale);
    } else if (op == "QLinearConv") {
      y = convolution(node, values, out);
    } else if (op == "QLinearMatMul") {
      y = matrixProduct(node, values, out);
    } else if (op == "QLinearAdd") {
      y = addition(node, values, out);
    } else if (op == "QLinearGlobalAveragePool") {
      y = averagePool(node, values, out);
    } else if (op == "Softmax") {
      y = softmax(node, values, folded->opsetVersion);
    } else if (op == "Slice") {
      y = slice(node, values, *folded);
    } else {  // reshapes keep the values in order
      // Any operator not named above lands here and passes its first input through, so one that
      // changes values needs its own branch.
      y.reals = x.reals;
      y.integers = x.integers;
      y.type = x.type;
    }
    // The inferred shape is applied last, for every operator; for a reshape this is the only
    // change.
    y.dims = out.dims;
    values[node.outputs[0]] = std::move(y);
  }
  return values;
}
