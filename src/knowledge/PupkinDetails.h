#pragma once

#include <array>
#include <map>
#include <optional>
#include <string>
#include <string_view>

// One breed's descriptive texts from the breed-information table. Every
// field is text; a text missing from the table is empty. A plain value.
struct PupkinDetails {
  std::string name;
  std::string description;
  std::string personality;
  std::string height;
  std::string weight;
  std::string origin;
  std::string litterSize;
  std::string lifeSpan;

  // The table's keys, in field order.
  static constexpr std::array<std::string_view, 8> kCodingKeys = {
      "Name", "Description", "Personality", "Height", "Weight", "Origin Country", "Litter Size", "Life Span"};

  PupkinDetails() = default;
  // Each field from its key in `dictionary`, or empty when the key is
  // missing; other keys are ignored.
  explicit PupkinDetails(const std::map<std::string, std::string>& dictionary);

  // A JSON object under the table's keys, in field order.
  std::string encoded() const;
  // Reads that form back; none unless all eight keys hold text.
  static std::optional<PupkinDetails> decode(std::string_view json);

  friend bool operator==(const PupkinDetails&, const PupkinDetails&) = default;

 private:
  std::array<std::string*, 8> fields();
  std::array<const std::string*, 8> fields() const;
};
