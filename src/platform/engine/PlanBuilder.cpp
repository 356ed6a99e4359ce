/*
 * Turns a folded network graph into a list of oneDNN primitives and kernels bound to memory, and
 * runs that list. build() defines the input, maps the nodes in graph order and adds the float
 * outputs; only then, with the steps complete, does it know how long each tensor lives and lay out
 * the memory. Until that point steps name tensors by their index in tensors_ or carry a constant.
 * Binding turns the indices into arena addresses, or into views that run() points at the caller's
 * floats. Runs of one plan share the arena, scratchpad and views, so run() holds a lock
 * throughout.
 */
#include "PlanBuilder.h"

#include "ThreadCount.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string_view>

using dnnl::memory;

namespace {

constexpr std::size_t kAlignment = 64;

// Rounds up to a multiple of 64: 1 gives 64, 64 stays 64, 65 gives 128, and 0 stays 0.
std::size_t aligned(std::size_t bytes) { return (bytes + kAlignment - 1) / kAlignment * kAlignment; }

memory::dims dimsOf(const std::vector<std::int64_t>& dims) {
  if (dims.empty()) return {1};  // oneDNN has no rank 0; a scalar is one element
  return memory::dims(dims.begin(), dims.end());
}

memory::format_tag plainTag(std::size_t rank) {
  using tag = memory::format_tag;
  // Indexed by rank. Rank 0 shares the tag of rank 1 because dimsOf turns a scalar into one
  // element; rank 7 and above gets undef.
  static const tag kTags[] = {tag::a, tag::a, tag::ab, tag::abc, tag::abcd, tag::abcde, tag::abcdef};
  return rank < std::size(kTags) ? kTags[rank] : tag::undef;
}

}  // namespace

Error unsupportedNode(const GraphNode& node, const std::string& why) {
  return Error{Error::Kind::unsupported, node.label() + ": " + why};
}

// Reads scales that are used as factors and divisors, so an empty list, zero, a negative number,
// infinity or NaN is refused here and the callers need not check again.
Result<std::vector<float>> constantReals(const PlanBuilder& plan, const GraphNode& node, std::size_t index) {
  auto* tensor = plan.constant(node.input(index));
  if (!tensor || tensor->type != ElementType::float32) {
    return unsupportedNode(node, "scales must be float constants");
  }
  auto values = tensor->reals();
  if (values.empty()) return Error{Error::Kind::invalidData, node.label() + ": a scale is empty"};
  for (float value : values) {
    // Written as !(value > 0) rather than value <= 0 so that NaN, for which both comparisons are
    // false, is refused too.
    if (!(value > 0) || !std::isfinite(value)) {
      return Error{Error::Kind::invalidData, node.label() + ": a scale is not a positive number"};
    }
  }
  return values;
}

// Gives exactly `count` zero points: zeros when the input is left out, the tensor's own values
// when there are `count` of them, or a single value repeated. With count 3, {128} becomes {128,
// 128, 128}, while two values are an error.
Result<std::vector<std::int32_t>> constantZeroPoints(const PlanBuilder& plan, const GraphNode& node, std::size_t index,
                                                     std::size_t count) {
  if (node.input(index).empty()) return std::vector<std::int32_t>(count, 0);
  auto* tensor = plan.constant(node.input(index));
  if (!tensor) return unsupportedNode(node, "zero points must be constants");
  auto values = tensor->integers();
  if (values.size() != count && values.size() != 1) {
    return Error{Error::Kind::invalidData, node.label() + ": zero points do not match the scales"};
  }
  std::vector<std::int32_t> points(count);
  for (std::size_t i = 0; i < count; ++i) points[i] = std::int32_t(values[values.size() == 1 ? 0 : i]);
  return points;
}

// stream_ is made from the member engine_, not from the moved-from parameter, so the class must
// declare engine_ before stream_. `prepared` may be null; reordered() then does the work itself.
PlanBuilder::PlanBuilder(const FoldedGraph& graph, dnnl::engine engine, PreparedConstants* prepared)
    : graph_(graph), engine_(std::move(engine)), prepared_(prepared), stream_(engine_) {}

