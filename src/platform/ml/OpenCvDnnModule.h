#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "MLModelDescription.h"
#include "MLModelEngines.h"
#include "Result.h"

// Internal to platform/ml: what makeOpenCvEngine hands the OpenCV DNN
// module (woofsy-opencv-dnn.so, which links OpenCV's dnn and through it
// protobuf, imgcodecs and videoio). The module is loaded only when a model
// runs on OpenCV DNN, so a program whose models run on oneDNN never loads
// it. The module knows nothing of ONNX graphs: the names OpenCV may have
// given each inner tensor's layer are worked out here.
struct OpenCvDnnRequest {
  std::filesystem::path onnxFile;
  MLImageInputDescription input;
  std::vector<std::string> innerTensors;
  // For each inner tensor, the layer names to try, likeliest first.
  std::vector<std::vector<std::string>> innerLayerNames;

  static constexpr const char* kModule = "woofsy-opencv-dnn.so";
  // MLModel::Engine* (const OpenCvDnnRequest&, Error&): nullptr with the
  // error set when the network cannot be loaded. The caller owns the engine.
  static constexpr const char* kMakeSymbol = "woofsyMakeOpenCvDnnEngine";
  using Make = MLModel::Engine* (*)(const OpenCvDnnRequest& request, Error& error);
};
