#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "PupkinDetails.h"
#include "Utf8.h"

// The one style every command prints in: confidences as "81.8%", JSON
// objects with lowerCamel keys, one per line, always valid UTF-8.

using Json = nlohmann::ordered_json;

// "81.8%": one decimal, as the app's result screen shows it.
std::string percentText(double confidence);

// `value` as one line of JSON. Bytes that are not UTF-8 (file names from an
// old disk, say) become U+FFFD instead of breaking the line.
std::string jsonText(const Json& value);

// A breed's entry from the breed table, under lowerCamel keys.
Json breedJson(const std::string& identifier, const PupkinDetails& details);


// The breed table's identifier for what someone typed (an identifier or a
// display name, any case). None, with a line on stderr saying why (no table,
// or no such breed), when there is none.
std::optional<std::string> breedIdentifier(std::string_view command, const std::string& typed);
