#include "MLModel.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <mutex>
#include <nlohmann/json.hpp>
#include <opencv2/dnn.hpp>
#include <sstream>

#include "MLDictionaryFeatureProvider.h"
#include "MLImagePreprocessor.h"

namespace fs = std::filesystem;

struct MLModel::Engine {
  std::mutex mutex;
  cv::dnn::Net net;
  bool outputsLogits = false;
};

namespace {

using Json = nlohmann::json;

// Thrown only inside this file while reading a model folder.
struct LoadError {
  std::string message;
};

std::string readText(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) throw LoadError{path.filename().string() + " is missing or unreadable"};
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

const Json& member(const Json& object, const char* key, const char* where) {
  if (!object.is_object() || !object.contains(key)) {
    throw LoadError{std::string("metadata.json: ") + where + " has no \"" + key + "\""};
  }
  return object.at(key);
}

double positiveNumber(const Json& object, const char* key, const char* where) {
  const Json& value = member(object, key, where);
  if (!value.is_number() || !(value.get<double>() > 0) || !std::isfinite(value.get<double>())) {
    throw LoadError{std::string("metadata.json: ") + where + "." + key + " must be a positive number"};
  }
  return value.get<double>();
}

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
  if (name.find('/') != std::string::npos || name == "." || name == "..") {
    throw LoadError{"metadata.json: \"labels\" must be a file name inside the model folder"};
  }
  return name;
}

struct Metadata {
  MLModelDescription description;
  int classes = 0;
  bool logits = false;
  std::string labelsFile = "labels.txt";
};

Metadata readMetadata(const fs::path& folder) {
  Json json = Json::parse(readText(folder / "metadata.json"), nullptr, false);
  if (json.is_discarded() || !json.is_object()) throw LoadError{"metadata.json is not a JSON object"};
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
  if (image.centerCropFraction > 1) throw LoadError{"metadata.json: input.centerCropFraction must be at most 1"};

  const Json& output = member(json, "output", "the document");
  description.predictedProbabilitiesName = string(output, "name", "output");
  if (output.contains("type")) {
    if (output["type"] == "logits") metadata.logits = true;
    else if (output["type"] != "probabilities") throw LoadError{"metadata.json: output.type must be \"probabilities\" or \"logits\""};
  }
  double classes = positiveNumber(output, "classes", "output");
  if (classes != std::floor(classes) || classes > 1e6) throw LoadError{"metadata.json: output.classes must be a whole number"};
  metadata.classes = int(classes);
  if (json.contains("labels")) {
    if (!json["labels"].is_string()) throw LoadError{"metadata.json: \"labels\" must be a file name"};
    metadata.labelsFile = plainFileName(json["labels"]);
  }
  return metadata;
}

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

}  // namespace

MLModel::MLModel(MLModelDescription description, MLComputeUnits units, std::unique_ptr<Engine> engine)
    : description_(std::move(description)), computeUnits_(units), engine_(std::move(engine)) {}

MLModel::~MLModel() = default;

std::shared_ptr<MLModel> MLModel::modelWithContentsOfURL(const fs::path& url, const MLModelConfiguration& configuration,
                                                         std::string* error) {
  try {
    std::error_code exists;
    if (!fs::is_directory(url, exists)) throw LoadError{"not a model folder"};
    Metadata metadata = readMetadata(url);
    metadata.description.classLabels = readLabels(url / metadata.labelsFile);
    auto engine = std::make_unique<Engine>();
    engine->outputsLogits = metadata.logits;
    if (!fs::is_regular_file(url / "model.onnx", exists)) throw LoadError{"model.onnx is missing"};
    try {
      engine->net = cv::dnn::readNetFromONNX((url / "model.onnx").string());
    } catch (const cv::Exception& e) {
      throw LoadError{"model.onnx cannot be loaded: " + std::string(e.err)};
    }
    if (engine->net.empty()) throw LoadError{"model.onnx holds no network"};
    // Only the CPU exists here, whatever the configuration allows.
    engine->net.setPreferableBackend(cv::dnn::DNN_BACKEND_OPENCV);
    engine->net.setPreferableTarget(cv::dnn::DNN_TARGET_CPU);

    // One run on a blank picture proves the input shape and the output size.
    const auto& input = metadata.description.imageInput;
    const int shape[] = {1, 3, input.height, input.width};
    cv::Mat blank(4, shape, CV_32F, cv::Scalar(0));
    cv::Mat scores;
    try {
      engine->net.setInput(blank, input.tensorName);
      scores = engine->net.forward();
    } catch (const cv::Exception& e) {
      throw LoadError{"model.onnx does not run on a " + std::to_string(input.width) + " x " +
                      std::to_string(input.height) + " picture: " + e.err};
    }
    auto labelCount = metadata.description.classLabels.size();
    if (scores.total() != std::size_t(metadata.classes)) {
      throw LoadError{"model.onnx gives " + std::to_string(scores.total()) + " scores but metadata.json says " +
                      std::to_string(metadata.classes) + " classes"};
    }
    if (labelCount != scores.total()) {
      throw LoadError{metadata.labelsFile + " has " + std::to_string(labelCount) + " labels but the model gives " +
                      std::to_string(scores.total()) + " scores"};
    }
    return std::shared_ptr<MLModel>(
        new MLModel(std::move(metadata.description), configuration.computeUnits(), std::move(engine)));
  } catch (const LoadError& e) {
    if (error) *error = url.filename().string() + ": " + e.message;
  } catch (const std::exception& e) {
    if (error) *error = url.filename().string() + ": " + e.what();
  }
  return nullptr;
}

std::optional<std::vector<float>> MLModel::probabilities(const PixelBuffer& image, std::string* error) const {
  if (image.width() <= 0 || image.height() <= 0 || image.bytesPerRow() < std::size_t(image.width()) * 4) {
    if (error) *error = "the picture's size or layout is unusable";
    return std::nullopt;
  }
  cv::Mat tensor = makeInputTensor(image, description_.imageInput);
  cv::Mat scores;
  try {
    std::lock_guard lock(engine_->mutex);
    engine_->net.setInput(tensor, description_.imageInput.tensorName);
    scores = engine_->net.forward().clone();
  } catch (const cv::Exception& e) {
    if (error) *error = "the model failed: " + std::string(e.err);
    return std::nullopt;
  }
  std::vector<float> result(scores.ptr<float>(), scores.ptr<float>() + scores.total());
  if (engine_->outputsLogits && !result.empty()) {
    float top = *std::max_element(result.begin(), result.end());
    double sum = 0;
    for (float& value : result) sum += (value = std::exp(value - top));
    for (float& value : result) value = float(value / sum);
  }
  return result;
}

std::shared_ptr<MLFeatureProvider> MLModel::predictionFromFeatures(const MLFeatureProvider& input,
                                                                   std::string* error) const {
  auto value = input.featureValueForName(description_.imageInput.featureName);
  auto image = value ? value->imageBufferValue() : nullptr;
  if (!image) {
    if (error) *error = "the input has no picture named \"" + description_.imageInput.featureName + "\"";
    return nullptr;
  }
  auto scores = probabilities(*image, error);
  if (!scores) return nullptr;
  auto best = std::max_element(scores->begin(), scores->end()) - scores->begin();
  std::string label = description_.classLabels[std::size_t(best)];
  return std::make_shared<MLDictionaryFeatureProvider>(std::map<std::string, MLFeatureValue>{
      {description_.predictedProbabilitiesName, MLFeatureValue::featureValueWithMultiArray(std::move(*scores))},
      {description_.predictedFeatureName, MLFeatureValue::featureValueWithString(std::move(label))},
  });
}
