#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <variant>
#include <vector>

// Writes small ONNX models for tests, through ONNX's own protobuf classes,
// so the engine reads exactly what an exporter would write.
//
//   OnnxModelBuilder model(13);
//   model.input("x", {1, 3, 8, 8}).floats("s", {}, {0.1f}).uint8s("z", {}, {128})
//        .node("QuantizeLinear", {"x", "s", "z"}, {"q"}).output("q");
//   auto bytes = model.bytes();
class OnnxModelBuilder {
 public:
  using Attribute = std::variant<std::int64_t, std::vector<std::int64_t>, float, std::string>;

  explicit OnnxModelBuilder(std::int64_t opset = 13);
  ~OnnxModelBuilder();
  OnnxModelBuilder(const OnnxModelBuilder&) = delete;
  OnnxModelBuilder& operator=(const OnnxModelBuilder&) = delete;

  // A float input; -1 marks a symbolic dimension.
  OnnxModelBuilder& input(const std::string& name, const std::vector<std::int64_t>& dims);
  // A float output; OpenCV insists on a shape, the engine does not need one.
  OnnxModelBuilder& output(const std::string& name, const std::vector<std::int64_t>& dims = {});
  OnnxModelBuilder& node(const std::string& op, const std::vector<std::string>& inputs,
                         const std::vector<std::string>& outputs, const std::map<std::string, Attribute>& attributes = {},
                         const std::string& domain = "");

  // Initialisers. Small integer types are stored in int32_data, as most
  // exporters do, unless `raw` asks for raw bytes.
  OnnxModelBuilder& floats(const std::string& name, const std::vector<std::int64_t>& dims, const std::vector<float>& values);
  OnnxModelBuilder& uint8s(const std::string& name, const std::vector<std::int64_t>& dims,
                           const std::vector<std::uint8_t>& values, bool raw = false);
  OnnxModelBuilder& int8s(const std::string& name, const std::vector<std::int64_t>& dims,
                          const std::vector<std::int8_t>& values, bool raw = true);
  OnnxModelBuilder& int32s(const std::string& name, const std::vector<std::int64_t>& dims,
                           const std::vector<std::int32_t>& values);
  OnnxModelBuilder& int64s(const std::string& name, const std::vector<std::int64_t>& dims,
                           const std::vector<std::int64_t>& values);

  std::vector<std::uint8_t> bytes() const;

 private:
  struct Model;
  std::unique_ptr<Model> model_;
};