// The pointer leads into graph_, and null means that the name is not a constant. Mappers use this
// to tell constants from tensors computed at run time.
const ConstantTensor* PlanBuilder::constant(const std::string& name) const {
  auto found = graph_.constants.find(name);
  return found == graph_.constants.end() ? nullptr : &found->second;
}

// Searches from the newest entry back, because a name can be defined more than once: plain() and
// addOutputs() add a converted copy under the same name, and later lookups must find that copy.
// Constants are not found here unless a step has defined them, hence the mappers' checks for a
// negative index.
int PlanBuilder::tensor(const std::string& name) const {
  for (std::size_t i = tensors_.size(); i-- > 0;) {
    if (tensors_[i].name == name) return int(i);
  }
  return -1;
}

int PlanBuilder::define(const std::string& name, const memory::desc& desc) {
  Tensor tensor;
  tensor.name = name;
  auto dims = desc.dims();
  tensor.dims.assign(dims.begin(), dims.end());
  // The graph's shape wins over the descriptor's, which cannot express rank 0: a scalar has
  // descriptor dims {1} but keeps {} here, and the plan's outputs report these dims.
  if (auto found = graph_.values.find(name); found != graph_.values.end()) tensor.dims = found->second.dims;
  tensor.desc = desc;
  tensors_.push_back(std::move(tensor));
  return int(tensors_.size() - 1);
}

// Gives the bytes of `of` a second name and descriptor without a step or a copy. The alias takes
// over the scale and zero point, so a later dequantisation still works, and it points straight at
// the root, so its bytes are placed and kept alive through that one tensor.
int PlanBuilder::alias(const std::string& name, int of, const memory::desc& desc) {
  int index = define(name, desc);
  tensors_[std::size_t(index)].aliasOf = root(of);
  tensors_[std::size_t(index)].quantised = tensors_[std::size_t(of)].quantised;
  tensors_[std::size_t(index)].scale = tensors_[std::size_t(of)].scale;
  tensors_[std::size_t(index)].zeroPoint = tensors_[std::size_t(of)].zeroPoint;
  return index;
}

void PlanBuilder::setQuantisation(int tensor, float scale, std::int32_t zeroPoint) {
  auto& entry = tensors_[std::size_t(tensor)];
  entry.quantised = true;
  entry.scale = scale;
  entry.zeroPoint = zeroPoint;
}

int PlanBuilder::root(int tensor) const {
  while (tensors_[std::size_t(tensor)].aliasOf >= 0) tensor = tensors_[std::size_t(tensor)].aliasOf;
  return tensor;
}

std::optional<memory::data_type> PlanBuilder::dataType(ElementType type) {
  switch (type) {
    case ElementType::float32: return memory::data_type::f32;
    case ElementType::uint8: return memory::data_type::u8;
    case ElementType::int8: return memory::data_type::s8;
    case ElementType::int32: return memory::data_type::s32;
    default: return std::nullopt;
  }
}

// An element type without a oneDNN counterpart becomes undef here instead of an error.
memory::desc PlanBuilder::plainDesc(const std::vector<std::int64_t>& dims, ElementType type) {
  return memory::desc(dimsOf(dims), dataType(type).value_or(memory::data_type::undef), plainTag(dimsOf(dims).size()));
}

memory::desc PlanBuilder::activationDesc(const std::vector<std::int64_t>& dims, ElementType type) {
  bool integer = type == ElementType::uint8 || type == ElementType::int8;
  // The dims stay in the order N, C, H, W; the tag changes only the strides, so that the channels
  // of one pixel lie next to each other.
  if (integer && dims.size() == 4) return memory::desc(dimsOf(dims), *dataType(type), memory::format_tag::nhwc);
  return plainDesc(dims, type);
}

