// Recognition costs: each model alone, whole classifications, photo
// decoding, and a batch over every shared photo.
//
//   build/bench/recognition_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true

#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include "BreedClassifier.h"
#include "Bundle.h"
#include "DispatchQueue.h"
#include "MLModel.h"
#include "MLPredictionOptions.h"
#include "StillImage.h"

namespace fs = std::filesystem;

namespace {

const fs::path kPhotos = fs::path(WOOFSY_SHARED_DIR) / "photos";

// Runs main-queue tasks at once, so notifications cost what they cost and
// nothing piles up.
class InlineQueue final : public DispatchQueue {
 public:
  InlineQueue() : DispatchQueue("bench-main") {}
  void async(Task task) override { task(); }
  void asyncAfter(double, Task task) override { task(); }
};

std::shared_ptr<BreedClassifier> classifier() {
  static auto shared = [] {
    DispatchQueue::installMain(std::make_shared<InlineQueue>());
    return BreedClassifier::create();
  }();
  return shared;
}

std::shared_ptr<const MLModel> loadModel(const char* name) {
  MLModelConfiguration configuration;
  configuration.setComputeUnits(MLComputeUnits::cpuOnly);
  auto model = MLModel::load(Bundle::main().requiredURL(name, "mlmodelc"), configuration);
  return model ? *model : nullptr;
}

std::shared_ptr<PixelBuffer> photoBuffer(const fs::path& file) {
  auto image = StillImage::contentsOfFile(file);
  return image ? BreedClassifier::pixelBuffer(*image) : nullptr;
}

// One model on a picture that is already the model's input size after the
// centre crop (256 x 256 -> 224 x 224): the network's forward pass plus a
// trivial input preparation.
void forward(benchmark::State& state, const char* name) {
  auto model = loadModel(name);
  auto picture = PixelBuffer::create(256, 256, PixelFormat::ARGB32);
  for (auto _ : state) benchmark::DoNotOptimize(model->probabilities(*picture));
}
void BM_GeneralModelForward(benchmark::State& state) { forward(state, "Resnet50"); }
void BM_BreedModelForward(benchmark::State& state) { forward(state, "PupkinsModel"); }

// Finding the dog in a 4:3 photo, its longer side read at state.range(0)
// pixels, on state.range(1) threads: the whole photo read at that size, and
// the classifier applied to each cell of the map (the matrix product and
// the dog share of each cell). CPU time is the process's, every thread's.
void BM_LocateTheDog(benchmark::State& state) {
  auto locator = classifier()->locator();
  auto buffer = photoBuffer(kPhotos / "dogs" / "beagle" / "n02088364_beagle.JPEG");
  auto picture = PixelBuffer::create(640, 480, PixelFormat::ARGB32);
  if (!locator || !buffer || !picture) {
    state.SkipWithError("no locator or photo");
    return;
  }
  MLComputeThreads::Scope threads(int(state.range(1)));
  for (auto _ : state) benchmark::DoNotOptimize(locator->locate(*picture, int(state.range(0))));
}

void classifyPhoto(benchmark::State& state, const fs::path& file, bool expectDog) {
  auto buffer = photoBuffer(file);
  if (!buffer) {
    state.SkipWithError("photo missing");
    return;
  }
  auto recognition = classifier();
  bool dog = false;
  for (auto _ : state) {
    recognition->classify(buffer, true, [&](std::optional<ScanResult> result) { dog = result.has_value(); });
  }
  if (dog != expectDog) state.SkipWithError("unexpected verdict");
}
void BM_ClassifyDogPhoto(benchmark::State& state) {
  classifyPhoto(state, kPhotos / "dogs" / "beagle" / "n02088364_beagle.JPEG", true);
}
void BM_ClassifyOtherPhoto(benchmark::State& state) { classifyPhoto(state, kPhotos / "other" / "coral_cat.bmp", false); }

// A camera picture (640 x 360) of the shared beach with the Dalmatian at its
// left and the Rottweiler at its right, each 38 % of its width.
std::shared_ptr<PixelBuffer> twoDogFrame() {
  cv::Mat scene = cv::imread((kPhotos / "other" / "inet_n09428293_seashore.JPEG").string());
  if (scene.empty()) return nullptr;
  cv::resize(scene, scene, cv::Size(640, 360), 0, 0, cv::INTER_AREA);
  const char* dogs[] = {"dalmatian/n02110341_dalmatian.JPEG", "rottweiler/n02106550_Rottweiler.JPEG"};
  for (int i = 0; i < 2; ++i) {
    cv::Mat dog = cv::imread((kPhotos / "dogs" / dogs[i]).string());
    if (dog.empty()) return nullptr;
    const double scale = std::min(0.38 * scene.cols / dog.cols, 0.9 * scene.rows / dog.rows);
    cv::resize(dog, dog, {}, scale, scale, cv::INTER_AREA);
    const int x = i == 0 ? 12 : scene.cols - dog.cols - 12;
    dog.copyTo(scene(cv::Rect(x, (scene.rows - dog.rows) / 2, dog.cols, dog.rows)));
  }
  auto buffer = PixelBuffer::create(scene.cols, scene.rows, PixelFormat::BGRA32);
  cv::Mat pixels(scene.rows, scene.cols, CV_8UC4, buffer->row(0), buffer->bytesPerRow());
  cv::cvtColor(scene, pixels, cv::COLOR_BGR2BGRA);
  return buffer;
}

// The live frame of two dogs, which reads the larger only, against the same
// picture read once more as a photo is for every dog, which a scan's result
// asks for once, off the window's thread.
void BM_LiveFrameOfTwoDogs(benchmark::State& state) {
  auto frame = twoDogFrame();
  if (!frame) {
    state.SkipWithError("photos missing");
    return;
  }
  auto recognition = classifier();
  for (auto _ : state) recognition->classify(frame, true, [](std::optional<ScanResult>) {});
}
void BM_ScanPictureReadForEveryDog(benchmark::State& state) {
  auto frame = twoDogFrame();
  if (!frame) {
    state.SkipWithError("photos missing");
    return;
  }
  auto recognition = classifier();
  std::size_t dogs = 0;
  for (auto _ : state) {
    recognition->classify(frame, false,
                          [&](std::optional<ScanResult> result) { dogs = result ? result->dogs().size() : 0; });
  }
  state.counters["dogs"] = double(dogs);
}

// A 12-megapixel JPEG, as a phone camera writes it, made from a shared photo
// on first use and removed at exit.
fs::path generatedJpeg;

fs::path twelveMegapixelJpeg() {
  if (generatedJpeg.empty()) {
    cv::Mat photo = cv::imread((kPhotos / "dogs" / "beagle" / "n02088364_beagle.JPEG").string());
    cv::Mat large;
    cv::resize(photo, large, cv::Size(4000, 3000), 0, 0, cv::INTER_CUBIC);
    generatedJpeg = fs::temp_directory_path() / ("woofsy-bench-12mp-" + std::to_string(::getpid()) + ".jpg");
    cv::imwrite(generatedJpeg.string(), large, {cv::IMWRITE_JPEG_QUALITY, 92});
    std::atexit([] {
      std::error_code ignored;
      fs::remove(generatedJpeg, ignored);
    });
  }
  return generatedJpeg;
}

void BM_PixelBufferFrom12MegapixelJpeg(benchmark::State& state) {
  fs::path file = twelveMegapixelJpeg();
  for (auto _ : state) {
    auto image = StillImage::contentsOfFile(file);
    benchmark::DoNotOptimize(BreedClassifier::pixelBuffer(*image));
  }
}

void BM_PixelBufferFromDecoded12MegapixelPhoto(benchmark::State& state) {
  auto image = StillImage::contentsOfFile(twelveMegapixelJpeg());
  for (auto _ : state) benchmark::DoNotOptimize(BreedClassifier::pixelBuffer(*image));
}

// What `woofsy-cli identify` does for every shared photo: decode, draw,
// classify, with the models loaded once.
void BM_IdentifyAllSharedPhotos(benchmark::State& state) {
  std::vector<fs::path> files;
  for (const auto& entry : fs::recursive_directory_iterator(kPhotos)) {
    if (entry.is_regular_file()) files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  auto recognition = classifier();
  std::int64_t photos = 0;
  for (auto _ : state) {
    for (const auto& file : files) {
      if (auto buffer = photoBuffer(file)) recognition->classify(buffer, false, [](std::optional<ScanResult>) {});
      ++photos;
    }
  }
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  state.SetItemsProcessed(photos);
  state.counters["photos"] = double(files.size());
  state.counters["peakRssMiB"] = double(usage.ru_maxrss) / 1024.0;
}

}  // namespace

BENCHMARK(BM_GeneralModelForward)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BreedModelForward)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LocateTheDog)
    ->Unit(benchmark::kMillisecond)
    ->ArgNames({"side", "threads"})
    ->Args({320, 1})
    ->Args({448, 1})
    ->Args({576, 1})
    ->Args({576, 2})
    ->MeasureProcessCPUTime()
    ->UseRealTime();
BENCHMARK(BM_ClassifyDogPhoto)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ClassifyOtherPhoto)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LiveFrameOfTwoDogs)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScanPictureReadForEveryDog)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PixelBufferFrom12MegapixelJpeg)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PixelBufferFromDecoded12MegapixelPhoto)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IdentifyAllSharedPhotos)->Unit(benchmark::kMillisecond)->Iterations(1);

BENCHMARK_MAIN();
