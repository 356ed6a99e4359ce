// The operators that carry the network's multiply-adds: quantised
// convolutions and matrix products, as oneDNN int8 primitives with the
// requantisation folded into their output scales and zero points.

#include <algorithm>
#include <numeric>

#include "PlanBuilder.h"

using dnnl::memory;

namespace {

// oneDNN multiplies signed 8-bit weights only. Unsigned weights whose zero
// point is 128 are the same numbers shifted, so they are taken as signed
// with zero point 0; any other zero point of the weights has no kernel.
struct SignedWeights {
  const std::int8_t* values;  // the constant's own bytes, or `shifted`
  std::size_t count;
  std::vector<float> scales;
  std::vector<std::int8_t> shifted;
};

Result<SignedWeights> signedWeights(const PlanBuilder& plan, const GraphNode& node, std::size_t index,
                                    std::size_t channels) {
  const ConstantTensor* weights = plan.constant(node.input(index));
  if (!weights || (weights->type != ElementType::int8 && weights->type != ElementType::uint8)) {
    return unsupportedNode(node, "weights must be 8-bit constants");
  }
  auto scales = constantReals(plan, node, index + 1);
  if (!scales) return scales.error();
  if (scales->size() != 1 && scales->size() != channels) {
    return Error{Error::Kind::invalidData, node.label() + ": the weight scales do not match the output channels"};
  }
  auto zeroPoints = constantZeroPoints(plan, node, index + 2, scales->size());
  if (!zeroPoints) return zeroPoints.error();
  std::int32_t shift = weights->type == ElementType::uint8 ? 128 : 0;
  for (auto point : *zeroPoints) {
    if (point != shift) return unsupportedNode(node, "weights with a zero point other than 0 have no kernel");
  }
  SignedWeights result{reinterpret_cast<const std::int8_t*>(weights->data()), weights->bytes.size(), std::move(*scales), {}};
  if (shift != 0) {
    result.shifted.resize(result.count);
    for (std::size_t i = 0; i < result.count; ++i) result.shifted[i] = std::int8_t(weights->data()[i] - shift);
    result.values = result.shifted.data();
  }
  return result;
}

// One input scale and zero point (activations are quantised per tensor).
struct TensorQuantisation {
  float scale;
  std::int32_t zeroPoint;
};

Result<TensorQuantisation> tensorQuantisation(const PlanBuilder& plan, const GraphNode& node, std::size_t index) {
  auto scales = constantReals(plan, node, index);
  if (!scales) return scales.error();
  if (scales->size() != 1) return unsupportedNode(node, "activations must have one scale");
  auto points = constantZeroPoints(plan, node, index + 1, 1);
  if (!points) return points.error();
  return TensorQuantisation{scales->front(), points->front()};
}

std::vector<float> outputScales(const TensorQuantisation& input, const std::vector<float>& weightScales,
                                const TensorQuantisation& output) {
  std::vector<float> scales;
  // In float, in this order, as the reference kernels compute it: a scale
  // one unit in the last place off moves roundings and the network drifts.
  for (float w : weightScales) scales.push_back(input.scale * w / output.scale);
  return scales;
}

// The reference kernels round the scaled sum first and then add the zero
// point; oneDNN's own zero point is added in float before rounding, which
// turns near-ties the other way and lets the network drift. Rounding as a
// post-op, then adding the (integer) zero point, matches them exactly.
void addOutputZeroPoint(dnnl::primitive_attr& attr, std::int32_t zeroPoint) {
  if (zeroPoint == 0) return;
  dnnl::post_ops ops;
  ops.append_eltwise(1.0f, dnnl::algorithm::eltwise_round, 0, 0);
  ops.append_eltwise(1.0f, dnnl::algorithm::eltwise_linear, 1.0f, float(zeroPoint));
  attr.set_post_ops(ops);
}

// The int32 bias input, or zeros.
Result<std::vector<std::int32_t>> biasValues(const PlanBuilder& plan, const GraphNode& node, std::size_t index,
                                             std::size_t channels) {
  std::vector<std::int32_t> bias(channels, 0);
  if (node.input(index).empty()) return bias;
  const ConstantTensor* tensor = plan.constant(node.input(index));
  if (!tensor || tensor->type != ElementType::int32) return unsupportedNode(node, "the bias must be an int32 constant");
  auto values = tensor->integers();
  if (values.size() != channels) return Error{Error::Kind::invalidData, node.label() + ": the bias does not match the output channels"};
  std::copy(values.begin(), values.end(), bias.begin());
  return bias;
}

// oneDNN offers its kernels best first by its own ranking. Without AMX, its
// direct int8 kernels ("jit_int8") run this network's depthwise and 1x1
// convolutions faster than the batch-reduce ones it ranks first (measured on
// AVX-512 VNNI: depthwise 10-20 %, 1x1 about 5 %); both compute the same
// integers and round them alike. With AMX the batch-reduce kernels are kept.
dnnl::convolution_forward::primitive_desc preferredKernel(dnnl::convolution_forward::primitive_desc first) {
  const std::string ranked = first.impl_info_str();
  const bool batchReduce = ranked.rfind("brdgmm_dw:", 0) == 0 || ranked.rfind("brgconv_1x1:", 0) == 0;
  if (!batchReduce || ranked.find("amx") != std::string::npos) return first;
  auto candidate = first;
  while (candidate.next_impl()) {
    const std::string name = candidate.impl_info_str();
    if (name.rfind("jit_int8", 0) == 0 && name.find(ranked.substr(ranked.find(':'))) != std::string::npos) {
      return candidate;
    }
  }
  return first;
}

}  // namespace