// True when the elements lie densely in row-major order, with no blocking, padding or offset.
// Walks from the last dimension, expecting as its stride the product of the dims after it. For
// 1x3x4x4 in nhwc the last stride is 3, not 1, so it is not plain; 1x1280x1x1 in nhwc is, since
// only the channel stride counts and it is 1.
bool PlanBuilder::isPlain(const memory::desc& desc) {
  const auto& data = desc.data;
  if (data.format_kind != dnnl_blocked || data.format_desc.blocking.inner_nblks != 0 || data.offset0 != 0) return false;
  // Dimensions of size 1 may carry any stride without changing the order.
  memory::dim stride = 1;
  for (int i = data.ndims; i-- > 0;) {
    if (data.dims[i] != data.padded_dims[i]) return false;
    if (data.dims[i] != 1 && data.format_desc.blocking.strides[i] != stride) return false;
    stride *= data.dims[i];
  }
  return true;
}

dnnl::primitive_attr PlanBuilder::attributes() {
  dnnl::primitive_attr attr;
  // In user mode a primitive takes its scratch memory as an argument instead of managing its own.
  // That lets build() give all steps one shared buffer, and it means that a primitive made with
  // these attributes must get DNNL_ARG_SCRATCHPAD when its scratchpad size is not zero.
  attr.set_scratchpad_mode(dnnl::scratchpad_mode::user);
  return attr;
}

// Copies the bytes, so the caller's buffer may be a local vector. `bytes` must hold at least
// desc.get_size() bytes. The returned memory and the one in constants_ are handles to the same
// buffer.
memory PlanBuilder::constantMemory(const memory::desc& desc, const void* bytes) {
  memory value(desc, engine_);
  std::memcpy(value.get_data_handle(), bytes, desc.get_size());
  constants_.push_back(value);
  return value;
}

// Wraps the bytes without copying: they must outlive the use of the result. The cast is there
// because oneDNN takes a mutable pointer; use the view only as a source.
memory PlanBuilder::view(const memory::desc& desc, const void* bytes) const {
  return memory(desc, engine_, const_cast<void*>(bytes));
}

// Brings constant weights into the layout that a kernel asked for. With prepared_ set the request
// goes through it, with `make` as the way to produce the memory.
memory PlanBuilder::reordered(const memory& from, const memory::desc& to) {
  auto make = [&] {
    // Weights are small and reordered once; waking more threads for them
    // costs more than it saves, the more so on a busy machine.
    ThreadCountScope one(1);
    memory value(to, engine_);
    dnnl::reorder(from, value).execute(stream_, const_cast<memory&>(from), value);
    // The source may be a view of a mapper's local buffer, such as shifted weights, so the reorder
    // has to finish before this returns.
    stream_.wait();
    return value;
  };
  memory value = prepared_ ? prepared_->reordered(from, to, make) : make();
  constants_.push_back(value);
  return value;
}

// Returns the tensor itself when it is already plain. Otherwise adds a reorder step and returns
// the index of the copy, which later lookups of the name find as well. Callers must go on with the
// returned index.
Result<int> PlanBuilder::plain(int tensor) {
  const auto& source = tensors_[std::size_t(tensor)];
  if (isPlain(source.desc)) return tensor;
  auto desc = memory::desc(source.desc.dims(), source.desc.data_type(), plainTag(source.desc.dims().size()));
  auto pd = dnnl::reorder::primitive_desc(engine_, source.desc, engine_, desc, attributes());
  // The name is copied out because define() appends to tensors_, which may move the entries and
  // leave `source` dangling; from there on the original is reached by its index.
  std::string name = source.name;
  int copy = define(name, desc);
  auto& entry = tensors_[std::size_t(copy)];
  entry.dims = tensors_[std::size_t(tensor)].dims;
  entry.quantised = tensors_[std::size_t(tensor)].quantised;
  entry.scale = tensors_[std::size_t(tensor)].scale;
  entry.zeroPoint = tensors_[std::size_t(tensor)].zeroPoint;
  addStep("plain copy of \"" + name + "\"", pd, dnnl::reorder(pd),
          {{DNNL_ARG_FROM, tensor, {}}, {DNNL_ARG_TO, copy, {}}});
  return copy;
}

