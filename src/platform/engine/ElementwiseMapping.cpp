// The operators around the multiply-adds: quantising and dequantising,
// residual additions, pooling, softmax, slices and reshapes.

#include "PixelQuantisation.h"
#include "PlanBuilder.h"
#include "ShapeInference.h"

using dnnl::memory;

namespace {

// A stored integer q stands for the real value scale * (q - zeroPoint). With scale 0.5 and zero
// point 10, the byte 14 stands for 2.0.
struct Quantisation {
  float scale;
  std::int32_t zeroPoint;
};

// `index` is the scale's place among the node's inputs; the zero point is taken from the place
// right after it. A scale for each channel is refused, because the mappings below fold the pair
// into single factors and offsets.
Result<Quantisation> perTensor(const PlanBuilder& plan, const GraphNode& node, std::size_t index) {
  auto scales = constantReals(plan, node, index);
  if (!scales) return scales.error();
  if (scales->size() != 1) return unsupportedNode(node, "only one scale per tensor is handled");
  auto points = constantZeroPoints(plan, node, index + 1, 1);
  if (!points) return points.error();
  return Quantisation{scales->front(), points->front()};
}

// A negative number from the plan means the name has no tensor there, which is how a constant
// shows up. Mappings that need a value computed at run time stop here.
Result<int> variableInput(const PlanBuilder& plan, const GraphNode& node, std::size_t index) {
  int tensor = plan.tensor(node.input(index));
  if (tensor < 0) return unsupportedNode(node, "a constant input is not handled");
  return tensor;
}

// Broadcasting lines shapes up from the last dimension, so the missing ones go in front: {5} at
// rank 4 becomes {1, 1, 1, 5}. A shape that already has the rank comes back unchanged.
std::vector<std::int64_t> withRank(std::vector<std::int64_t> dims, std::size_t rank) {
  while (dims.size() < rank) dims.insert(dims.begin(), 1);
  return dims;
}

}  // namespace

// Both ways of quantising write the same output tensor, whose scale and zero point are noted in
// the plan. A picture takes the kernel step; other shapes, types and layouts fall through to
// oneDNN's reorder.
Status mapQuantizeLinear(PlanBuilder& plan, const GraphNode& node) {
  auto x = variableInput(plan, node, 0);
  auto q = perTensor(plan, node, 1);
  if (!x) return x.error();
  if (!q) return q.error();
  const ValueInfo& out = plan.info(node.outputs[0]);
  auto dst = PlanBuilder::activationDesc(out.dims, out.type);
  const auto& src = plan.tensorAt(*x).desc;
  // A picture (one image, float planes) goes to channels-last bytes in one
  // pass of our own: oneDNN's reorder both transposes and scales here, and
  // takes several times as long. It also divides by the scale, as the
  // operator is defined, where the reorder multiplies by its inverse.
  const bool picture = out.dims.size() == 4 && out.dims[0] == 1 && src.data_type() == memory::data_type::f32 &&
                       PlanBuilder::isPlain(src) && dst.data_type() != memory::data_type::f32 &&
                       dst == memory::desc(dst.dims(), dst.data_type(), memory::format_tag::nhwc);
  int y = plan.define(node.outputs[0], dst);
  plan.setQuantisation(y, q->scale, q->zeroPoint);
  if (picture) {
    // The shape is in NCHW order whatever the layout in memory: {1, 3, 224, 224} gives 3 channels
    // and 50176 pixels.
    const auto channels = std::size_t(out.dims[1]), pixels = std::size_t(out.dims[2] * out.dims[3]);
    const float scale = q->scale;
    const std::int32_t zeroPoint = q->zeroPoint;
    const bool isSigned = dst.data_type() == memory::data_type::s8;
    // The kernel runs long after this function has returned, so it captures plain copies and no
    // reference to the node or the plan. The memories come in through the step's arguments.
    plan.addKernelStep(node.label(), "planes to pixels", [=](const StepArguments& arguments) {
      quantisePlanesToPixels(static_cast<const float*>(arguments.at(DNNL_ARG_FROM).get_data_handle()),
                             static_cast<std::uint8_t*>(arguments.at(DNNL_ARG_TO).get_data_handle()), channels, pixels,
                             scale, zeroPoint, isSigned);
    }, {{DNNL_ARG_FROM, *x, {}}, {DNNL_ARG_TO, y, {}}});
    return Done{};
  }
  auto attr = PlanBuilder::attributes();
  // The reorder multiplies, hence the inverse scale, and then adds the destination's zero point.
  // With scale 0.5 and zero point 10, 2.0 becomes 2.0 * 2 + 10 = 14.
  attr.set_output_scales(0, {1.0f / q->scale});
  if (q->zeroPoint != 0) attr.set_zero_points(DNNL_ARG_DST, 0, {q->zeroPoint});
  dnnl::reorder::primitive_desc pd(plan.engine(), src, plan.engine(), dst, attr);
  plan.addStep(node.label(), pd, dnnl::reorder(pd), {{DNNL_ARG_FROM, *x, {}}, {DNNL_ARG_TO, y, {}}});
  return Done{};
}

