#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "GeneratedContent.h"
#include "GenerationError.h"
#include "GenerationID.h"
#include "GenerationSchema.h"

// A generated profile of a dog breed: six texts, all required. The field
// order is also the order of the generation schema and of the encoded form.
// A plain value.
struct DogFacts {
  std::string description;
  std::string homeAndOwner;
  std::string diet;
  std::string health;
  std::string suggestedExercise;
  std::string funnyDetail;

  // Keys of the encoded form, in field order.
  static constexpr std::array<std::string_view, 6> kCodingKeys = {
      "description", "homeAndOwner", "diet", "health", "suggestedExercise", "funnyDetail"};

  // What the model must produce: the type DogFacts, one text property per
  // field, each with a description for the model and nothing else.
  static const GenerationSchema& factsSchema();
  static GenerationSchema generationSchema() { return factsSchema(); }

  // Reads the six properties by name, each as text; fails when one is
  // missing or is not text.
  static GenerationResult<DogFacts> fromGeneratedContent(const GeneratedContent& content);
  // The six fields as properties, in order, with no generation identifier.
  GeneratedContent generatedContent() const;

  // A compact JSON object under kCodingKeys.
  std::string encoded() const;
  // Reads that form back; none unless all six keys hold text.
  static std::optional<DogFacts> decode(std::string_view json);

  // The counterpart for answers still being generated: every field may be
  // missing. Nothing streams answers yet; kept for the generable contract.
  struct PartiallyGenerated {
    GenerationID id;
    std::optional<std::string> description;
    std::optional<std::string> homeAndOwner;
    std::optional<std::string> diet;
    std::optional<std::string> health;
    std::optional<std::string> suggestedExercise;
    std::optional<std::string> funnyDetail;

    // The content's identifier when it has one, else a new one; each field
    // when the content holds it as text.
    static PartiallyGenerated fromGeneratedContent(const GeneratedContent& content);
  };

  friend bool operator==(const DogFacts&, const DogFacts&) = default;

 private:
  std::array<std::string*, 6> fields();
  std::array<const std::string*, 6> fields() const;
};
