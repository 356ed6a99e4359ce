/*
 * Loads an image classifier from its folder and turns pictures into class probabilities. Loading
 * reads the metadata and labels, settles on an engine, and builds the model only once the engine's
 * score count, the declared class count and the label count agree, so later code can look up a
 * label by score position. An evaluation prepares a tensor unless it is given one, settles a
 * thread count, runs the engine and passes the outputs through one shared step that separates
 * scores from inner tensors and turns logits into probabilities.
 */
#include "MLModel.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "Console.h"
#include "MLDictionaryFeatureProvider.h"
#include "MLImagePreprocessor.h"
#include "InferenceNetwork.h"
#include "MLModelEngines.h"
#include "MLModelMetadata.h"

namespace fs = std::filesystem;

namespace {

// The engine to try first, and whether another may stand in for it.
struct EngineChoice {
  MLEngine engine;
  bool fallback;
  // Ends up in the engine note. It is empty for the automatic choice, whose note is written
  // without it.
  std::string why;
};

// The caller's choice wins over the environment variable, and only the automatic choice at the end
// allows a fallback. An unset variable and an empty one count the same; an unknown name is
// reported on the console and then ignored.
EngineChoice chooseEngine(const MLModelConfiguration& configuration) {
  if (configuration.preferredEngine() != MLEngine::automatic) {
    return {configuration.preferredEngine(), false, "asked for by the caller"};
  }
  const char* forced = std::getenv("WOOFSY_ENGINE");
  std::string name = forced ? forced : "";
  if (name == "onednn") return {MLEngine::onednn, false, "WOOFSY_ENGINE=onednn"};
  if (name == "opencv") return {MLEngine::opencv, false, "WOOFSY_ENGINE=opencv"};
  if (!name.empty()) Console::print("WOOFSY_ENGINE=" + name + " names no engine (onednn, opencv); choosing automatically");
  return {MLEngine::onednn, true, ""};
}

}  // namespace

MLModel::MLModel(MLModelDescription description, MLComputeUnits units, std::unique_ptr<Engine> engine, bool logits,
                 std::string engineNote)
    : description_(std::move(description)),
      computeUnits_(units),
      engine_(std::move(engine)),
      outputsLogits_(logits),
      engineNote_(std::move(engineNote)) {}

// Defined here because the header only declares Engine, and unique_ptr needs the complete type to
// delete it.
MLModel::~MLModel() = default;

MLEngine MLModel::engine() const { return engine_->kind(); }