// Stamps the step with the current alone_, which mapNode() or build() must have set to match the
// thread count in force when the primitive was made. The label ends in the name of the
// implementation oneDNN chose.
void PlanBuilder::addStep(std::string label, const dnnl::primitive_desc_base& descriptor,
                          const dnnl::primitive& primitive, std::vector<Argument> arguments) {
  steps_.push_back({std::move(label) + " [" + descriptor.impl_info_str() + "]", primitive, {},
                    descriptor.scratchpad_desc(), std::move(arguments), alone_});
}

// For steps computed by a function instead of a primitive. The scratchpad descriptor stays empty,
// so build() binds none, and run() tells these steps by their non-empty kernel.
void PlanBuilder::addKernelStep(std::string label, std::string kernelName, StepKernel kernel,
                                std::vector<Argument> arguments) {
  steps_.push_back({std::move(label) + " [" + kernelName + "]", {}, std::move(kernel), {}, std::move(arguments), true});
}

// Sharing a step among threads costs a wake-up of the team and a wait at its
// end: about a microsecond while OpenMP's idle threads spin (the vision
// program lets them spin a while before they sleep), ten and more when they
// sleep at once (OMP_WAIT_POLICY=passive). A
// step is shared only when it takes longer than that costs. Measured with two
// threads on the breed model: with spinning threads, depthwise convolutions
// up to 14 x 14 outputs, additions, pooling and the classifier ran faster
// alone (3 million multiply-adds is where sharing starts to pay); with
// sleeping ones, keeping everything under 20 million alone took the forward
// from 3.5 to about 1.5 ms. Work is counted in multiply-adds, a depthwise one as
// seven (its kernels do a seventh as many a cycle).
bool PlanBuilder::runsAlone(const GraphNode& node) const {
  // With one thread there is nothing to share, so steps need no thread count of their own.
  if (threads_ <= 1) return false;
  // Operators other than the two counted below keep 0 and so run alone whenever there are several
  // threads.
  double work = 0;
  const auto& out = graph_.values.at(node.outputs[0]).dims;
  if (node.opType == "QLinearConv" && out.size() == 4) {
    const auto& w = graph_.values.at(node.input(3)).dims;
    const bool depthwise = w.size() == 4 && w[1] == 1 && node.intAttribute("group", 1) > 1;
    // w[1] is already the number of input channels per group, so the group count needs no
    // division. A depthwise 3x3 convolution with 240 channels and 14x14 outputs counts 240 * 196 *
    // 9 * 7 = 2,963,520, just under 3 million, and runs alone; one with 32 channels and 112x112
    // outputs counts about 25 million and is shared under either limit.
    work = double(out[1]) * double(out[2]) * double(out[3]) * double(w[1]) * double(w[2]) * double(w[3]) *
           (depthwise ? 7 : 1);
  } else if (node.opType == "QLinearMatMul") {
    const auto& b = graph_.values.at(node.input(3)).dims;
    std::int64_t rows = 1;
    // All output dims but the last count as rows: a 1x1280 input times a 1280x1000 matrix is 1.28
    // million multiply-adds.
    for (std::size_t i = 0; i + 1 < out.size(); ++i) rows *= out[i];
    work = b.size() == 2 ? double(rows) * double(b[0]) * double(b[1]) : 0;
  }
  const char* policy = std::getenv("OMP_WAIT_POLICY");
  const bool sleeping = policy && (std::string_view(policy) == "PASSIVE" || std::string_view(policy) == "passive");
  return work < (sleeping ? 20e6 : 3e6);
}

Status PlanBuilder::mapNode(const GraphNode& node) {
  // Must come before the mapping, since addStep() copies alone_ into the steps. The scope below
  // makes the primitives themselves for one thread, and run() sets the same count again when it
  // executes them.
  alone_ = runsAlone(node);
  std::optional<ThreadCountScope> alone;
  if (alone_) alone.emplace(1);
  auto mapped = mapOperator(node);
  alone_ = false;
  return mapped;
}