// The reverse of quantising: the reorder takes the source's zero point away before it scales, so
// with scale 0.5 and zero point 10 the byte 14 becomes (14 - 10) * 0.5 = 2.0. The result is float
// in plain order.
Status mapDequantizeLinear(PlanBuilder& plan, const GraphNode& node) {
  auto x = variableInput(plan, node, 0);
  auto q = perTensor(plan, node, 1);
  if (!x) return x.error();
  if (!q) return q.error();
  const ValueInfo& out = plan.info(node.outputs[0]);
  auto attr = PlanBuilder::attributes();
  attr.set_output_scales(0, {q->scale});
  if (q->zeroPoint != 0) attr.set_zero_points(DNNL_ARG_SRC, 0, {q->zeroPoint});
  auto dst = PlanBuilder::plainDesc(out.dims, ElementType::float32);
  dnnl::reorder::primitive_desc pd(plan.engine(), plan.tensorAt(*x).desc, plan.engine(), dst, attr);
  int y = plan.define(node.outputs[0], dst);
  plan.addStep(node.label(), pd, dnnl::reorder(pd), {{DNNL_ARG_FROM, *x, {}}, {DNNL_ARG_TO, y, {}}});
  return Done{};
}

// c = (sa (a - za) + sb (b - zb)) / sc + zc, as oneDNN's binary addition
// with a scale per input and the zero points gathered into one offset.
Status mapQLinearAdd(PlanBuilder& plan, const GraphNode& node) {
  // Name and quantisation travel together, so swapping the operands below cannot pair one input
  // with the other's scale.
  struct Operand {
    std::string name;
    Quantisation q;
  };
  // The node's inputs are a, its scale and zero point (0 to 2), the same for b (3 to 5), then the
  // scale and zero point of the sum (6 and 7).
  auto qa = perTensor(plan, node, 1), qb = perTensor(plan, node, 4), qc = perTensor(plan, node, 6);
  if (!qa) return qa.error();
  if (!qb) return qb.error();
  if (!qc) return qc.error();
  Operand first{node.input(0), *qa}, second{node.input(3), *qb};
  const ValueInfo& out = plan.info(node.outputs[0]);
  // oneDNN broadcasts only its second operand; addition commutes.
  if (plan.tensor(first.name) < 0 || plan.info(first.name).dims != out.dims) std::swap(first, second);
  int a = plan.tensor(first.name);
  // Checked again after the possible swap: if the first operand still is a constant or has another
  // shape, neither input can take the place that is not broadcast. Two constants, or two inputs
  // that both need stretching, end here.
  if (a < 0 || plan.info(first.name).dims != out.dims) {
    return unsupportedNode(node, "neither input has the output's shape");
  }
  auto bDims = withRank(plan.info(second.name).dims, out.dims.size());
  int b = plan.tensor(second.name);
  // Names neither a tensor nor a constant yet; exactly one of the branches below fills one in,
  // together with the layout in `bDesc`.
  PlanBuilder::Argument bArgument{DNNL_ARG_SRC_1, -1, {}};
  memory::desc bDesc;
  if (b < 0) {
    const ConstantTensor* constant = plan.constant(second.name);
    auto type = PlanBuilder::dataType(constant->type);
    if (!type || constant->type == ElementType::float32) return unsupportedNode(node, "a constant input must be 8-bit");
    bDesc = PlanBuilder::plainDesc(bDims, constant->type);
    bArgument.constant = plan.constantMemory(bDesc, constant->data());
  } else if (bDims == out.dims) {
    bDesc = plan.tensorAt(b).desc;
    bArgument.tensor = b;
  } else {
    // The smaller input is read under a shape padded with ones. That view is described in plain
    // order, so the bytes must be in plain order first.
    auto plainB = plan.plain(b);
    if (!plainB) return plainB.error();
    bDesc = PlanBuilder::plainDesc(bDims, plan.info(second.name).type);
    bArgument.tensor = plan.alias(second.name + "#broadcast", *plainB, bDesc);
  }
  float sa = first.q.scale / qc->scale, sb = second.q.scale / qc->scale;
  // Gathers all three zero points, in double so that rounding to float happens once. With sa 0.5,
  // sb 0.25, sc 1 and zero points 10, 20 and 5, the offset is 5 - 5 - 5 = -5. Then a = 30 and b =
  // 40 give 15 + 10 - 5 = 20, as the formula above does.
  float offset = float(qc->zeroPoint - double(sa) * first.q.zeroPoint - double(sb) * second.q.zeroPoint);
  auto attr = PlanBuilder::attributes();
  attr.set_scales(DNNL_ARG_SRC_0, 0, {sa});
  attr.set_scales(DNNL_ARG_SRC_1, 0, {sb});
  // The linear post-op computes 1 * x + offset on the scaled sum, before it is rounded to the
  // output type. Without an offset it would change nothing and is left out.
  if (offset != 0) {
    dnnl::post_ops ops;
    ops.append_eltwise(1.0f, dnnl::algorithm::eltwise_linear, 1.0f, offset);
    attr.set_post_ops(ops);
  }
  auto dst = PlanBuilder::activationDesc(out.dims, out.type);
  dnnl::binary::desc descriptor(dnnl::algorithm::binary_add, plan.tensorAt(a).desc, bDesc, dst);
  dnnl::binary::primitive_desc pd(descriptor, attr, plan.engine());
  int y = plan.define(node.outputs[0], dst);
  plan.setQuantisation(y, qc->scale, qc->zeroPoint);
  plan.addStep(node.label(), pd, dnnl::binary(pd), {{DNNL_ARG_SRC_0, a, {}}, bArgument, {DNNL_ARG_DST, y, {}}});
  return Done{};
}

