/*
 * Checks how a dog profile of six texts moves between its forms: the schema given to a language
 * model, the generated content that comes back, and the compact JSON that a cache holds. The tests
 * share one constant profile and nothing else, so they do not depend on their order. Full
 * conversions give none when a text is missing or is not a text, while the partially generated
 * form keeps whatever it can read.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "DogFacts.h"

namespace {
const DogFacts kBeagle{"Merry hound.", "Active family.", "Watch the treats.", "Ears, hips, weight.",
                       "An hour of walks.", "Follows its nose into trouble."};
}

TEST(DogFacts, SchemaListsTheSixTextsInOrderWithTheirGuidance) {
  const auto& schema = DogFacts::factsSchema();
  EXPECT_EQ(schema.type(), "DogFacts");
  EXPECT_FALSE(schema.description());
  std::vector<std::pair<std::string, std::string>> properties;
  for (const auto& property : schema.properties()) {
    EXPECT_EQ(property.type, GenerationSchema::ValueType::text);
    EXPECT_TRUE(property.guides.empty());
    // A property without guidance turns into an empty string here and so fails the comparison
    // below, where each expected text is non-empty. The vector also makes the order count.
    properties.emplace_back(property.name, property.description.value_or(""));
  }
  EXPECT_EQ(properties, (std::vector<std::pair<std::string, std::string>>{
                            {"description", "An overall description about the breed"},
                            {"homeAndOwner", "The ideal home environment and owner personality"},
                            {"diet", "Dietary considerations and food sensitivities"},
                            {"health", "3 most common health concerns"},
                            {"suggestedExercise", "Suggested amount of daily exercise"},
                            {"funnyDetail", "A funny detail about the dog breed"},
                        }));
  auto json = nlohmann::json::parse(schema.jsonSchema());
  EXPECT_EQ(json["required"].size(), 6u);
}

TEST(DogFacts, ConvertsToAndFromGeneratedContent) {
  auto content = kBeagle.generatedContent();
  EXPECT_FALSE(content.id());
  // Both routes to JSON must agree byte for byte, key order included.
  EXPECT_EQ(content.jsonString(), kBeagle.encoded());
  auto back = DogFacts::fromGeneratedContent(content);
  ASSERT_TRUE(back);
  EXPECT_EQ(back.value(), kBeagle);

  // Five of the six texts, with only funnyDetail absent, are not enough for a profile.
  auto missing = GeneratedContent::fromJSON(R"({"description":"a","homeAndOwner":"b","diet":"c","health":"d",)"
                                            R"("suggestedExercise":"e"})");
  EXPECT_FALSE(DogFacts::fromGeneratedContent(*missing));
  // All six keys are present, but health is a list holding one text; it is refused rather than
  // unwrapped.
  auto notText = GeneratedContent::fromJSON(R"({"description":"a","homeAndOwner":"b","diet":"c","health":["d"],)"
                                            R"("suggestedExercise":"e","funnyDetail":"f"})");
  EXPECT_FALSE(DogFacts::fromGeneratedContent(*notText));
}

TEST(DogFacts, EncodesCompactlyUnderItsCodingKeysAndDecodesOnlyCompleteObjects) {
  EXPECT_EQ(kBeagle.encoded(),
            R"({"description":"Merry hound.","homeAndOwner":"Active family.","diet":"Watch the treats.",)"
            R"("health":"Ears, hips, weight.","suggestedExercise":"An hour of walks.",)"
            R"("funnyDetail":"Follows its nose into trouble."})");
  EXPECT_EQ(DogFacts::decode(kBeagle.encoded()), kBeagle);
  // This JSON type sorts its keys, so dump() puts diet before homeAndOwner, and the decoding below
  // also shows that key order does not matter when reading.
  auto json = nlohmann::json::parse(kBeagle.encoded());
  json["extra"] = 1;
  EXPECT_EQ(DogFacts::decode(json.dump()), kBeagle) << "unknown keys are ignored";
  json.erase("funnyDetail");
  EXPECT_FALSE(DogFacts::decode(json.dump()));
  json["funnyDetail"] = 7;
  EXPECT_FALSE(DogFacts::decode(json.dump()));
}

TEST(DogFacts, PartialContentKeepsItsIdentifierAndWhateverFieldsArrived) {
  GenerationID id("generation-1");
  // One usable text, one value of the wrong kind and four absent fields: the number 3 must leave
  // diet empty without spoiling the description beside it.
  auto content = GeneratedContent::fromProperties({{"description", GeneratedContent::fromText("So far")},
                                                   {"diet", GeneratedContent::fromNumber(3)}},
                                                  id);
  auto partial = DogFacts::PartiallyGenerated::fromGeneratedContent(content);
  EXPECT_EQ(partial.id, id);
  EXPECT_EQ(partial.description, "So far");
  EXPECT_FALSE(partial.diet);
  EXPECT_FALSE(partial.funnyDetail);
  auto anonymous = DogFacts::PartiallyGenerated::fromGeneratedContent(kBeagle.generatedContent());
  EXPECT_FALSE(anonymous.id.value().empty()) << "content without an identifier gets a new one";
}

TEST(DogFacts, ControlCharactersFromTheModelOrAnOldCacheNeverReachTheFields) {
  // ESC sequences that would retitle or clear a terminal, a bell, a NUL.
  const std::string hostile = std::string("Merry\x1b]0;owned\x07 hound.\x1b[2J\0", 26);
  std::vector<GeneratedContent::Property> properties;
  for (auto key : DogFacts::kCodingKeys) properties.emplace_back(std::string(key), GeneratedContent::fromText(hostile));
  auto fromModel = DogFacts::fromGeneratedContent(GeneratedContent::fromProperties(properties));
  ASSERT_TRUE(fromModel);
  nlohmann::json cached = nlohmann::json::parse(kBeagle.encoded());
  cached["description"] = hostile;
  auto fromCache = DogFacts::decode(cached.dump());
  ASSERT_TRUE(fromCache);
  for (const std::string& field : {fromModel.value().description, fromModel.value().funnyDetail,
                                   fromCache->description}) {
    // Only the control characters go. The printable rest of each sequence, such as "]0;owned",
    // stays as ordinary text.
    EXPECT_EQ(field, "Merry]0;owned hound.[2J");
  }
}
