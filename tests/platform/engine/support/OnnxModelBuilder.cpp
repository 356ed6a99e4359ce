/*
 * Builds an ONNX model in memory as a protobuf message and hands it out as serialised bytes. The
 * constructor sets up the model header and the operator set imports; each later call appends one
 * graph entry and returns the builder, so calls chain. Entries keep the order of the calls and
 * refer to each other by name alone, and nothing here checks that a name exists or that dims and
 * values match. Serialising copies the message, so a builder can be extended and serialised again.
 */
#include "OnnxModelBuilder.h"

#include <onnx/onnx_pb.h>

struct OnnxModelBuilder::Model {
  onnx::ModelProto proto;
};

OnnxModelBuilder::OnnxModelBuilder(std::int64_t opset) : model_(std::make_unique<Model>()) {
  model_->proto.set_ir_version(7);
  model_->proto.set_producer_name("woofsy-tests");
  auto* import = model_->proto.add_opset_import();
  import->set_domain("");
  import->set_version(opset);
  // Nodes from this domain need their own import, with a version that is independent of `opset`.
  auto* microsoft = model_->proto.add_opset_import();
  microsoft->set_domain("com.microsoft");
  microsoft->set_version(1);
  model_->proto.mutable_graph()->set_name("test");
}

// Defined here, where Model is a complete type; the unique_ptr in the header could not delete it
// otherwise.
OnnxModelBuilder::~OnnxModelBuilder() = default;

OnnxModelBuilder& OnnxModelBuilder::input(const std::string& name, const std::vector<std::int64_t>& dims) {
  auto* value = model_->proto.mutable_graph()->add_input();
  value->set_name(name);
  auto* tensor = value->mutable_type()->mutable_tensor_type();
  tensor->set_elem_type(onnx::TensorProto::FLOAT);
  for (auto d : dims) {
    auto* dim = tensor->mutable_shape()->add_dim();
    // Every negative dimension gets the same symbolic name, so ONNX regards them as equal to each
    // other.
    if (d < 0) dim->set_dim_param("batch");
    else dim->set_dim_value(d);
  }
  return *this;
}

OnnxModelBuilder& OnnxModelBuilder::output(const std::string& name, const std::vector<std::int64_t>& dims) {
  auto* value = model_->proto.mutable_graph()->add_output();
  value->set_name(name);
  auto* tensor = value->mutable_type()->mutable_tensor_type();
  tensor->set_elem_type(onnx::TensorProto::FLOAT);
  // With empty dims the loop never touches the shape, so the output is declared with an element
  // type but no shape.
  for (auto d : dims) tensor->mutable_shape()->add_dim()->set_dim_value(d);
  return *this;
}

OnnxModelBuilder& OnnxModelBuilder::node(const std::string& op, const std::vector<std::string>& inputs,
                                         const std::vector<std::string>& outputs,
                                         const std::map<std::string, Attribute>& attributes, const std::string& domain) {
  auto* node = model_->proto.mutable_graph()->add_node();
  node->set_op_type(op);
  node->set_domain(domain);
  // The new node is already counted, so numbering starts at 1: a first QuantizeLinear becomes
  // "QuantizeLinear_1". The counter covers the whole graph, which keeps names distinct across
  // operators.
  node->set_name(op + "_" + std::to_string(model_->proto.graph().node_size()));
  for (const auto& name : inputs) node->add_input(name);
  for (const auto& name : outputs) node->add_output(name);
  for (const auto& [key, value] : attributes) {
    auto* attribute = node->add_attribute();
    attribute->set_name(key);
    // ONNX wants the type tag set along with the matching field. The last branch takes the string
    // without a test, so a new alternative in Attribute needs its own branch before it.
    if (auto* i = std::get_if<std::int64_t>(&value)) {
      attribute->set_type(onnx::AttributeProto::INT);
      attribute->set_i(*i);
    } else if (auto* ints = std::get_if<std::vector<std::int64_t>>(&value)) {
      attribute->set_type(onnx::AttributeProto::INTS);
      for (auto v : *ints) attribute->add_ints(v);
    } else if (auto* f = std::get_if<float>(&value)) {
      attribute->set_type(onnx::AttributeProto::FLOAT);
      attribute->set_f(*f);
    } else {
      attribute->set_type(onnx::AttributeProto::STRING);
      attribute->set_s(std::get<std::string>(value));
    }
  }
  return *this;
}

namespace {

// Appends a named tensor with type and dims but no data; the caller fills in the one data field it
// wants. Empty dims make a scalar.
onnx::TensorProto* initializer(onnx::ModelProto& proto, const std::string& name, int type,
                               const std::vector<std::int64_t>& dims) {
  auto* tensor = proto.mutable_graph()->add_initializer();
  tensor->set_name(name);
  tensor->set_data_type(type);
  for (auto d : dims) tensor->add_dims(d);
  return tensor;
}

}  // namespace

OnnxModelBuilder& OnnxModelBuilder::floats(const std::string& name, const std::vector<std::int64_t>& dims,
                                           const std::vector<float>& values) {
  auto* tensor = initializer(model_->proto, name, onnx::TensorProto::FLOAT, dims);
  for (float v : values) tensor->add_float_data(v);
  return *this;
}

OnnxModelBuilder& OnnxModelBuilder::uint8s(const std::string& name, const std::vector<std::int64_t>& dims,
                                           const std::vector<std::uint8_t>& values, bool raw) {
  auto* tensor = initializer(model_->proto, name, onnx::TensorProto::UINT8, dims);
  if (raw) tensor->set_raw_data(std::string(values.begin(), values.end()));
  else for (auto v : values) tensor->add_int32_data(v);
  return *this;
}

OnnxModelBuilder& OnnxModelBuilder::int8s(const std::string& name, const std::vector<std::int64_t>& dims,
                                          const std::vector<std::int8_t>& values, bool raw) {
  auto* tensor = initializer(model_->proto, name, onnx::TensorProto::INT8, dims);
  // Raw data holds one byte per element with the bits unchanged (-1 becomes 0xFF), while
  // int32_data holds one sign-extended integer per element.
  if (raw) tensor->set_raw_data(std::string(values.begin(), values.end()));
  else for (auto v : values) tensor->add_int32_data(v);
  return *this;
}

OnnxModelBuilder& OnnxModelBuilder::int32s(const std::string& name, const std::vector<std::int64_t>& dims,
                                           const std::vector<std::int32_t>& values) {
  auto* tensor = initializer(model_->proto, name, onnx::TensorProto::INT32, dims);
  for (auto v : values) tensor->add_int32_data(v);
  return *this;
}

OnnxModelBuilder& OnnxModelBuilder::int64s(const std::string& name, const std::vector<std::int64_t>& dims,
                                           const std::vector<std::int64_t>& values) {
  auto* tensor = initializer(model_->proto, name, onnx::TensorProto::INT64, dims);
  // Copies the values as they lie in memory, eight bytes each. ONNX defines raw data as
  // little-endian, so this relies on a little-endian host.
  tensor->set_raw_data(std::string(reinterpret_cast<const char*>(values.data()), values.size() * 8));
  return *this;
}

std::vector<std::uint8_t> OnnxModelBuilder::bytes() const {
  std::string text = model_->proto.SerializeAsString();
  return std::vector<std::uint8_t>(text.begin(), text.end());
}
