/*
 * Turns a serialised ONNX model, from memory or from a file, into a NetworkGraph. Both routes
 * parse a protobuf message and pass it to convert(), which moves raw tensor bytes out of the
 * message and stops at the first error. The file route first looks for a graph already read from
 * the same unchanged file in a process-wide list guarded by a mutex, and stores what it parses
 * there. The memory route does not touch that list.
 */
#include "OnnxReader.h"

#include <onnx/onnx_pb.h>
#include <sys/stat.h>

#include <cstring>
#include <fstream>
#include <limits>
#include <list>
#include <mutex>
#include <optional>

namespace {

// Models larger than this are no image classifier we ship; refusing them
// keeps a wrong path from reading gigabytes.
constexpr std::uintmax_t kMaximumModelBytes = std::uintmax_t{1} << 30;

// Types without a case, such as FLOAT16 or DOUBLE, become `other` rather than an error, so a model
// that merely contains one can still be read.
ElementType elementType(int onnxType) {
  switch (onnxType) {
    case onnx::TensorProto::FLOAT: return ElementType::float32;
    case onnx::TensorProto::UINT8: return ElementType::uint8;
    case onnx::TensorProto::INT8: return ElementType::int8;
    case onnx::TensorProto::INT32: return ElementType::int32;
    case onnx::TensorProto::INT64: return ElementType::int64;
    case onnx::TensorProto::UNDEFINED: return ElementType::undefined;
    default: return ElementType::other;
  }
}

Error invalid(std::string message) { return Error{Error::Kind::invalidData, std::move(message)}; }

// The typed repeated fields hold small types widened: int8/uint8/int32 in
// int32_data, int64 in int64_data, float in float_data.
Result<ConstantTensor> constantTensor(onnx::TensorProto& proto) {
  // The message is not const because raw bytes are moved out of it below; a message can therefore
  // be converted only once.
  ConstantTensor tensor;
  tensor.type = elementType(proto.data_type());
  const std::string name = "tensor \"" + proto.name() + "\"";
  std::int64_t count = 1;
  for (auto d : proto.dims()) {
    // Dividing before multiplying keeps `count` from overflowing: for {2^40, 2^30} the second step
    // finds 2^40 above max / 2^30, about 2^33, and refuses. Zero is a legal dimension and is kept
    // out of the division.
    if (d < 0 || (d > 0 && count > std::numeric_limits<std::int64_t>::max() / d)) {
      return invalid(name + " has an impossible shape");
    }
    tensor.dims.push_back(d);
    count *= d;
  }
  // Checked before the sizes are compared, so that such a tensor is reported as unsupported and
  // not as truncated.
  if (proto.data_location() == onnx::TensorProto::EXTERNAL) {
    return Error{Error::Kind::unsupported, name + " keeps its values in an external file"};
  }
  std::size_t size = elementSize(tensor.type);
  if (size == 0) return tensor;  // a type we never compute with; its users are refused later
  // Bounds the product on the next line and the allocation made from it: a float32 tensor may have
  // at most 2^30 / 4 = 268435456 values. It also keeps `count` within int for the index used
  // below.
  if (std::uint64_t(count) > kMaximumModelBytes / size) return invalid(name + " is larger than any model we read");
  const std::size_t needed = std::size_t(count) * size;
  // Raw bytes are already packed as ConstantTensor keeps them, so after the length check the
  // string changes hands without a copy.
  if (proto.has_raw_data()) {
    if (proto.raw_data().size() != needed) {
      return invalid(name + " holds " + std::to_string(proto.raw_data().size()) + " bytes where its shape needs " +
                     std::to_string(needed) + " (corrupt or truncated)");
    }
    tensor.bytes = std::move(*proto.mutable_raw_data());
    return tensor;
  }
  // The typed fields have to be packed into a new buffer. It has its full size before the switch,
  // but each case compares the number of values held with `count` before copying, so that no copy
  // reads past the field's end.
  std::string& bytes = tensor.bytes.writable();
  bytes.resize(needed);
  auto mismatch = [&](int held) {
    return invalid(name + " holds " + std::to_string(held) + " values where its shape needs " + std::to_string(count) +
                   " (corrupt or truncated)");
  };
  switch (tensor.type) {
    case ElementType::float32:
      if (proto.float_data_size() != count) return mismatch(proto.float_data_size());
      std::memcpy(bytes.data(), proto.float_data().data(), needed);
      break;
    case ElementType::int64:
      if (proto.int64_data_size() != count) return mismatch(proto.int64_data_size());
      std::memcpy(bytes.data(), proto.int64_data().data(), needed);
      break;
    case ElementType::int32:
      if (proto.int32_data_size() != count) return mismatch(proto.int32_data_size());
      std::memcpy(bytes.data(), proto.int32_data().data(), needed);
      break;
    // The cast keeps the low byte: an int8 of -1, widened to int32, is stored as 0xFF and read
    // back as -1 by ConstantTensor.
    default:  // int8, uint8: one byte per widened value
      if (proto.int32_data_size() != count) return mismatch(proto.int32_data_size());
      for (std::int64_t i = 0; i < count; ++i) bytes[std::size_t(i)] = char(std::uint8_t(proto.int32_data(int(i))));
      break;
  }
  return tensor;
}

// A tensor declared without a shape ends with empty `dims`, just like a scalar. A value that is
// not a tensor, such as a sequence, gets the type `other`.
GraphValueInfo valueInfo(const onnx::ValueInfoProto& proto) {
  GraphValueInfo info;
  info.name = proto.name();
  if (proto.type().has_tensor_type()) {
    const auto& tensorType = proto.type().tensor_type();
    info.type = elementType(tensorType.elem_type());
    for (const auto& dim : tensorType.shape().dim()) info.dims.push_back(dim.has_dim_value() ? dim.dim_value() : -1);
  } else {
    info.type = ElementType::other;
  }
  return info;
}

// Only a tensor attribute can fail. A kind without a case is kept as `other`, so has() still finds
// it while the typed lookups of GraphNode return their fallback.
Result<NodeAttribute> attribute(onnx::AttributeProto& proto) {
  NodeAttribute value;
  switch (proto.type()) {
    case onnx::AttributeProto::INT: value.kind = NodeAttribute::Kind::integer, value.i = proto.i(); break;
    case onnx::AttributeProto::INTS:
      value.kind = NodeAttribute::Kind::integers;
      value.ints.assign(proto.ints().begin(), proto.ints().end());
      break;
    case onnx::AttributeProto::FLOAT: value.kind = NodeAttribute::Kind::real, value.f = proto.f(); break;
    case onnx::AttributeProto::FLOATS:
      value.kind = NodeAttribute::Kind::reals;
      value.floats.assign(proto.floats().begin(), proto.floats().end());
      break;
    case onnx::AttributeProto::STRING: value.kind = NodeAttribute::Kind::text, value.s = proto.s(); break;
    case onnx::AttributeProto::TENSOR: {
      auto tensor = constantTensor(*proto.mutable_t());
      if (!tensor) return tensor.error();
      value.kind = NodeAttribute::Kind::tensor;
      value.t = std::move(*tensor);
      break;
    }
    default: value.kind = NodeAttribute::Kind::other; break;
  }
  return value;
}

}  // namespace

