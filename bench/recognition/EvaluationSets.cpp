#include "EvaluationSets.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>
#include <random>
#include <utility>

namespace fs = std::filesystem;

namespace {

std::uint64_t fnv1a(const std::string& text) {
  std::uint64_t hash = 14695981039346656037ull;
  for (unsigned char c : text) hash = (hash ^ c) * 1099511628211ull;
  return hash;
}

std::vector<fs::path> filesUnder(const fs::path& folder) {
  std::vector<fs::path> files;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    if (entry.is_regular_file()) files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  return files;
}

using Perturbation = std::function<cv::Mat(const cv::Mat&)>;

// Crop, flip, scale, brightness and re-encoding, as photos of a library
// differ from the ones a model was shown.
const std::vector<std::pair<std::string, Perturbation>>& perturbations() {
  static const std::vector<std::pair<std::string, Perturbation>> list = {
      {"crop", [](const cv::Mat& m) { return m(cv::Rect(0, 0, m.cols * 85 / 100, m.rows * 85 / 100)).clone(); }},
      {"mirror", [](const cv::Mat& m) { cv::Mat out; cv::flip(m, out, 1); return out; }},
      {"half", [](const cv::Mat& m) { cv::Mat out; cv::resize(m, out, {}, 0.5, 0.5, cv::INTER_AREA); return out; }},
      {"q30", [](const cv::Mat& m) {
         std::vector<std::uint8_t> bytes;
         cv::imencode(".jpg", m, bytes, {cv::IMWRITE_JPEG_QUALITY, 30});
         return cv::imdecode(bytes, cv::IMREAD_COLOR);
       }},
      {"dark", [](const cv::Mat& m) { cv::Mat out; m.convertTo(out, -1, 0.7, 0); return out; }},
  };
  return list;
}

struct Source {
  fs::path file;
  std::string breed;
  bool dog = false;
  Half half = Half::development;
};

}  // namespace

const char* nameOf(EvaluationSet set) {
  switch (set) {
    case EvaluationSet::frame: return "dog fills the frame";
    case EvaluationSet::scene: return "dog in a scene";
    case EvaluationSet::other: return "no dog";
  }
  return "";
}

const char* nameOf(Half half) { return half == Half::development ? "development" : "check"; }

Half halfOf(const fs::path& file) { return fnv1a(file.filename().string()) % 2 ? Half::check : Half::development; }

std::vector<EvaluationPhoto> makeEvaluationSets(const fs::path& sharedPhotos, const fs::path& folder,
                                                int scenesPerDog) {
  fs::create_directories(folder);
  std::vector<Source> sources;
  for (const auto& file : filesUnder(sharedPhotos)) {
    fs::path relative = fs::relative(file, sharedPhotos);
    Source source{file, "", *relative.begin() == "dogs", halfOf(file)};
    if (source.dog) {
      std::string breedFolder = std::next(relative.begin())->string();
      if (breedFolder != "unknown_breed") source.breed = breedFolder;
    }
    sources.push_back(source);
  }

  std::vector<EvaluationPhoto> photos;
  int written = 0;
  auto write = [&](const cv::Mat& picture, const std::string& stem) {
    fs::path file = folder / (std::to_string(written++) + "-" + stem + ".png");
    cv::imwrite(file.string(), picture);
    return file;
  };

  // Every shared photo and its perturbed copies.
  for (const auto& source : sources) {
    EvaluationSet set = source.dog ? EvaluationSet::frame : EvaluationSet::other;
    photos.push_back({source.file, set, source.half, source.breed, false});
    cv::Mat original = cv::imread(source.file.string(), cv::IMREAD_COLOR);
    if (original.empty()) continue;
    for (const auto& [name, perturb] : perturbations()) {
      photos.push_back({write(perturb(original), source.file.stem().string() + "-" + name), set, source.half,
                        source.breed, true});
    }
  }

  // Dogs in scenes of their own half.
  std::vector<const Source*> scenes[2];
  for (const auto& source : sources) {
    if (!source.dog) scenes[int(source.half)].push_back(&source);
  }
  for (const auto& source : sources) {
    if (!source.dog) continue;
    cv::Mat dog = cv::imread(source.file.string(), cv::IMREAD_COLOR);
    const auto& pool = scenes[int(source.half)];
    if (dog.empty() || pool.empty()) continue;
    std::mt19937_64 random(fnv1a(source.file.filename().string()));
    for (int k = 0; k < scenesPerDog; ++k) {
      const Source& sceneSource = *pool[random() % pool.size()];
      cv::Mat scene = cv::imread(sceneSource.file.string(), cv::IMREAD_COLOR);
      if (scene.empty()) continue;
      // The dog photo spans a third to a half of the scene's shorter side
      // (its size, the side of a square of its area, does; it stays inside
      // the scene).
      double fraction = std::uniform_real_distribution<double>(1.0 / 3.0, 0.5)(random);
      double scale = fraction * std::min(scene.cols, scene.rows) / std::sqrt(double(dog.cols) * dog.rows);
      scale = std::min({scale, double(scene.cols) / dog.cols, double(scene.rows) / dog.rows});
      cv::Mat placed;
      cv::resize(dog, placed, {}, scale, scale, scale < 1 ? cv::INTER_AREA : cv::INTER_LINEAR);
      int x = std::uniform_int_distribution<int>(0, scene.cols - placed.cols)(random);
      int y = std::uniform_int_distribution<int>(0, scene.rows - placed.rows)(random);
      placed.copyTo(scene(cv::Rect(x, y, placed.cols, placed.rows)));
      fs::path file = folder / (std::to_string(written++) + "-" + source.file.stem().string() + "-in-" +
                                sceneSource.file.stem().string() + ".jpg");
      cv::imwrite(file.string(), scene, {cv::IMWRITE_JPEG_QUALITY, 90});
      photos.push_back({file, EvaluationSet::scene, source.half, source.breed, false, x, y, placed.cols, placed.rows});
    }
  }
  return photos;
}