Status PlanBuilder::mapOperator(const GraphNode& node) {
  const std::string& op = node.opType;
  if (op == "QuantizeLinear") return mapQuantizeLinear(*this, node);
  if (op == "DequantizeLinear") return mapDequantizeLinear(*this, node);
  if (op == "QLinearConv") return mapQLinearConv(*this, node);
  if (op == "QLinearMatMul") return mapQLinearMatMul(*this, node);
  if (op == "QLinearAdd") return mapQLinearAdd(*this, node);
  if (op == "QLinearGlobalAveragePool") return mapQLinearGlobalAveragePool(*this, node);
  if (op == "Softmax") return mapSoftmax(*this, node);
  if (op == "Slice") return mapSlice(*this, node);
  // Any other operator type ends up here, unknown ones included, so mapView has the last word on
  // what is unsupported.
  return mapView(*this, node);
}

// Every output ends as plain float32: quantised tensors are dequantised with
// the scale their producer gave them.
Status PlanBuilder::addOutputs() {
  for (const auto& name : graph_.outputs) {
    int index = tensor(name);
    if (index < 0) return Error{Error::Kind::unsupported, "the output \"" + name + "\" is not computed"};
    const Tensor& source = tensors_[std::size_t(index)];
    // A plain float tensor is handed out as it is. A float one in another layout is only
    // reordered, and an integer one needs a scale to become real numbers.
    if (source.desc.data_type() != memory::data_type::f32 || !isPlain(source.desc)) {
      if (source.desc.data_type() != memory::data_type::f32 && !source.quantised) {
        return Error{Error::Kind::unsupported, "the output \"" + name + "\" is an integer tensor without a scale"};
      }
      auto desc = plainDesc(source.dims, ElementType::float32);
      auto attr = attributes();
      if (source.quantised) {
        // The reorder computes scale * (value - zero point): with scale 0.5 and zero point 10, the
        // byte 14 becomes 2.0.
        attr.set_output_scales(0, {source.scale});
        if (source.zeroPoint != 0) attr.set_zero_points(DNNL_ARG_SRC, 0, {source.zeroPoint});
      }
      auto pd = dnnl::reorder::primitive_desc(engine_, source.desc, engine_, desc, attr);
      // Takes the output's own name, so if the graph lists an output twice, the second lookup
      // finds this float copy and adds no further step.
      int converted = define(name, desc);
      addStep("output \"" + name + "\" as float", pd, dnnl::reorder(pd),
              {{DNNL_ARG_FROM, index, {}}, {DNNL_ARG_TO, converted, {}}});
      index = converted;
    }
    outputs_.emplace_back(name, index);
  }
  return Done{};
}

