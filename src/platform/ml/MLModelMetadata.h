#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "MLModelDescription.h"
#include "Result.h"

// Internal to platform/ml: reading a compiled-model folder's metadata.json
// and labels file. Both throw LoadError with a message for people.

struct LoadError {
  std::string message;
  Error::Kind kind = Error::Kind::invalidData;
};

struct Metadata {
  MLModelDescription description;
  int classes = 0;
  bool logits = false;
  std::string labelsFile = "labels.txt";
};

Metadata readMetadata(const std::filesystem::path& folder);
std::vector<std::string> readLabels(const std::filesystem::path& path);
// The whole file as text; LoadError naming the file when it cannot be read.
std::string readText(const std::filesystem::path& path);