Status mapQLinearConv(PlanBuilder& plan, const GraphNode& node) {
  int x = plan.tensor(node.input(0));
  if (x < 0) return unsupportedNode(node, "a constant input is not handled");
  const ValueInfo& out = plan.info(node.outputs[0]);
  const auto& wDims = plan.info(node.input(3)).dims;
  const std::int64_t outChannels = wDims[0], group = node.intAttribute("group", 1);
  auto input = tensorQuantisation(plan, node, 1);
  auto weights = signedWeights(plan, node, 3, std::size_t(outChannels));
  auto output = tensorQuantisation(plan, node, 6);
  auto bias = biasValues(plan, node, 8, std::size_t(outChannels));
  if (!input) return input.error();
  if (!weights) return weights.error();
  if (!output) return output.error();
  if (!bias) return bias.error();

  auto pads = node.intsAttribute("pads", {0, 0, 0, 0});
  auto strides = node.intsAttribute("strides", {1, 1});
  auto dilations = node.intsAttribute("dilations", {1, 1});
  bool padded = std::any_of(pads.begin(), pads.end(), [](std::int64_t p) { return p != 0; });

  auto attr = PlanBuilder::attributes();
  auto scales = outputScales(*input, weights->scales, *output);
  attr.set_output_scales(scales.size() > 1 ? 1 << 1 : 0, scales);
  if (input->zeroPoint != 0) {
    if (padded) {
      // Padding holds the zero point (a real zero); oneDNN accounts for it.
      attr.set_zero_points(DNNL_ARG_SRC, 0, {input->zeroPoint});
    } else {
      // Without padding, sum((x - z) * w) = sum(x * w) - z * sum(w): the
      // zero point costs nothing when it moves into the bias.
      std::size_t perChannel = weights->count / std::size_t(outChannels);
      for (std::size_t c = 0; c < std::size_t(outChannels); ++c) {
        std::int64_t sum = std::accumulate(weights->values + c * perChannel, weights->values + (c + 1) * perChannel,
                                           std::int64_t{0});
        (*bias)[c] -= std::int32_t(input->zeroPoint * sum);
      }
    }
  }
  addOutputZeroPoint(attr, output->zeroPoint);

  memory::dims userDims = group == 1 ? memory::dims{wDims[0], wDims[1], wDims[2], wDims[3]}
                                     : memory::dims{group, wDims[0] / group, wDims[1], wDims[2], wDims[3]};
  auto userWeights = plan.view(
      memory::desc(userDims, memory::data_type::s8, group == 1 ? memory::format_tag::oihw : memory::format_tag::goihw),
      weights->values);
  auto biasDesc = memory::desc({outChannels}, memory::data_type::s32, memory::format_tag::x);
  auto dstDesc = PlanBuilder::activationDesc(out.dims, out.type);
  auto anyWeights = memory::desc(userDims, memory::data_type::s8, memory::format_tag::any);
  dnnl::convolution_forward::desc descriptor(
      dnnl::prop_kind::forward_inference, dnnl::algorithm::convolution_direct, plan.tensorAt(x).desc, anyWeights,
      biasDesc, dstDesc, {strides[0], strides[1]}, {dilations[0] - 1, dilations[1] - 1}, {pads[0], pads[1]},
      {pads[2], pads[3]});
  auto pd = preferredKernel(dnnl::convolution_forward::primitive_desc(descriptor, attr, plan.engine()));
  auto weightMemory = plan.reordered(userWeights, pd.weights_desc());
  auto biasMemory = plan.constantMemory(biasDesc, bias->data());
  int y = plan.define(node.outputs[0], dstDesc);
  plan.setQuantisation(y, output->scale, output->zeroPoint);
  plan.addStep(node.label(), pd, dnnl::convolution_forward(pd),
               {{DNNL_ARG_SRC, x, {}}, {DNNL_ARG_WEIGHTS, -1, weightMemory}, {DNNL_ARG_BIAS, -1, biasMemory},
                {DNNL_ARG_DST, y, {}}});
  return Done{};
}

