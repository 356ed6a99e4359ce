// The two engines side by side: one forward pass of each model at one and
// two threads, loading both models, and a whole classification of a photo
// (decoding and input preparation included) on one thread. Times are wall
// clock; the CPU column is the process's CPU time, so it counts every
// thread an engine wakes. bench/engine-comparison runs this with ONNX
// Runtime's figures beside it.
//
//   build/bench/engine_bench --benchmark_repetitions=9 --benchmark_report_aggregates_only=true

#include <benchmark/benchmark.h>

#include <filesystem>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>
#include <random>

#include "BreedClassifier.h"
#include "Bundle.h"
#include "DispatchQueue.h"
#include "MLImagePreprocessor.h"
#include "MLModel.h"
#include "ResnetTitle.h"
#include "StillImage.h"

namespace fs = std::filesystem;

namespace {

const fs::path kPhotos = fs::path(WOOFSY_SHARED_DIR) / "photos";
const fs::path kDogPhoto = kPhotos / "dogs" / "beagle" / "n02088364_beagle.JPEG";
const fs::path kOtherPhoto = kPhotos / "other" / "coral_cat.bmp";

const char* engineName(MLEngine engine) { return engine == MLEngine::onednn ? "onednn" : "opencv"; }

std::shared_ptr<MLModel> loadModel(const char* name, MLEngine engine) {
  MLModelConfiguration configuration;
  configuration.setComputeUnits(MLComputeUnits::cpuOnly);
  configuration.setPreferredEngine(engine);
  auto model = MLModel::load(Bundle::main().requiredURL(name, "mlmodelc"), configuration);
  return model ? *model : nullptr;
}

// Runs main-queue tasks at once, so notifications cost what they cost.
class InlineQueue final : public DispatchQueue {
 public:
  InlineQueue() : DispatchQueue("bench-main") {}
  void async(Task task) override { task(); }
  void asyncAfter(double, Task task) override { task(); }
};

void forward(benchmark::State& state, const char* name, MLEngine engine, int threads) {
  auto model = loadModel(name, engine);
  if (!model) {
    state.SkipWithError("model does not load");
    return;
  }
  const auto& image = model->modelDescription().imageInput;
  std::vector<float> input(std::size_t(3) * std::size_t(image.width) * std::size_t(image.height));
  std::mt19937 generator(2024);
  std::uniform_real_distribution<float> spread(-2.0f, 2.5f);
  for (auto& value : input) value = spread(generator);
  for (auto _ : state) benchmark::DoNotOptimize(model->predictTensor(input, {.threads = threads}));
}

void loadBoth(benchmark::State& state, MLEngine engine) {
  for (auto _ : state) {
    auto general = loadModel("Resnet50", engine);
    auto breed = loadModel("PupkinsModel", engine);
    if (!general || !breed) state.SkipWithError("model does not load");
  }
}

// Decode, draw upright, prepare the input and run the classifier, as a
// picked photo goes, on one core (the live-frame setting).
void classifyPhoto(benchmark::State& state, MLEngine engine, const fs::path& file, bool expectDog) {
  static auto main = [] {
    DispatchQueue::installMain(std::make_shared<InlineQueue>());
    return true;
  }();
  (void)main;
  BreedClassifier::Components components;
  components.resnetDogs = ResnetTitle::readTable(Bundle::main());
  // A model that does not load leaves its slot empty; the check below reports it.
  auto resnet = VNCoreMLModel::modelForMLModel(loadModel("Resnet50", engine));
  auto breeds = VNCoreMLModel::modelForMLModel(loadModel("PupkinsModel", engine));
  if (resnet) components.resnetModel = *resnet;
  if (breeds) components.breedModel = *breeds;
  auto classifier = BreedClassifier::create(std::move(components));
  bool dog = false;
  for (auto _ : state) {
    auto image = StillImage::contentsOfFile(file);
    auto buffer = image ? BreedClassifier::pixelBuffer(*image) : nullptr;
    if (!buffer) {
      state.SkipWithError("photo does not decode");
      return;
    }
    classifier->classify(buffer, true, [&](std::optional<ScanResult> result) { dog = result.has_value(); });
  }
  if (dog != expectDog) state.SkipWithError("unexpected verdict");
}

void decodeAndPrepare(benchmark::State& state) {
  auto model = loadModel("Resnet50", MLEngine::onednn);
  for (auto _ : state) {
    auto image = StillImage::contentsOfFile(kDogPhoto);
    auto buffer = BreedClassifier::pixelBuffer(*image);
    benchmark::DoNotOptimize(makeInputTensor(*buffer, model->modelDescription().imageInput));
  }
}

// A phone camera's 12-megapixel JPEG, decoded whole (as a picked photo, for
// display) and straight to the size identify needs.
void decodePhoneJpeg(benchmark::State& state, int smallestSide) {
  static const std::vector<std::uint8_t> jpeg = [] {
    cv::Mat photo = cv::imread(kDogPhoto.string()), large;
    cv::resize(photo, large, cv::Size(4000, 3000), 0, 0, cv::INTER_CUBIC);
    std::vector<std::uint8_t> bytes;
    cv::imencode(".jpg", large, bytes, {cv::IMWRITE_JPEG_QUALITY, 92});
    return bytes;
  }();
  for (auto _ : state) benchmark::DoNotOptimize(StillImage::fromData(jpeg, smallestSide));
}

void registerAll() {
  for (MLEngine engine : {MLEngine::onednn, MLEngine::opencv}) {
    std::string suffix = std::string("/") + engineName(engine);
    // One load per process: a second would find oneDNN's primitives already
    // made. The comparison script starts a process for each measurement.
    benchmark::RegisterBenchmark(("LoadBothModels" + suffix).c_str(), loadBoth, engine)
        ->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime()->Iterations(1);
    for (const char* name : {"Resnet50", "PupkinsModel"}) {
      for (int threads : {1, 2}) {
        benchmark::RegisterBenchmark(("Forward/" + std::string(name) + suffix + "/threads:" + std::to_string(threads)).c_str(),
                                     forward, name, engine, threads)
            ->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();
      }
    }
    benchmark::RegisterBenchmark(("ClassifyDogPhoto" + suffix).c_str(), classifyPhoto, engine, kDogPhoto, true)
        ->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();
    benchmark::RegisterBenchmark(("ClassifyOtherPhoto" + suffix).c_str(), classifyPhoto, engine, kOtherPhoto, false)
        ->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();
  }
  benchmark::RegisterBenchmark("Decode12MegapixelJpeg/whole", decodePhoneJpeg, 0)
      ->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();
  benchmark::RegisterBenchmark("Decode12MegapixelJpeg/forIdentify", decodePhoneJpeg, 512)
      ->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();
  benchmark::RegisterBenchmark("DecodeAndPrepareDogPhoto", decodeAndPrepare)
      ->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();
}

}  // namespace

int main(int argc, char** argv) {
  registerAll();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
