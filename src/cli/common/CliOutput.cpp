/*
 * Turns confidences, breed details and typed breed names into the text, JSON and identifiers the
 * commands work with. The helpers keep no state of their own between calls, and only
 * breedIdentifier() prints, to stderr when it finds nothing.
 */
#include "CliOutput.h"

#include <cmath>
#include <cstdio>
#include <iostream>

#include "Bundle.h"
#include "PupkinRepository.h"

std::string percentText(double confidence) {
  char text[32];
  // NaN and infinity print as 0.0%; 0.8184 becomes 81.84 and prints as 81.8%.
  double value = std::isfinite(confidence) ? confidence * 100 : 0;
  std::snprintf(text, sizeof text, "%.1f%%", value);
  return text;
}

std::string jsonText(const Json& value) { return value.dump(-1, ' ', false, Json::error_handler_t::replace); }

Json breedJson(const std::string& identifier, const PupkinDetails& details) {
  return Json{{"identifier", identifier},
              {"name", details.name},
              {"description", details.description},
              {"personality", details.personality},
              {"height", details.height},
              {"weight", details.weight},
              {"originCountry", details.origin},
              {"litterSize", details.litterSize},
              {"lifeSpan", details.lifeSpan}};
}

std::optional<std::string> breedIdentifier(std::string_view command, const std::string& typed) {
  // Checked first, so a missing table is reported as that and not as an unknown breed.
  if (!Bundle::main().url("BreedInfos", "plist")) {
    std::cerr << "woofsy-cli " << command << ": no breed table (BreedInfos.plist) in "
              << Bundle::main().resourcePath().string() << "\n";
    return std::nullopt;
  }
  if (auto identifier = PupkinRepository().identifierNamed(typed)) return identifier;
  std::cerr << "woofsy-cli " << command << ": no such breed: " << terminalQuoted(typed)
            << " (woofsy-cli breeds lists them)\n";
  return std::nullopt;
}
