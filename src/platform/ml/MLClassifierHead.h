#pragma once

#include <cstddef>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "MLPredictionOptions.h"
#include "Result.h"

// What a class activation map needs from an image classifier's network: the
// last feature map before its global average pooling, and the weight the
// fully connected layer after that pooling gives each of the map's channels
// for each class. The pooling is linear, so a class's score is the mean over
// the map's positions of the weighted sum of channels (plus a bias that is the
// same everywhere): that sum, position by position, shows where the score
// comes from. A plain value, read once from the model file; any thread.
struct MLClassifierHead {
  // The feature map's name in the graph, to ask the engine for
  // (MLModelConfiguration::setInnerTensorNames): the dequantised tensor when
  // the network is quantised.
  std::string featureMapName;
  std::size_t channels = 0;
  // classes x channels, in the order of the model's scores (a slice of the
  // layer's outputs taken by the network, as the breed model takes its
  // breeds from the 1000 general classes, is followed).
  std::vector<float> weights;
  // The layer's bias, one per class (zeros when it has none): a position's
  // scores are its weighted channels plus these.
  std::vector<float> bias;

  std::size_t classes() const { return channels ? weights.size() / channels : 0; }
  std::span<const float> weightsOf(std::size_t classIndex) const {
    return std::span<const float>(weights).subspan(classIndex * channels, channels);
  }
};

// Reads the head from an ONNX file by walking back from the graph's first
// output through the operators that keep the class order (softmax, slices of
// the classes, bias, quantisation, reshapes) to a Gemm, MatMul or
// QLinearMatMul with constant weights, and from its input through reshapes to
// a global average pooling. `cannotOpen` or `invalidData` for a file the
// reader rejects; `unsupported`, saying where the walk stopped, for a network
// not shaped that way (an occlusion map is the way for such a model).
Result<MLClassifierHead> readClassifierHead(const std::filesystem::path& onnxFile);

// The scores `head` gives at every position of `features` (a 1 x channels x
// height x width map, as the engine returns it): as if the network had
// pooled only that position, a classification of the patch of the picture
// the position sees. height x width rows of head.classes() scores, position
// by position, row by row; empty when the shapes do not match. `threads` as
// for a model's evaluation (0: the calling thread's count).
std::vector<float> scoresAtEveryPosition(const MLClassifierHead& head, const MLTensor& features, int threads = 0);