Status mapQLinearMatMul(PlanBuilder& plan, const GraphNode& node) {
  int a = plan.tensor(node.input(0));
  if (a < 0) return unsupportedNode(node, "a constant first matrix is not handled");
  if (plan.constant(node.input(3)) == nullptr) return unsupportedNode(node, "the second matrix must be a constant");
  auto plainA = plan.plain(a);
  if (!plainA) return plainA.error();
  a = *plainA;
  const auto& bDims = plan.info(node.input(3)).dims;
  const ValueInfo& out = plan.info(node.outputs[0]);
  const std::int64_t k = bDims[0], n = bDims[1];
  auto input = tensorQuantisation(plan, node, 1);
  auto weights = signedWeights(plan, node, 3, std::size_t(n));
  auto output = tensorQuantisation(plan, node, 6);
  if (!input) return input.error();
  if (!weights) return weights.error();
  if (!output) return output.error();

  auto attr = PlanBuilder::attributes();
  auto scales = outputScales(*input, weights->scales, *output);
  attr.set_output_scales(scales.size() > 1 ? 1 << 1 : 0, scales);
  addOutputZeroPoint(attr, output->zeroPoint);
  // The input's zero point moves into a bias: sum_k (a - z) b = sum_k a b - z sum_k b.
  std::vector<std::int32_t> bias(std::size_t(n), 0);
  for (std::int64_t row = 0; row < k; ++row) {
    for (std::int64_t column = 0; column < n; ++column) {
      bias[std::size_t(column)] -= input->zeroPoint * weights->values[std::size_t(row * n + column)];
    }
  }
  auto userWeights = plan.view(memory::desc({k, n}, memory::data_type::s8, memory::format_tag::ab),
                                         weights->values);
  auto biasDesc = memory::desc({1, n}, memory::data_type::s32, memory::format_tag::ab);
  auto dstDesc = PlanBuilder::plainDesc(out.dims, out.type);
  dnnl::matmul::desc descriptor(plan.tensorAt(a).desc, memory::desc({k, n}, memory::data_type::s8, memory::format_tag::any),
                                biasDesc, dstDesc);
  dnnl::matmul::primitive_desc pd(descriptor, attr, plan.engine());
  auto weightMemory = plan.reordered(userWeights, pd.weights_desc());
  auto biasMemory = plan.constantMemory(biasDesc, bias.data());
  int y = plan.define(node.outputs[0], dstDesc);
  plan.setQuantisation(y, output->scale, output->zeroPoint);
  plan.addStep(node.label(), pd, dnnl::matmul(pd),
               {{DNNL_ARG_SRC, a, {}}, {DNNL_ARG_WEIGHTS, -1, weightMemory}, {DNNL_ARG_BIAS, -1, biasMemory},
                {DNNL_ARG_DST, y, {}}});
  return Done{};
}
