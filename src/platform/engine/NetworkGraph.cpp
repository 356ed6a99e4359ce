/*
 * Gives the element types, constants and nodes of a graph their read-side behaviour. An element
 * size of 0 marks a type that is not computed with, and the conversions of a constant turn it into
 * an empty result. Attribute lookups return the caller's fallback instead of failing. Nothing here
 * changes a graph.
 */
#include "NetworkGraph.h"

#include <cstring>

// The switch has no default, so a compiler that warns about unhandled enumerators points out a new
// one; `other` leaves it and gets the text below.
std::string_view elementTypeName(ElementType type) {
  switch (type) {
    case ElementType::float32: return "float32";
    case ElementType::uint8: return "uint8";
    case ElementType::int8: return "int8";
    case ElementType::int32: return "int32";
    case ElementType::int64: return "int64";
    case ElementType::undefined: return "undefined";
    case ElementType::other: break;
  }
  return "an unsupported type";
}

std::size_t elementSize(ElementType type) {
  switch (type) {
    case ElementType::float32:
    case ElementType::int32: return 4;
    case ElementType::uint8:
    case ElementType::int8: return 1;
    case ElementType::int64: return 8;
    default: return 0;
  }
}

// An empty `dims` is a scalar and counts 1, a zero dimension makes the count 0, and {2, 3, 4}
// gives 24.
std::int64_t ConstantTensor::count() const {
  std::int64_t n = 1;
  for (auto d : dims) n *= d;
  return n;
}

namespace {

// Copies the bytes out because `at` points into a character buffer, where a cast pointer could be
// misaligned and would break the aliasing rules.
template <class T>
T load(const std::uint8_t* at) {
  T value;
  std::memcpy(&value, at, sizeof value);
  return value;
}

}  // namespace

namespace {

// Every element converted to Out in one pass: a model's largest weights are
// widened at load, where a value at a time through a vector of int64 costs
// milliseconds.
template <class Out>
std::vector<Out> converted(const ConstantTensor& tensor) {
  // The length comes from the bytes, not from `dims`: 12 bytes of int32 give 3 values. A size of 0
  // gives none, which also keeps the loops below from running.
  const std::size_t size = elementSize(tensor.type);
  std::vector<Out> values(size ? tensor.bytes.size() / size : 0);
  const std::uint8_t* p = tensor.data();
  switch (tensor.type) {
    case ElementType::uint8:
      for (std::size_t i = 0; i < values.size(); ++i) values[i] = static_cast<Out>(p[i]);
      break;
    case ElementType::int8:
      for (std::size_t i = 0; i < values.size(); ++i) values[i] = static_cast<Out>(static_cast<std::int8_t>(p[i]));
      break;
    case ElementType::int32:
      for (std::size_t i = 0; i < values.size(); ++i) values[i] = static_cast<Out>(load<std::int32_t>(p + i * 4));
      break;
    // Meant for int64. float32 must not get here, as its 4-byte values would be read 8 bytes at a
    // time; integers() and reals() both deal with it before calling.
    default:
      for (std::size_t i = 0; i < values.size(); ++i) values[i] = static_cast<Out>(load<std::int64_t>(p + i * 8));
      break;
  }
  return values;
}

}  // namespace

std::vector<std::int64_t> ConstantTensor::integers() const {
  if (elementSize(type) == 0 || type == ElementType::float32) return {};
  return converted<std::int64_t>(*this);
}

// float32 is copied bit for bit; integers are converted, and one beyond 2^24 in magnitude may be
// rounded to the nearest float.
std::vector<float> ConstantTensor::reals() const {
  if (type == ElementType::float32) {
    std::vector<float> values(bytes.size() / 4);
    std::memcpy(values.data(), bytes.data(), values.size() * 4);
    return values;
  }
  if (elementSize(type) == 0) return {};
  return converted<float>(*this);
}

// The stored kind must match exactly, here and in the three lookups below: an attribute holding
// the real 1.0 yields the fallback, not 1.
std::int64_t GraphNode::intAttribute(const std::string& key, std::int64_t fallback) const {
  auto found = attributes.find(key);
  return found != attributes.end() && found->second.kind == NodeAttribute::Kind::integer ? found->second.i : fallback;
}

float GraphNode::floatAttribute(const std::string& key, float fallback) const {
  auto found = attributes.find(key);
  return found != attributes.end() && found->second.kind == NodeAttribute::Kind::real ? found->second.f : fallback;
}

std::vector<std::int64_t> GraphNode::intsAttribute(const std::string& key, std::vector<std::int64_t> fallback) const {
  auto found = attributes.find(key);
  return found != attributes.end() && found->second.kind == NodeAttribute::Kind::integers ? found->second.ints
                                                                                          : fallback;
}

std::string GraphNode::textAttribute(const std::string& key, std::string fallback) const {
  auto found = attributes.find(key);
  return found != attributes.end() && found->second.kind == NodeAttribute::Kind::text ? found->second.s : fallback;
}

// The static string lets a reference be returned for an index past the end as well, and it
// outlives every node.
const std::string& GraphNode::input(std::size_t index) const {
  static const std::string kNone;
  return index < inputs.size() ? inputs[index] : kNone;
}

// Gives, for example, Conv "stem", or custom.Pool (making "x") for an unnamed node of the domain
// `custom`.
std::string GraphNode::label() const {
  std::string kind = domain.empty() ? opType : domain + "." + opType;
  if (!name.empty()) return kind + " \"" + name + "\"";
  if (!outputs.empty()) return kind + " (making \"" + outputs.front() + "\")";
  return kind;
}
