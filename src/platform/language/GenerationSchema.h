#pragma once

#include <optional>
#include <string>
#include <vector>

#include "GeneratedContent.h"
#include "GenerationError.h"

// A constraint on one property's value beyond its type.
struct GenerationGuide {
  // The value must be one of these texts.
  std::vector<std::string> anyOf;
  static GenerationGuide oneOf(std::vector<std::string> values) { return {std::move(values)}; }
};

// Describes the structure a model must generate: a named object type with
// ordered, typed properties, each with a description for the model. Sent to
// the server as a JSON Schema, and used to check the answer, since not every
// server enforces the schema. An immutable value.
class GenerationSchema {
 public:
  enum class ValueType { text, integer, number, boolean };

  struct Property {
    std::string name;
    std::optional<std::string> description;
    ValueType type = ValueType::text;
    std::vector<GenerationGuide> guides;
  };

  GenerationSchema(std::string type, std::optional<std::string> description,
                   std::vector<Property> properties);

  const std::string& type() const { return type_; }
  const std::optional<std::string>& description() const { return description_; }
  const std::vector<Property>& properties() const { return properties_; }

  // The JSON Schema text: an object with every property required and no
  // others allowed, properties in declaration order.
  std::string jsonSchema() const;

  // Whether `content` is a complete instance: an object holding every
  // property with a value of its type (and within its guides). Extra
  // properties are tolerated. None when it is; the first fault otherwise.
  std::optional<GenerationError> validate(const GeneratedContent& content) const;

 private:
  std::string type_;
  std::optional<std::string> description_;
  std::vector<Property> properties_;
};