// Call it once per builder: it appends to tensors_ and steps_ and moves constants_ into the plan.
Result<std::unique_ptr<ExecutionPlan>> PlanBuilder::build() {
  if (graph_.inputs.size() != 1 || graph_.values.at(graph_.inputs[0]).type != ElementType::float32) {
    return Error{Error::Kind::unsupported, "only networks with one float input run here"};
  }
#if DNNL_CPU_THREADING_RUNTIME == DNNL_RUNTIME_OMP
  // Has to be set before the first node is mapped, because runsAlone() compares against it.
  threads_ = omp_get_max_threads();
#endif
  const auto& inputInfo = graph_.values.at(graph_.inputs[0]);
  input_ = define(graph_.inputs[0], plainDesc(inputInfo.dims, ElementType::float32));
  // Nodes must come after the producers of their inputs, since tensor() finds only what has been
  // defined so far.
  for (const auto& node : graph_.nodes) {
    try {
      auto mapped = mapNode(node);
      if (!mapped) return mapped.error();
    } catch (const dnnl::error& e) {
      if (e.status == dnnl_unimplemented) return unsupportedNode(node, "oneDNN has no kernel for it");
      return Error{Error::Kind::internal, node.label() + ": " + e.what()};
    }
  }
  try {
    // The outputs are small conversions.
    ThreadCountScope one(1);
    // The output primitives are made under a count of one, so their steps must be marked to run
    // that way too.
    alone_ = threads_ > 1;
    auto outputs = addOutputs();
    if (!outputs) return outputs.error();
  } catch (const dnnl::error& e) {
    return Error{Error::Kind::unsupported, std::string("an output cannot be converted to float: ") + e.what()};
  }

  // Lifetimes in steps: a tensor lives from the step that writes it to the
  // last step that reads it (outputs to the end). Tensors whose lifetimes do
  // not overlap share bytes, so the working set stays in cache.
  std::vector<int> first(tensors_.size(), INT_MAX), last(tensors_.size(), -1);
  for (std::size_t s = 0; s < steps_.size(); ++s) {
    for (const auto& argument : steps_[s].arguments) {
      if (argument.tensor < 0) continue;
      // Uses of an alias count for its root, whose bytes they read or write; otherwise those bytes
      // could be reused while the alias is still needed.
      int r = root(argument.tensor);
      first[std::size_t(r)] = std::min(first[std::size_t(r)], int(s));
      last[std::size_t(r)] = std::max(last[std::size_t(r)], int(s));
    }
  }
  for (const auto& [name, index] : outputs_) {
    // The input has no arena bytes: its views point into the caller's buffer only during a run, so
    // it cannot be handed out as a result.
    if (root(index) == input_) return Error{Error::Kind::unsupported, "the output \"" + name + "\" is the input"};
    last[std::size_t(root(index))] = INT_MAX;
  }
  std::vector<int> order;
  for (std::size_t t = 0; t < tensors_.size(); ++t) {
    if (int(t) != input_ && tensors_[t].aliasOf < 0 && last[t] >= 0) order.push_back(int(t));
  }
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return first[std::size_t(a)] < first[std::size_t(b)]; });
  std::vector<std::size_t> offset(tensors_.size(), 0);
  struct Block {
    std::size_t offset, size;
    int last;
  };
  std::vector<Block> live;
  std::size_t arenaSize = 0;
  for (int t : order) {
    std::size_t size = aligned(tensors_[std::size_t(t)].desc.get_size());
    int from = first[std::size_t(t)];
    // Strictly less: a tensor last read in step 3 stays live for the tensor written in step 3, so
    // a step's output never overlaps its inputs. One first written in step 4 may take its place.
    std::erase_if(live, [from](const Block& block) { return block.last < from; });
    std::sort(live.begin(), live.end(), [](const Block& a, const Block& b) { return a.offset < b.offset; });
    std::size_t at = 0;
    // First fit in offset order. With live blocks at 0-128 and 192-256, a size of 64 goes into the
    // gap at 128; a size of 128 does not fit there and goes to 256.
    for (const auto& block : live) {
      if (block.offset >= at + size) break;
      at = std::max(at, block.offset + block.size);
    }
    offset[std::size_t(t)] = at;
    live.push_back({at, size, last[std::size_t(t)]});
    arenaSize = std::max(arenaSize, at + size);
  }
  std::size_t scratchpadSize = 0;
  // Steps run one after another and keep nothing in the scratchpad between them, so the largest
  // need serves them all.
  for (const auto& step : steps_) scratchpadSize = std::max(scratchpadSize, aligned(step.scratchpad.get_size()));

  // The spare 64 bytes leave room to move each start up to an aligned address, as a vector's
  // storage need not begin on one.
  auto plan = std::make_unique<ExecutionPlan>(engine_, std::vector<std::uint8_t>(arenaSize + kAlignment),
                                              std::vector<std::uint8_t>(scratchpadSize + kAlignment));
  auto alignedPointer = [](std::uint8_t* p) {
    // An address 16 past a multiple of 64 moves up by 48; the outer remainder keeps an aligned one
    // where it is instead of moving it by 64.
    return p + (kAlignment - reinterpret_cast<std::uintptr_t>(p) % kAlignment) % kAlignment;
  };
  std::uint8_t* arena = alignedPointer(plan->arena());
  std::uint8_t* scratchpad = alignedPointer(plan->scratchpad());
  plan->inputCount = tensors_[std::size_t(input_)].desc.get_size() / sizeof(float);
  // Gives a tensor its memory: its own descriptor over its root's bytes. Memory for the input
  // starts without data; the copy returned shares its handle with the entry in inputViews, so
  // setting the pointer there in run() reaches the step's arguments as well.
  auto bind = [&](int t) {
    if (root(t) != input_) return memory(tensors_[std::size_t(t)].desc, engine_, arena + offset[std::size_t(root(t))]);
    plan->inputViews.emplace_back(tensors_[std::size_t(t)].desc, engine_, nullptr);
    return plan->inputViews.back();
  };
  for (auto& step : steps_) {
    PlanStep bound{step.label, step.primitive, step.kernel, {}, step.alone};
    for (const auto& argument : step.arguments) {
      bound.arguments[argument.key] = argument.tensor < 0 ? argument.constant : bind(argument.tensor);
    }
    if (step.scratchpad.get_size() > 0) bound.arguments[DNNL_ARG_SCRATCHPAD] = memory(step.scratchpad, engine_, scratchpad);
    plan->steps.push_back(std::move(bound));
  }
  for (const auto& [name, index] : outputs_) {
    plan->outputs.push_back({name, tensors_[std::size_t(index)].dims, bind(index)});
  }
  plan->constants = std::move(constants_);
  return plan;
}

