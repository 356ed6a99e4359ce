// The shipped models on every shared photo, on both engines, from the same
// input tensor. Where oneDNN and OpenCV DNN agree (the same five best labels,
// every probability within 0.01) that is the check; where they do not, the
// plain reference of the ONNX operators decides, and oneDNN must give its
// numbers. OpenCV 4.6 itself rounds a few depthwise outputs differently from
// the operators' definition, which on some photos moves its answer.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <numeric>

#include "Bundle.h"
#include "MLImagePreprocessor.h"
#include "MLModel.h"
#include "ReferenceNetwork.h"
#include "StillImage.h"

namespace fs = std::filesystem;

namespace {

const fs::path kPhotos = fs::path(WOOFSY_SHARED_DIR) / "photos";

std::vector<fs::path> sharedPhotos() {
  std::vector<fs::path> files;
  for (const auto& entry : fs::recursive_directory_iterator(kPhotos)) {
    if (entry.is_regular_file()) files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  return files;
}

std::vector<std::size_t> topFive(const std::vector<float>& scores) {
  std::vector<std::size_t> order(scores.size());
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return scores[a] > scores[b]; });
  order.resize(std::min<std::size_t>(5, order.size()));
  return order;
}

float largestDifference(const std::vector<float>& a, const std::vector<float>& b) {
  float largest = 0;
  for (std::size_t i = 0; i < a.size(); ++i) largest = std::max(largest, std::abs(a[i] - b[i]));
  return largest;
}

// The photo as the classifier sees it: decoded, drawn upright, and turned
// into the model's input tensor.
std::optional<cv::Mat> inputTensor(const fs::path& file, const MLModelDescription& description) {
  auto image = StillImage::contentsOfFile(file);
  if (!image) return std::nullopt;
  auto size = image->size();
  auto buffer = PixelBuffer::create(int(size.width), int(size.height), PixelFormat::ARGB32);
  if (!buffer || !image->draw(*buffer)) return std::nullopt;
  return makeInputTensor(*buffer, description.imageInput);
}

void compareEnginesOnEveryPhoto(const char* name) {
  const fs::path folder = Bundle::main().requiredURL(name, "mlmodelc");
  MLModelConfiguration configuration;
  configuration.setComputeUnits(MLComputeUnits::cpuOnly);
  configuration.setPreferredEngine(MLEngine::onednn);
  auto fast = MLModel::load(folder, configuration);
  configuration.setPreferredEngine(MLEngine::opencv);
  auto fallback = MLModel::load(folder, configuration);
  ASSERT_TRUE(fast) << fast.error().message;
  ASSERT_TRUE(fallback) << fallback.error().message;
  std::ifstream in(folder / "model.onnx", std::ios::binary);
  const std::vector<std::uint8_t> network((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::string output = (*fast)->modelDescription().predictedProbabilitiesName;

  int photos = 0, agreeing = 0;
  for (const auto& file : sharedPhotos()) {
    auto tensor = inputTensor(file, (*fast)->modelDescription());
    if (!tensor) continue;
    ++photos;
    std::span<const float> input(tensor->ptr<float>(), tensor->total());
    auto ours = (*fast)->predictTensor(input, {.threads = 1});
    auto theirs = (*fallback)->predictTensor(input, {.threads = 1});
    ASSERT_TRUE(ours && theirs) << file;
    const auto& a = ours->probabilities;
    const auto& b = theirs->probabilities;
    if (topFive(a) == topFive(b) && largestDifference(a, b) <= 0.01f) {
      ++agreeing;
      continue;
    }
    auto reference = runReference(network, input);
    ASSERT_TRUE(reference) << reference.error().message;
    const auto& expected = reference->at(output).reals;
    EXPECT_EQ(topFive(a), topFive(expected)) << file.filename();
    EXPECT_LE(largestDifference(a, expected), 1e-5f) << file.filename();
    std::printf("  %s: OpenCV DNN departs from the reference by %.3f; oneDNN by %.1e\n",
                file.filename().string().c_str(), largestDifference(b, expected), largestDifference(a, expected));
  }
  ASSERT_GT(photos, 300);
  std::printf("%s: %d photos; the engines agree on %d, the reference settles the rest\n", name, photos, agreeing);
  ::testing::Test::RecordProperty("agreeing", agreeing);
}

TEST(EngineAgreement, TheGeneralModelGivesTheSameAnswersOnEitherEngine) { compareEnginesOnEveryPhoto("Resnet50"); }

TEST(EngineAgreement, TheBreedModelGivesTheSameAnswersOnEitherEngine) { compareEnginesOnEveryPhoto("PupkinsModel"); }

}  // namespace
