/*
 * Turns a model folder's metadata.json and a labels file into checked values, throwing LoadError
 * at the first thing that does not fit. readMetadata() parses the text, then takes the input and
 * output objects apart through small helpers, which fetch one key and check its type and range
 * before handing the value back. readLabels() works on its own from the path it is given. The
 * class count and the labels come back separately and are not compared here.
 */
#include "MLModelMetadata.h"

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace fs = std::filesystem;

// Binary mode keeps the bytes as they are, so a '\r' reaches readLabels(). An empty file gives an
// empty string, which readMetadata() then refuses as not JSON and readLabels() turns into an empty
// list.
std::string readText(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) throw LoadError{path.filename().string() + " is missing or unreadable", Error::Kind::cannotOpen};
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

namespace {

using Json = nlohmann::json;


// A value that is not an object counts as lacking the key, so "input": 5 ends in a LoadError here
// and not in the JSON library's own exception. The reference points into `object` and lives no
// longer than it.
const Json& member(const Json& object, const char* key, const char* where) {
  if (!object.is_object() || !object.contains(key)) {
    throw LoadError{std::string("metadata.json: ") + where + " has no \"" + key + "\""};
  }
  return object.at(key);
}

double positiveNumber(const Json& object, const char* key, const char* where) {
  const Json& value = member(object, key, where);
  // Written as !(x > 0) so that NaN fails along with zero and negatives. A number in quotes fails
  // is_number().
  if (!value.is_number() || !(value.get<double>() > 0) || !std::isfinite(value.get<double>())) {
    throw LoadError{std::string("metadata.json: ") + where + "." + key + " must be a positive number"};
  }
  return value.get<double>();
}

// `nonZero` is set for std and not for mean: [0, 0, 0] passes as a mean and is refused as a std.
std::array<double, 3> triple(const Json& object, const char* key, bool nonZero) {
  const Json& value = member(object, key, "input");
  std::array<double, 3> result{};
  if (!value.is_array() || value.size() != 3) {
    throw LoadError{std::string("metadata.json: input.") + key + " must be an array of three numbers"};
  }
  for (std::size_t i = 0; i < 3; ++i) {
    if (!value[i].is_number() || !std::isfinite(value[i].get<double>()) || (nonZero && value[i].get<double>() == 0)) {
      throw LoadError{std::string("metadata.json: input.") + key + " must hold three " +
                      (nonZero ? "non-zero " : "") + "numbers"};
    }
    result[i] = value[i].get<double>();
  }
  return result;
}

std::string string(const Json& object, const char* key, const char* where) {
  const Json& value = member(object, key, where);
  if (!value.is_string() || value.get<std::string>().empty()) {
    throw LoadError{std::string("metadata.json: ") + where + "." + key + " must be a non-empty string"};
  }
  return value.get<std::string>();
}

// A file named by the metadata must stay inside the model folder.
std::string plainFileName(const std::string& name) {
  // "../labels.txt" fails on its slash; ".." alone has none, so it needs its own comparison.
  if (name.find('/') != std::string::npos || name == "." || name == "..") {
    throw LoadError{"metadata.json: \"labels\" must be a file name inside the model folder"};
  }
  return name;
}

}  // namespace

Metadata readMetadata(const fs::path& folder) {
  // The last argument makes parse() return a discarded value for malformed text instead of
  // throwing, so the next line can report it as a LoadError.
  Json json = Json::parse(readText(folder / "metadata.json"), nullptr, false);
  if (json.is_discarded() || !json.is_object()) throw LoadError{"metadata.json is not a JSON object"};
  // A missing format is accepted as if it were 1.
  if (json.contains("format") && json["format"] != 1) throw LoadError{"metadata.json: unknown format (expected 1)"};
  Metadata metadata;
  auto& description = metadata.description;
  if (json.contains("description") && json["description"].is_string()) description.metadataDescription = json["description"];
  const Json& input = member(json, "input", "the document");
  auto& image = description.imageInput;
  image.tensorName = string(input, "name", "input");
  if (input.contains("layout") && input["layout"] != "NCHW") throw LoadError{"metadata.json: input.layout must be \"NCHW\""};
  double width = positiveNumber(input, "width", "input");
  double height = positiveNumber(input, "height", "input");
  // Checked while still doubles: 224.0 passes, 224.5 does not, and the upper bound keeps the casts
  // to int below in range.
  if (width != std::floor(width) || height != std::floor(height) || width > 8192 || height > 8192) {
    throw LoadError{"metadata.json: input.width and input.height must be whole numbers up to 8192"};
  }
  image.width = int(width);
  image.height = int(height);
  std::string order = string(input, "channelOrder", "input");
  if (order == "RGB") image.channelOrder = MLChannelOrder::rgb;
  else if (order == "BGR") image.channelOrder = MLChannelOrder::bgr;
  else throw LoadError{"metadata.json: input.channelOrder must be \"RGB\" or \"BGR\""};
  image.pixelScale = positiveNumber(input, "pixelScale", "input");
  image.mean = triple(input, "mean", false);
  image.std = triple(input, "std", true);
  image.centerCropFraction = positiveNumber(input, "centerCropFraction", "input");
  // positiveNumber() has refused zero and below, so the fraction ends up above 0 and at most 1.
  if (image.centerCropFraction > 1) throw LoadError{"metadata.json: input.centerCropFraction must be at most 1"};

  const Json& output = member(json, "output", "the document");
  description.predictedProbabilitiesName = string(output, "name", "output");
  // Without a type the output counts as probabilities, since `logits` starts out false.
  if (output.contains("type")) {
    if (output["type"] == "logits") metadata.logits = true;
    else if (output["type"] != "probabilities") throw LoadError{"metadata.json: output.type must be \"probabilities\" or \"logits\""};
  }
  double classes = positiveNumber(output, "classes", "output");
  if (classes != std::floor(classes) || classes > 1e6) throw LoadError{"metadata.json: output.classes must be a whole number"};
  metadata.classes = int(classes);
  // Without this key the file name stays at Metadata's default, labels.txt.
  if (json.contains("labels")) {
    if (!json["labels"].is_string()) throw LoadError{"metadata.json: \"labels\" must be a file name"};
    metadata.labelsFile = plainFileName(json["labels"]);
  }
  return metadata;
}

// A label's index is its line's position, so a blank line is refused rather than skipped, which
// would shift the labels after it. "cat\r\ndog\r\n" gives {"cat", "dog"}; "cat\n\n" fails on its
// second, empty line.
std::vector<std::string> readLabels(const fs::path& path) {
  std::istringstream text(readText(path));
  std::vector<std::string> labels;
  std::string line;
  while (std::getline(text, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    labels.push_back(line);
  }
  // A final newline ends the last label; it does not start an empty one.
  for (const auto& label : labels) {
    if (label.empty()) throw LoadError{path.filename().string() + " has an empty label"};
  }
  return labels;
}
