/*
 * Converts a breed's texts from a string map and to and from JSON by pairing the i-th entry of
 * kCodingKeys with the i-th pointer from fields(), so both lists must keep the same order.
 */
#include "PupkinDetails.h"

#include <nlohmann/json.hpp>

#include "UntrustedText.h"

using Json = nlohmann::ordered_json;

std::array<std::string*, 8> PupkinDetails::fields() {
  return {&name, &description, &personality, &height, &weight, &origin, &litterSize, &lifeSpan};
}

std::array<const std::string*, 8> PupkinDetails::fields() const {
  return {&name, &description, &personality, &height, &weight, &origin, &litterSize, &lifeSpan};
}

PupkinDetails::PupkinDetails(const std::map<std::string, std::string>& dictionary) {
  auto targets = fields();
  for (std::size_t i = 0; i < kCodingKeys.size(); ++i) {
    if (auto found = dictionary.find(std::string(kCodingKeys[i])); found != dictionary.end()) *targets[i] = found->second;
  }
}

std::string PupkinDetails::encoded() const {
  Json json = Json::object();
  auto values = fields();
  for (std::size_t i = 0; i < kCodingKeys.size(); ++i) json[std::string(kCodingKeys[i])] = *values[i];
  // Invalid UTF-8 is written as the replacement character; the default handler would throw.
  return json.dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::optional<PupkinDetails> PupkinDetails::decode(std::string_view text) {
  if (!jsonNestingWithin(text)) return std::nullopt;
  // With exceptions turned off, malformed text gives a discarded value, which the is_object() test
  // refuses along with arrays and plain values.
  Json json = Json::parse(text.begin(), text.end(), nullptr, false);
  if (!json.is_object()) return std::nullopt;
  PupkinDetails details;
  auto targets = details.fields();
  for (std::size_t i = 0; i < kCodingKeys.size(); ++i) {
    auto found = json.find(std::string(kCodingKeys[i]));
    if (found == json.end() || !found->is_string()) return std::nullopt;
    *targets[i] = found->get<std::string>();
  }
  return details;
}