// Reads the caller's values in place, so they must stay valid until it returns. A wrong count is
// refused before the lock is taken, and a oneDNN failure comes back as an error.
Result<std::vector<ExecutionPlan::Output>> ExecutionPlan::run(std::span<const float> values) {
  if (values.size() != inputCount) {
    return Error{Error::Kind::invalidData, "the input holds " + std::to_string(values.size()) +
                                               " values where the network takes " + std::to_string(inputCount)};
  }
  // Held until the results are copied, because the next run overwrites the same arena.
  std::lock_guard lock(mutex_);
  std::vector<Output> results;
  try {
    for (auto& view : inputViews) view.set_data_handle(const_cast<float*>(values.data()));
    for (auto& step : steps) {
      if (step.kernel) {
        step.kernel(step.arguments);
      } else if (step.alone) {
        // Made for one thread; elementwise kernels read the count when they run.
        ThreadCountScope one(1);
        step.primitive.execute(stream_, step.arguments);
      } else {
        step.primitive.execute(stream_, step.arguments);
      }
    }
    // The steps must be finished before the views let go of the caller's buffer and before the
    // outputs are read.
    stream_.wait();
    for (auto& view : inputViews) view.set_data_handle(nullptr);
  } catch (const dnnl::error& e) {
    return Error{Error::Kind::internal, std::string("the network failed: ") + e.what()};
  }
  for (const auto& output : outputs) {
    // addOutputs() left each output as plain float32, so its bytes can be copied out as a flat
    // array.
    const auto* first = static_cast<const float*>(output.memory.get_data_handle());
    results.push_back({output.name, output.dims,
                       std::vector<float>(first, first + output.memory.get_desc().get_size() / sizeof(float))});
  }
  return results;
}

std::vector<std::string> ExecutionPlan::describe() const {
  std::vector<std::string> lines;
  for (const auto& step : steps) lines.push_back(step.label);
  return lines;
}

Result<std::unique_ptr<ExecutionPlan>> buildExecutionPlan(const FoldedGraph& graph, PreparedConstants* prepared) {
  try {
    // Memories that come from `prepared` belong to its engine, so the plan must be built on that
    // same engine. Without it a new CPU engine is made.
    dnnl::engine engine = prepared ? prepared->engine() : dnnl::engine(dnnl::engine::kind::cpu, 0);
    return PlanBuilder(graph, engine, prepared).build();
  } catch (const dnnl::error& e) {
    // Catches what build() does not turn into an error of its own, such as a failure to create the
    // engine, the stream or a memory object.
    return Error{Error::Kind::internal, std::string("oneDNN: ") + e.what()};
  }
}
