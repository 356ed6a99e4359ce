#pragma once

#include <array>
#include <string>
#include <vector>

enum class MLChannelOrder { rgb, bgr };

// How a model wants its picture: the picture is cropped to the centred
// region of the input's aspect whose shorter side is `centerCropFraction` of
// the picture's, resized to width x height, laid out channel by channel in
// `channelOrder`, and each sample x of tensor channel c becomes
// (x * pixelScale - mean[c]) / std[c].
struct MLImageInputDescription {
  std::string featureName = "image";  // what callers call the picture
  std::string tensorName;             // what the network calls it
  int width = 0;
  int height = 0;
  MLChannelOrder channelOrder = MLChannelOrder::rgb;
  double pixelScale = 1.0;
  std::array<double, 3> mean{0, 0, 0};
  std::array<double, 3> std{1, 1, 1};
  double centerCropFraction = 1.0;
};

// What a loaded classifier takes and gives, read from its metadata.json and
// labels.txt.
struct MLModelDescription {
  std::string metadataDescription;  // the model's own one-line description
  MLImageInputDescription imageInput;
  // Output feature holding one probability per class, in classLabels order.
  std::string predictedProbabilitiesName = "probabilities";
  // Output feature holding the most probable class's label.
  std::string predictedFeatureName = "classLabel";
  std::vector<std::string> classLabels;
};
