// What "why this breed" costs on top of classifying a photo, for each
// engine, over the shared dog photos decoded as identify decodes them: the
// classify itself (one view), the heat map as shipped (its own forward pass
// of the breed model with the feature map, the map, its place on the photo),
// the map alone from a feature map already in hand (what it would add to a
// forward pass the classify shared), and drawing the overlay. Medians.
//
//   nice build/bench/heat_map_bench   # prints a Markdown table

#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "BreedClassifier.h"
#include "BreedHeatMap.h"
#include "DispatchQueue.h"
#include "MLImagePreprocessor.h"
#include "PupkinsModel.h"
#include "StillImage.h"
#include "BenchFigures.h"

namespace fs = std::filesystem;

namespace {

const fs::path kDogs = fs::path(WOOFSY_SHARED_DIR) / "photos" / "dogs";

class InlineQueue final : public DispatchQueue {
 public:
  InlineQueue() : DispatchQueue("bench-main") {}
  void async(Task task) override { task(); }
  void asyncAfter(double, Task task) override { task(); }
};

double millisecondsOf(const std::function<void()>& work) {
  auto started = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
}

}  // namespace

int main() {
  DispatchQueue::installMain(std::make_shared<InlineQueue>());
  std::vector<std::shared_ptr<PixelBuffer>> photos;
  std::vector<fs::path> files;
  for (const auto& entry : fs::recursive_directory_iterator(kDogs)) {
    if (entry.is_regular_file()) files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  for (const auto& file : files) {
    auto image = StillImage::contentsOfFile(file, 512);  // as identify decodes a photo
    if (auto buffer = image ? BreedClassifier::pixelBuffer(*image) : nullptr) photos.push_back(buffer);
  }

  std::printf("%zu dog photos, %d threads\n\n", photos.size(), MLComputeThreads::allCores());
  std::printf("| engine | classify, 1 view | heat map (own forward pass + map) | map from a feature map in hand | "
              "overlay drawing |\n|---|---|---|---|---|\n");
  for (const char* engine : {"onednn", "opencv"}) {
    ::setenv("WOOFSY_ENGINE", engine, 1);
    auto components = BreedClassifier::shippedComponents();
    components.photoViews = 1;
    auto classifier = BreedClassifier::create(std::move(components));
    MLModelConfiguration configuration;
    configuration.setComputeUnits(MLComputeUnits::cpuOnly);
    auto heatMap = BreedHeatMap::load(PupkinsModel::urlOfModelInThisBundle(), configuration);
    if (!heatMap) {
      std::fprintf(stderr, "%s\n", heatMap.error().message.c_str());
      return 1;
    }
    auto head = readClassifierHead(PupkinsModel::urlOfModelInThisBundle() / "model.onnx");
    const auto& input = (*heatMap)->model().modelDescription().imageInput;

    std::vector<double> classify, heat, mapOnly, overlay;
    for (const auto& photo : photos) {
      std::optional<ScanResult> answer;
      classify.push_back(millisecondsOf([&] {
        classifier->classify(photo, false, [&](std::optional<ScanResult> result) { answer = std::move(result); });
      }));
      std::string breed = answer ? answer->topBreeds().front().identifier : "";
      Result<HeatGrid> map = HeatGrid{};
      heat.push_back(millisecondsOf([&] { map = (*heatMap)->heat(*photo, breed); }));
      if (!map) continue;
      auto prediction = (*heatMap)->model().predict(*photo);
      auto top = std::max_element(prediction->probabilities.begin(), prediction->probabilities.end()) -
                 prediction->probabilities.begin();
      mapOnly.push_back(millisecondsOf([&] {
        HeatGrid cam = classActivationMap(prediction->innerTensors.front(), head->weightsOf(std::size_t(top)));
        heatOverPhoto(cam, photo->width(), photo->height(), input);
      }));
      overlay.push_back(millisecondsOf([&] { heatMapOverlay(*photo, *map, true); }));
    }
    std::printf("| %s | %.2f ms | %.2f ms | %.3f ms | %.2f ms |\n", engine, bench::median(classify),
                bench::median(heat), bench::median(mapOnly), bench::median(overlay));
  }
  return 0;
}
