/*
 * Turns a list of typed properties into JSON Schema text and checks a generated value against the
 * same list. jsonTypeName gives the schema's word for a value type, used in the schema and in
 * error messages, while hasType tests a value for that type. jsonSchema and validate walk the
 * properties in declaration order and change nothing, so neither depends on the other having run.
 */
#include "GenerationSchema.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

using Json = nlohmann::ordered_json;

namespace {

const char* jsonTypeName(GenerationSchema::ValueType type) {
  switch (type) {
    case GenerationSchema::ValueType::text:
      return "string";
    case GenerationSchema::ValueType::integer:
      return "integer";
    case GenerationSchema::ValueType::number:
      return "number";
    case GenerationSchema::ValueType::boolean:
      return "boolean";
  }
  return "string";
}

bool hasType(const GeneratedContent& value, GenerationSchema::ValueType type) {
  switch (type) {
    case GenerationSchema::ValueType::text:
      return value.kind() == GeneratedContent::Kind::text;
    case GenerationSchema::ValueType::integer:
      // The kind is tested first because number() is empty for other kinds. Numbers are held as
      // double, so an integer is one without a fraction: 3.0 passes, while 3.5 fails because trunc
      // gives 3.0.
      return value.kind() == GeneratedContent::Kind::number && std::trunc(*value.number()) == *value.number();
    case GenerationSchema::ValueType::number:
      return value.kind() == GeneratedContent::Kind::number;
    case GenerationSchema::ValueType::boolean:
      return value.kind() == GeneratedContent::Kind::boolean;
  }
  return false;
}

GenerationError invalid(std::string message) {
  return {GenerationError::Kind::invalidResponse, std::move(message)};
}

}  // namespace

GenerationSchema::GenerationSchema(std::string type, std::optional<std::string> description,
                                   std::vector<Property> properties)
    : type_(std::move(type)), description_(std::move(description)), properties_(std::move(properties)) {}

std::string GenerationSchema::jsonSchema() const {
  Json schema = Json::object();
  schema["type"] = "object";
  if (description_) schema["description"] = *description_;
  Json properties = Json::object();
  Json required = Json::array();
  for (const auto& property : properties_) {
    Json entry = Json::object();
    entry["type"] = jsonTypeName(property.type);
    if (property.description) entry["description"] = *property.description;
    for (const auto& guide : property.guides) {
      // An empty anyOf sets no limit and is skipped by validate too; written out, an empty enum
      // would allow no value at all.
      if (!guide.anyOf.empty()) entry["enum"] = guide.anyOf;
    }
    properties[property.name] = std::move(entry);
    required.push_back(property.name);
  }
  schema["properties"] = std::move(properties);
  schema["required"] = std::move(required);
  schema["additionalProperties"] = false;
  // Bytes that are not UTF-8 become the replacement character, where the default handler would
  // throw.
  return schema.dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::optional<GenerationError> GenerationSchema::validate(const GeneratedContent& content) const {
  if (content.kind() != GeneratedContent::Kind::structure) return invalid("the answer is not a " + type_ + " object");
  for (const auto& property : properties_) {
    const GeneratedContent* value = content.property(property.name);
    if (!value) return invalid("the answer lacks \"" + property.name + "\"");
    if (!hasType(*value, property.type)) {
      return invalid("\"" + property.name + "\" is not of type " + jsonTypeName(property.type));
    }
    for (const auto& guide : property.guides) {
      if (guide.anyOf.empty()) continue;
      auto text = value->text();
      // The match is exact: with "red" allowed, "Red" is refused. A value that is not text has no
      // text to dereference, so that is tested first.
      if (!text || std::find(guide.anyOf.begin(), guide.anyOf.end(), *text) == guide.anyOf.end()) {
        return invalid("\"" + property.name + "\" is not one of the allowed values");
      }
    }
  }
  return std::nullopt;
}