// y = (sx / sy) (mean(x) - zx) + zy: an average over the whole picture with
// the requantisation as a linear post-op.
Status mapQLinearGlobalAveragePool(PlanBuilder& plan, const GraphNode& node) {
  auto x = variableInput(plan, node, 0);
  auto qx = perTensor(plan, node, 1), qy = perTensor(plan, node, 3);
  if (!x) return x.error();
  if (!qx) return qx.error();
  if (!qy) return qy.error();
  const auto& inDims = plan.info(node.input(0)).dims;
  const ValueInfo& out = plan.info(node.outputs[0]);
  if (inDims.size() != 4) return unsupportedNode(node, "only 2-D pictures are pooled");
  float alpha = qx->scale / qy->scale;
  // With sx 0.5, zx 10, sy 0.25 and zy 4, alpha is 2 and beta is 4 - 20 = -16. A mean of 20 then
  // becomes 24, the same as (0.5 / 0.25) * (20 - 10) + 4.
  float beta = float(qy->zeroPoint - double(alpha) * qx->zeroPoint);
  auto attr = PlanBuilder::attributes();
  // When input and output share scale and zero point, the plain average already is the answer and
  // needs no post-op.
  if (alpha != 1 || beta != 0) {
    dnnl::post_ops ops;
    ops.append_eltwise(1.0f, dnnl::algorithm::eltwise_linear, alpha, beta);
    attr.set_post_ops(ops);
  }
  auto dst = PlanBuilder::activationDesc(out.dims, out.type);
  // The window is the input's full height and width with no padding, so it fits in one position
  // only and each channel yields one value.
  dnnl::pooling_forward::desc descriptor(dnnl::prop_kind::forward_inference, dnnl::algorithm::pooling_avg_exclude_padding,
                                         plan.tensorAt(*x).desc, dst, {1, 1}, {inDims[2], inDims[3]}, {0, 0}, {0, 0});
  dnnl::pooling_forward::primitive_desc pd(descriptor, attr, plan.engine());
  int y = plan.define(node.outputs[0], dst);
  plan.setQuantisation(y, qy->scale, qy->zeroPoint);
  plan.addStep(node.label(), pd, dnnl::pooling_forward(pd), {{DNNL_ARG_SRC, *x, {}}, {DNNL_ARG_DST, y, {}}});
  return Done{};
}

