#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// A network as read from its file, in our own terms: no protobuf type leaves
// the reader. Plain values; built once by the reader, then only read.

enum class ElementType { undefined, float32, uint8, int8, int32, int64, other };

std::string_view elementTypeName(ElementType type);
// Bytes per element; 0 for undefined and other.
std::size_t elementSize(ElementType type);

// A constant's bytes, shared by every copy of the graph holding them: a
// network made again for another picture size, or from a file read before,
// copies its graph without copying its weights. Written only while the
// graph is built; writing makes the bytes this copy's own first.
class SharedBytes {
 public:
  SharedBytes() = default;
  // Takes the string over (the reader hands on protobuf's buffer).
  SharedBytes(std::string bytes) : bytes_(std::make_shared<std::string>(std::move(bytes))) {}

  std::size_t size() const { return bytes_ ? bytes_->size() : 0; }
  bool empty() const { return size() == 0; }
  const char* data() const { return bytes_ ? bytes_->data() : ""; }
  std::string_view view() const { return bytes_ ? std::string_view(*bytes_) : std::string_view(); }
  std::string_view::const_iterator begin() const { return view().begin(); }
  std::string_view::const_iterator end() const { return view().end(); }

  std::string& writable() {
    if (!bytes_) {
      bytes_ = std::make_shared<std::string>();
    } else if (bytes_.use_count() > 1) {
      bytes_ = std::make_shared<std::string>(*bytes_);
    }
    return *bytes_;
  }

 private:
  std::shared_ptr<std::string> bytes_;
};

// A tensor whose values are known when the network is loaded (weights,
// scales, zero points, folded shapes). Values are packed little-endian in
// `bytes`.
struct ConstantTensor {
  ElementType type = ElementType::undefined;
  std::vector<std::int64_t> dims;
  SharedBytes bytes;

  const std::uint8_t* data() const { return reinterpret_cast<const std::uint8_t*>(bytes.data()); }

  std::int64_t count() const;
  // The values widened or converted, whatever the integer type; empty for
  // types that do not convert (float to integer, other).
  std::vector<std::int64_t> integers() const;
  std::vector<float> reals() const;
};

struct NodeAttribute {
  enum class Kind { integer, integers, real, reals, text, tensor, other };
  Kind kind = Kind::other;
  std::int64_t i = 0;
  std::vector<std::int64_t> ints;
  float f = 0;
  std::vector<float> floats;
  std::string s;
  ConstantTensor t;
};

struct GraphNode {
  std::string opType;
  std::string domain;  // empty for the standard operator set
  std::string name;
  std::vector<std::string> inputs;  // an empty name is an omitted optional input
  std::vector<std::string> outputs;
  std::map<std::string, NodeAttribute> attributes;

  std::int64_t intAttribute(const std::string& key, std::int64_t fallback) const;
  std::vector<std::int64_t> intsAttribute(const std::string& key, std::vector<std::int64_t> fallback = {}) const;
  float floatAttribute(const std::string& key, float fallback) const;
  std::string textAttribute(const std::string& key, std::string fallback = {}) const;
  bool has(const std::string& key) const { return attributes.contains(key); }
  // The input at `index`, or "" when it is absent or omitted.
  const std::string& input(std::size_t index) const;
  // How messages name the node: its op type and name (or first output).
  std::string label() const;
};

// A graph input or output as declared; a dimension that is symbolic or
// missing is -1.
struct GraphValueInfo {
  std::string name;
  ElementType type = ElementType::undefined;
  std::vector<std::int64_t> dims;
};

struct NetworkGraph {
  std::int64_t opsetVersion = 0;  // of the standard operator set
  std::vector<GraphValueInfo> inputs;  // without inputs that are initialisers
  std::vector<GraphValueInfo> outputs;
  std::map<std::string, ConstantTensor> constants;
  std::vector<GraphNode> nodes;  // in the file's (topological) order
};