// The steps throw LoadError, and the catch clauses at the end turn it into an Error with the
// folder's name in front, so each message here can leave the folder out.
Result<std::shared_ptr<MLModel>> MLModel::load(const fs::path& url, const MLModelConfiguration& configuration) {
  const std::string folder = url.filename().string();
  try {
    std::error_code exists;
    // With the error_code argument a path that cannot be examined gives false instead of throwing,
    // so it is reported as cannotOpen and not as an internal error.
    if (!fs::is_directory(url, exists)) throw LoadError{"not a model folder", Error::Kind::cannotOpen};
    Metadata metadata = readMetadata(url);
    // The metadata has to be read first, since it names the labels file.
    metadata.description.classLabels = readLabels(url / metadata.labelsFile);
    const fs::path onnx = url / "model.onnx";
    if (!fs::is_regular_file(onnx, exists)) throw LoadError{"model.onnx is missing", Error::Kind::cannotOpen};

    EngineChoice choice = chooseEngine(configuration);
    std::unique_ptr<Engine> engine;
    std::string note;
    if (choice.engine == MLEngine::onednn) {
      auto made = makeOneDnnEngine(onnx, metadata.description, configuration.innerTensorNames());
      if (made) {
        engine = std::move(*made);
        // Fallback covers only unsupported and internal errors. Others, such as an input shape
        // that contradicts the metadata (invalidData), end the load even under the automatic
        // choice.
        note = InferenceNetwork::runtimeDescription();
      } else if (choice.fallback && (made.error().kind == Error::Kind::unsupported ||
                                     made.error().kind == Error::Kind::internal)) {
        // A graph the fast engine cannot run still runs, more slowly.
        note = "OpenCV DNN, because the oneDNN engine cannot run it: " + made.error().message;
        Console::print(folder + " runs on OpenCV DNN: " + made.error().message);
        // Sends control into the OpenCV block below. The note is already filled in, so that block
        // keeps this explanation.
        choice.engine = MLEngine::opencv;
      } else {
        throw LoadError{"model.onnx: " + made.error().message, made.error().kind};
      }
    }
    if (choice.engine == MLEngine::opencv) {
      auto made = makeOpenCvEngine(onnx, metadata.description, configuration.innerTensorNames());
      if (!made) throw LoadError{made.error().message, made.error().kind};
      engine = std::move(*made);
      // The note is still empty only when OpenCV was asked for by name; it then reads, for
      // example, "OpenCV DNN, WOOFSY_ENGINE=opencv".
      if (note.empty()) note = "OpenCV DNN, " + choice.why;
    } else if (!choice.fallback) {
      note += ", " + choice.why;
    }

    // The oneDNN engine knows its output size from the graph (and checked the
    // input shape); for OpenCV DNN one run on a blank picture proves both.
    std::size_t count = engine->scoreCount().value_or(0);
    if (!engine->scoreCount()) {
      const auto& input = metadata.description.imageInput;
      // The casts make the product std::size_t arithmetic instead of int. A 224 x 224 input needs
      // 3 * 224 * 224 = 150528 floats.
      std::vector<float> blank(std::size_t(3) * std::size_t(input.width) * std::size_t(input.height), 0.0f);
      auto scores = engine->run(blank, 1);
      if (!scores) {
        throw LoadError{"model.onnx does not run on a " + std::to_string(input.width) + " x " +
                            std::to_string(input.height) + " picture: " + scores.error().message,
                        Error::Kind::invalidData};
      }
      // Engines put the scores first, so the front tensor's length is the score count.
      count = scores->front().values.size();
    }
    if (count != std::size_t(metadata.classes)) {
      throw LoadError{"model.onnx gives " + std::to_string(count) + " scores but metadata.json says " +
                      std::to_string(metadata.classes) + " classes"};
    }
    // predictionFromFeatures() indexes classLabels with the position of the best score, which
    // stays in range because of this check.
    if (metadata.description.classLabels.size() != count) {
      throw LoadError{metadata.labelsFile + " has " + std::to_string(metadata.description.classLabels.size()) +
                      " labels but the model gives " + std::to_string(count) + " scores"};
    }
    // The constructor is private, so std::make_shared cannot reach it. Only the description is
    // moved out of metadata, which leaves logits readable in the same call.
    return std::shared_ptr<MLModel>(new MLModel(std::move(metadata.description), configuration.computeUnits(),
                                                std::move(engine), metadata.logits, std::move(note)));
  } catch (const LoadError& e) {
    return Error{e.kind, folder + ": " + e.message};
  } catch (const std::exception& e) {
    return Error{Error::Kind::internal, folder + ": " + e.what()};
  }
}

namespace {

// Expects at least one tensor, with the scores in front. Logits go through a softmax and other
// scores pass unchanged.
MLPrediction predictionOf(std::vector<MLTensor> outputs, bool logits) {
  MLPrediction prediction;
  prediction.probabilities = std::move(outputs.front().values);
  if (logits && !prediction.probabilities.empty()) {
    // Subtracting the largest logit first makes every exponent zero or less, so exp cannot
    // overflow and the sum is at least 1. Logits 2, 1, 0 become 1, 0.368, 0.135 with sum 1.503,
    // and then 0.665, 0.245, 0.090.
    float top = *std::max_element(prediction.probabilities.begin(), prediction.probabilities.end());
    double sum = 0;
    for (float& value : prediction.probabilities) sum += (value = std::exp(value - top));
    for (float& value : prediction.probabilities) value = float(value / sum);
  }
  // The front tensor's values have been moved out, so the inner tensors start at the second
  // element.
  prediction.innerTensors.assign(std::make_move_iterator(outputs.begin() + 1), std::make_move_iterator(outputs.end()));
  return prediction;
}

}  // namespace

Result<MLPrediction> MLModel::predictTensor(std::span<const float> tensor, const MLPredictionOptions& options) const {
  // A count of zero or less in the options means the calling thread's count. teamFor() may then
  // lower either one while other programs keep the cores busy.
  int threads = MLComputeThreads::teamFor(options.threads > 0 ? options.threads : MLComputeThreads::current());
  auto outputs = engine_->run(tensor, threads);
  if (!outputs) return outputs.error();
  return predictionOf(std::move(*outputs), outputsLogits_);
}

