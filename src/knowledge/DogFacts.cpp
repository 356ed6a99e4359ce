/*
 * Converts a breed profile between its struct, the model's content and JSON text, and holds the
 * schema the model has to fill. The loops pair kCodingKeys with fields() by index, so the two
 * orders must change together. Complete profiles come in through fromGeneratedContent() or
 * decode(), which both strip control characters and give back either all six texts or none.
 */
#include "DogFacts.h"

#include <nlohmann/json.hpp>

#include "UntrustedText.h"

using Json = nlohmann::ordered_json;

// The pointers lead into this object, so they must not outlive it. Index 1 is homeAndOwner here
// and in kCodingKeys; swapping entries in one list alone would file texts under the wrong keys.
std::array<std::string*, 6> DogFacts::fields() {
  return {&description, &homeAndOwner, &diet, &health, &suggestedExercise, &funnyDetail};
}

std::array<const std::string*, 6> DogFacts::fields() const {
  return {&description, &homeAndOwner, &diet, &health, &suggestedExercise, &funnyDetail};
}

const GenerationSchema& DogFacts::factsSchema() {
  using Property = GenerationSchema::Property;
  using Type = GenerationSchema::ValueType;
  // Built once, on the first call, and kept for the life of the process, so the returned reference
  // stays valid. The property names must equal kCodingKeys, because fromGeneratedContent() looks
  // the answer up by those keys.
  static const GenerationSchema schema(
      "DogFacts", std::nullopt,
      {
          Property{"description", "An overall description about the breed", Type::text, {}},
          Property{"homeAndOwner", "The ideal home environment and owner personality", Type::text, {}},
          Property{"diet", "Dietary considerations and food sensitivities", Type::text, {}},
          Property{"health", "3 most common health concerns", Type::text, {}},
          Property{"suggestedExercise", "Suggested amount of daily exercise", Type::text, {}},
          Property{"funnyDetail", "A funny detail about the dog breed", Type::text, {}},
      });
  return schema;
}

GenerationResult<DogFacts> DogFacts::fromGeneratedContent(const GeneratedContent& content) {
  DogFacts facts;
  auto targets = facts.fields();
  for (std::size_t i = 0; i < kCodingKeys.size(); ++i) {
    auto value = content.value(kCodingKeys[i]);
    // The first property that fails ends the read with its own error, and the partly filled
    // profile is dropped.
    if (!value) return value.error();
    // Model text reaches terminals and screens: no control characters.
    *targets[i] = withoutControlCharacters(value.value());
  }
  return facts;
}

GeneratedContent DogFacts::generatedContent() const {
  std::vector<GeneratedContent::Property> properties;
  auto values = fields();
  for (std::size_t i = 0; i < kCodingKeys.size(); ++i) {
    properties.emplace_back(std::string(kCodingKeys[i]), GeneratedContent::fromText(*values[i]));
  }
  return GeneratedContent::fromProperties(properties);
}

std::string DogFacts::encoded() const {
  Json json = Json::object();
  auto values = fields();
  for (std::size_t i = 0; i < kCodingKeys.size(); ++i) json[std::string(kCodingKeys[i])] = *values[i];
  // An indent of -1 keeps the JSON on one line. With the replace handler, invalid UTF-8 becomes
  // the replacement character; the default handler would throw.
  return json.dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::optional<DogFacts> DogFacts::decode(std::string_view text) {
  if (!jsonNestingWithin(text)) return std::nullopt;
  // With exceptions turned off, malformed text yields a discarded value, which is not an object
  // and so is turned away by the next check.
  Json json = Json::parse(text.begin(), text.end(), nullptr, false);
  if (!json.is_object()) return std::nullopt;
  DogFacts facts;
  auto targets = facts.fields();
  for (std::size_t i = 0; i < kCodingKeys.size(); ++i) {
    auto found = json.find(std::string(kCodingKeys[i]));
    // A null or a number under a key rejects the whole profile, while an empty string passes and
    // unknown extra keys are ignored.
    if (found == json.end() || !found->is_string()) return std::nullopt;
    // Profiles cached before control characters were removed are cleaned too.
    *targets[i] = withoutControlCharacters(found->get<std::string>());
  }
  return facts;
}

DogFacts::PartiallyGenerated DogFacts::PartiallyGenerated::fromGeneratedContent(const GeneratedContent& content) {
  PartiallyGenerated partial;
  if (content.id()) partial.id = *content.id();
  auto text = [&](std::string_view name) -> std::optional<std::string> {
    // Each field is looked up on its own, so one that is missing or not text stays empty without
    // affecting the rest.
    const GeneratedContent* value = content.property(name);
    return value ? value->text() : std::nullopt;
  };
  partial.description = text("description");
  partial.homeAndOwner = text("homeAndOwner");
  partial.diet = text("diet");
  partial.health = text("health");
  partial.suggestedExercise = text("suggestedExercise");
  partial.funnyDetail = text("funnyDetail");
  return partial;
}