namespace {

// Initialisers have to be converted before the inputs, which are filtered by the names of the
// constants. Node order is kept as it stands in the message.
Result<NetworkGraph> convert(onnx::ModelProto& model) {
  if (!model.has_graph() || model.graph().node_size() == 0) return invalid("the model file holds no graph");
  NetworkGraph graph;
  for (const auto& opset : model.opset_import()) {
    // The standard operator set may be written as an empty domain or as "ai.onnx"; both count
    // here, and the nodes' domains are reduced to the empty form below. The version stays 0 if
    // neither is imported.
    if (opset.domain().empty() || opset.domain() == "ai.onnx") graph.opsetVersion = opset.version();
  }
  auto& proto = *model.mutable_graph();
  for (auto& initializer : *proto.mutable_initializer()) {
    auto tensor = constantTensor(initializer);
    if (!tensor) return tensor.error();
    graph.constants[initializer.name()] = std::move(*tensor);
  }
  for (const auto& input : proto.input()) {
    // A model may list its weights among the graph inputs too; leaving those out keeps only what a
    // caller has to supply.
    if (!graph.constants.contains(input.name())) graph.inputs.push_back(valueInfo(input));
  }
  for (const auto& output : proto.output()) graph.outputs.push_back(valueInfo(output));
  if (graph.outputs.empty()) return invalid("the graph declares no output");
  for (auto& nodeProto : *proto.mutable_node()) {
    GraphNode node;
    node.opType = nodeProto.op_type();
    node.domain = nodeProto.domain() == "ai.onnx" ? std::string() : nodeProto.domain();
    node.name = nodeProto.name();
    node.inputs.assign(nodeProto.input().begin(), nodeProto.input().end());
    node.outputs.assign(nodeProto.output().begin(), nodeProto.output().end());
    for (auto& attributeProto : *nodeProto.mutable_attribute()) {
      auto value = attribute(attributeProto);
      // label() can be used here because the node's type, name and outputs were filled in before
      // its attributes.
      if (!value) return Error{value.error().kind, node.label() + ": " + value.error().message};
      node.attributes[attributeProto.name()] = std::move(*value);
    }
    graph.nodes.push_back(std::move(node));
  }
  return graph;
}

}  // namespace

// Parses anew on each call. The bytes are only read, and the resulting graph holds its own copy of
// the weights.
Result<NetworkGraph> readOnnxModel(std::span<const std::uint8_t> bytes) {
  // Zero bytes are a valid encoding of an empty message, so the parser would accept them; the
  // check gives a clearer message than the missing graph would.
  if (bytes.empty()) return invalid("the model file is empty");
  if (bytes.size() > kMaximumModelBytes) return Error{Error::Kind::tooLarge, "the model file is larger than 1 GiB"};
  onnx::ModelProto model;
  // The size limit above, 2^30, also makes the narrowing to int lossless.
  if (!model.ParseFromArray(bytes.data(), int(bytes.size()))) {
    return invalid("the model file is not a readable ONNX model (corrupt or truncated)");
  }
  return convert(model);
}