Result<MLPrediction> MLModel::predictWhole(const PixelBuffer& image, int width, int height,
                                           const MLPredictionOptions& options) const {
  // Pixels take four bytes and are read in place, so a row 640 pixels wide needs at least 2560
  // bytes. The sign tests come first because a negative width would turn into a huge std::size_t.
  if (image.width() <= 0 || image.height() <= 0 || image.bytesPerRow() < std::size_t(image.width()) * 4) {
    return Error{Error::Kind::invalidData, "the picture's size or layout is unusable"};
  }
  if (width <= 0 || height <= 0 || width > kLargestWholeSide || height > kLargestWholeSide) {
    return Error{Error::Kind::invalidData, "a picture is read whole at 1 to " + std::to_string(kLargestWholeSide) +
                                               " pixels a side"};
  }
  // Works on a copy, since the model's own description is shared by all its callers. Channel
  // order, scale, mean and std carry over.
  MLImageInputDescription input = description_.imageInput;
  // A fraction of 1 removes the centre crop, but the region still takes the aspect of width x
  // height. A 4000 x 3000 picture is read whole at 512 x 384, while 384 x 384 would take only its
  // middle 3000 x 3000.
  input.width = width, input.height = height, input.centerCropFraction = 1;
  cv::Mat tensor = makeInputTensor(image, input);
  int threads = MLComputeThreads::teamFor(options.threads > 0 ? options.threads : MLComputeThreads::current());
  // The span only views the Mat's memory, so the tensor must stay alive until the run returns.
  auto outputs = engine_->runAt(std::span<const float>(tensor.ptr<float>(), tensor.total()), width, height, threads);
  if (!outputs) return outputs.error();
  return predictionOf(std::move(*outputs), outputsLogits_);
}

Result<MLPrediction> MLModel::predict(const PixelBuffer& image, const MLPredictionOptions& options) const {
  if (image.width() <= 0 || image.height() <= 0 || image.bytesPerRow() < std::size_t(image.width()) * 4) {
    return Error{Error::Kind::invalidData, "the picture's size or layout is unusable"};
  }
  cv::Mat tensor = makeInputTensor(image, description_.imageInput);
  return predictTensor(std::span<const float>(tensor.ptr<float>(), tensor.total()), options);
}

Result<std::vector<float>> MLModel::probabilities(const PixelBuffer& image) const {
  auto prediction = predict(image);
  if (!prediction) return prediction.error();
  return std::move(prediction->probabilities);
}

Result<std::shared_ptr<MLFeatureProvider>> MLModel::predictionFromFeatures(const MLFeatureProvider& input) const {
  auto value = input.featureValueForName(description_.imageInput.featureName);
  // An absent feature and one that yields no picture both lead to the error below.
  auto image = value ? value->imageBufferValue() : nullptr;
  if (!image) {
    return Error{Error::Kind::invalidData,
                 "the input has no picture named \"" + description_.imageInput.featureName + "\""};
  }
  auto prediction = predict(*image);
  if (!prediction) return prediction.error();
  auto& scores = prediction->probabilities;
  // The best label is found before the scores are moved into the feature map. On a tie max_element
  // gives the earliest class.
  auto best = std::max_element(scores.begin(), scores.end()) - scores.begin();
  std::string label = description_.classLabels[std::size_t(best)];
  std::map<std::string, MLFeatureValue> features{
      {description_.predictedProbabilitiesName, MLFeatureValue::featureValueWithMultiArray(std::move(scores))},
      {description_.predictedFeatureName, MLFeatureValue::featureValueWithString(std::move(label))},
  };
  // Inner tensors go along under their graph names, flattened.
  for (auto& tensor : prediction->innerTensors) {
    // emplace keeps an existing entry, so an inner tensor that shares a name with the
    // probabilities or the label does not replace it.
    features.emplace(tensor.name, MLFeatureValue::featureValueWithMultiArray(std::move(tensor.values)));
  }
  return std::shared_ptr<MLFeatureProvider>(std::make_shared<MLDictionaryFeatureProvider>(std::move(features)));
}