// The primitive works between two views named "#matrix", one over the input and one for the
// result. The node's real output name is then laid over that result with the original shape.
Status mapSoftmax(PlanBuilder& plan, const GraphNode& node) {
  auto x = variableInput(plan, node, 0);
  if (!x) return x.error();
  const ValueInfo& in = plan.info(node.input(0));
  if (in.type != ElementType::float32) return unsupportedNode(node, "only float input is handled");
  auto plainX = plan.plain(*x);
  if (!plainX) return plainX.error();
  auto rank = std::int64_t(in.dims.size());
  // The default axis depends on the opset: 1 before 13, the last one since. A negative axis counts
  // from the end, so -1 at rank 2 becomes 1.
  std::int64_t axis = node.intAttribute("axis", plan.graph().opsetVersion < 13 ? 1 : -1);
  if (axis < 0) axis += rank;
  if (axis < 0 || axis >= rank) return Error{Error::Kind::invalidData, node.label() + ": the axis is out of range"};
  // Before opset 13 the input is taken as a matrix split at the axis.
  std::vector<std::int64_t> dims = in.dims;
  if (plan.graph().opsetVersion < 13) {
    // Dimensions before the axis multiply into rows, the rest into columns: {2, 3, 4} with axis 1
    // becomes 2 rows of 12. With axis 0 there is one row holding everything.
    std::int64_t rows = 1, columns = 1;
    for (std::int64_t i = 0; i < rank; ++i) (i < axis ? rows : columns) *= in.dims[std::size_t(i)];
    dims = {rows, columns};
    axis = 1;
  }
  auto desc = PlanBuilder::plainDesc(dims, ElementType::float32);
  int source = plan.alias(node.input(0) + "#matrix", *plainX, desc);
  dnnl::softmax_forward::desc descriptor(dnnl::prop_kind::forward_inference, desc, int(axis));
  dnnl::softmax_forward::primitive_desc pd(descriptor, PlanBuilder::attributes(), plan.engine());
  int y = plan.define(node.outputs[0] + "#matrix", desc);
  plan.addStep(node.label(), pd, dnnl::softmax_forward(pd), {{DNNL_ARG_SRC, source, {}}, {DNNL_ARG_DST, y, {}}});
  plan.alias(node.outputs[0], y, PlanBuilder::plainDesc(in.dims, ElementType::float32));
  return Done{};
}

// Describes the window as a view into the input's plain memory, then copies it out into a tensor
// of its own.
Status mapSlice(PlanBuilder& plan, const GraphNode& node) {
  auto x = variableInput(plan, node, 0);
  if (!x) return x.error();
  auto plainX = plan.plain(*x);
  if (!plainX) return plainX.error();
  const ValueInfo& in = plan.info(node.input(0));
  InferenceContext context{plan.graph().values, plan.graph().constants, plan.graph().opsetVersion};
  auto window = sliceWindow(node, in.dims, context);
  if (!window) return window.error();
  auto source = plan.tensorAt(*plainX).desc;
  auto view = source.submemory_desc(memory::dims(window->sizes.begin(), window->sizes.end()),
                                    memory::dims(window->starts.begin(), window->starts.end()));
  int from = plan.alias(node.input(0) + "#window", *plainX, view);
  auto dst = PlanBuilder::plainDesc(window->sizes, in.type);
  // The view keeps the strides of the whole input, with gaps between its rows. The reorder packs
  // the values densely, so later steps read an ordinary plain tensor.
  dnnl::reorder::primitive_desc pd(plan.engine(), view, plan.engine(), dst, PlanBuilder::attributes());
  int y = plan.define(node.outputs[0], dst);
  plan.addStep(node.label(), pd, dnnl::reorder(pd), {{DNNL_ARG_FROM, from, {}}, {DNNL_ARG_TO, y, {}}});
  return Done{};
}

// Reshape, Flatten, Squeeze, Unsqueeze and Identity move no bytes: the
// output is the input, in plain order, under its new shape.
Status mapView(PlanBuilder& plan, const GraphNode& node) {
  auto x = variableInput(plan, node, 0);
  if (!x) return x.error();
  const ValueInfo& out = plan.info(node.outputs[0]);
  if (node.opType == "Identity") {
    // The shape stays the same, so any layout will do and the input is not brought into plain
    // order first.
    plan.alias(node.outputs[0], *x, plan.tensorAt(*x).desc);
    return Done{};
  }
  // A new shape over the same bytes is right only in plain order. A channels-last picture
  // flattened as it lies would mix the channels: two channels of two pixels would read a0 b0 a1 b1
  // instead of a0 a1 b0 b1.
  auto plainX = plan.plain(*x);
  if (!plainX) return plainX.error();
  plan.alias(node.outputs[0], *plainX, PlanBuilder::plainDesc(out.dims, out.type));
  return Done{};
}
