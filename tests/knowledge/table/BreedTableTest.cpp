/*
 * Checks the real breed table against the classifier's label file: every label must have an entry,
 * and all eight of its texts must be filled. Labels without an entry are gathered and reported
 * together at the end, while an empty text is reported at once under its label.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "ConsoleCapture.h"
#include "PupkinRepository.h"

namespace {

std::vector<std::string> classifierLabels() {
  std::ifstream in(std::string(WOOFSY_SHARED_DIR) + "/models/PupkinsModel.mlmodelc/labels.txt");
  std::vector<std::string> labels;
  for (std::string line; std::getline(in, line);) {
    // A file with CRLF line ends would otherwise leave a carriage return on each label, and no
    // lookup would match.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty()) labels.push_back(line);
  }
  return labels;
}

}  // namespace

TEST(ShippedBreedTable, EveryBreedTheClassifierKnowsHasAllEightTexts) {
  const auto labels = classifierLabels();
  // Also catches a label file that could not be opened, which yields an empty list and would let
  // the loop pass unchecked.
  ASSERT_EQ(labels.size(), 118u) << "the breed classifier's label list";
  ConsoleCapture console;
  PupkinRepository repository;  // the main bundle, as the app reads it
  std::vector<std::string> missing;
  for (const auto& label : labels) {
    SCOPED_TRACE(label);
    auto details = repository.details(label);
    if (!details) {
      missing.push_back(label);
      continue;
    }
    const std::vector<std::pair<const char*, std::string>> fields = {
        {"Name", details->name},           {"Description", details->description},
        {"Personality", details->personality}, {"Height", details->height},
        {"Weight", details->weight},       {"Origin Country", details->origin},
        {"Litter Size", details->litterSize}, {"Life Span", details->lifeSpan},
    };
    for (const auto& [key, text] : fields) EXPECT_FALSE(text.empty()) << key << " is empty";
  }
  std::string list;
  for (const auto& label : missing) list += " " + label;
  EXPECT_TRUE(missing.empty()) << missing.size() << " labels lack a usable entry in BreedInfos.plist:" << list;
}