namespace {

// A file as it was when read: a file written anew (even at the same path)
// is another.
struct FileIdentity {
  // The path as the caller spelled it, not resolved: two spellings of one file are two identities.
  std::string path;
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = 0;
  timespec modified{};

  bool operator==(const FileIdentity& other) const {
    return path == other.path && device == other.device && inode == other.inode && size == other.size &&
           modified.tv_sec == other.modified.tv_sec && modified.tv_nsec == other.modified.tv_nsec;
  }
};

// Follows symbolic links, so a link pointed at another file gets a new identity. When stat fails
// there is none, and the caller goes on without the list.
std::optional<FileIdentity> identityOf(const std::filesystem::path& file) {
  struct stat status {};
  if (::stat(file.c_str(), &status) != 0) return std::nullopt;
  return FileIdentity{file.string(), status.st_dev, status.st_ino, status.st_size, status.st_mtim};
}

// The graphs of the files read last. A model's file is read by more than one
// loader (the classifier head, then the engine) and by each worker's own
// copy of the models: they take a copy of the graph read first, whose
// constants' bytes all the copies share, rather than parsing and holding the
// weights again. A few files, the most recent first.
class RecentGraphs {
 public:
  // Initialisation of a function's static is thread-safe, so the first calls may come from several
  // threads at once.
  static RecentGraphs& shared() {
    // Never destroyed: a worker may still load a model while the process ends.
    static RecentGraphs* const graphs = new RecentGraphs;
    return *graphs;
  }
  // Returns a copy made under the lock, so a later eviction cannot affect it. Copying is cheap for
  // the weights, whose bytes are shared until a holder writes to them.
  std::optional<NetworkGraph> find(const FileIdentity& identity) {
    std::lock_guard lock(mutex_);
    for (auto entry = entries_.begin(); entry != entries_.end(); ++entry) {
      if (entry->first == identity) {
        // Moves the entry to the front by relinking it, without copying the graph; this is what
        // makes keep() drop the least recently used file.
        entries_.splice(entries_.begin(), entries_, entry);
        return entries_.front().second;
      }
    }
    return std::nullopt;
  }
  // An entry with the same path is replaced even if its identity differs, so an outdated graph of
  // a rewritten file does not take up a place. With four files held, a fifth path pushes out the
  // last.
  void keep(const FileIdentity& identity, const NetworkGraph& graph) {
    std::lock_guard lock(mutex_);
    entries_.remove_if([&](const auto& entry) { return entry.first.path == identity.path; });
    entries_.emplace_front(identity, graph);
    if (entries_.size() > kFiles) entries_.pop_back();
  }

 private:
  static constexpr std::size_t kFiles = 4;
  std::mutex mutex_;
  std::list<std::pair<FileIdentity, NetworkGraph>> entries_;
};

}  // namespace

// The lock is not held while parsing: two threads that miss the same file together both parse it,
// and the later keep() replaces the earlier entry.
Result<NetworkGraph> readOnnxFile(const std::filesystem::path& file) {
  // Taken before the file is opened, to be compared with a second look after parsing.
  const auto identity = identityOf(file);
  if (identity) {
    if (auto known = RecentGraphs::shared().find(*identity)) return std::move(*known);
  }
  // The overloads taking an error code are used so that a missing file becomes a `cannotOpen`
  // result, not an exception.
  std::error_code error;
  auto size = std::filesystem::file_size(file, error);
  if (error || !std::filesystem::is_regular_file(file, error)) {
    return Error{Error::Kind::cannotOpen, file.filename().string() + " is missing or not a file"};
  }
  if (size > kMaximumModelBytes) return Error{Error::Kind::tooLarge, file.filename().string() + " is larger than 1 GiB"};
  std::ifstream in(file, std::ios::binary);
  if (!in) return Error{Error::Kind::cannotOpen, file.filename().string() + " cannot be read"};
  // Errors from parsing and conversion do not know the file, so its name is put in front; the kind
  // stays as it was.
  auto named = [&](const Error& e) { return Error{e.kind, file.filename().string() + ": " + e.message}; };
  if (size == 0) return named(invalid("the model file is empty"));
  // Parsed straight from the file: the weights are copied once, into the graph.
  onnx::ModelProto model;
  if (!model.ParseFromIstream(&in)) {
    return named(invalid("the model file is not a readable ONNX model (corrupt or truncated)"));
  }
  auto graph = convert(model);
  // A failed conversion returns before the list is touched, so only complete graphs are kept and a
  // bad file is read again next time.
  if (!graph) return named(graph.error());
  // Kept only if the file did not change while it was read.
  if (identity && identityOf(file) == identity) RecentGraphs::shared().keep(*identity, *graph);
  return graph;
}
