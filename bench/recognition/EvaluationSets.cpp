/*
 * Turns a folder of shared photos into a labelled list for measuring recognition, writing altered
 * copies and pasted composites to disk on the way. Labels are read from folder names into Source
 * records, and three passes follow: originals with their altered copies, single dogs pasted into
 * scenes, then pairs of dogs. The later passes draw from pools indexed by half that point into the
 * source list, so that list must not grow once they are filled. Sorted files and seeds hashed from
 * file names make the draws repeatable with the same standard library.
 */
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
  // The unsigned char matters: a sign-extended byte above 127 would flip the upper bits too. The
  // product wraps modulo 2^64.
  for (unsigned char c : text) hash = (hash ^ c) * 1099511628211ull;
  return hash;
}

std::vector<fs::path> filesUnder(const fs::path& folder) {
  std::vector<fs::path> files;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    if (entry.is_regular_file()) files.push_back(entry.path());
  }
  // Directory iteration has no specified order, and this order decides the pool positions and the
  // numbers in the written file names.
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
         // The round trip through JPEG in memory leaves the compression damage in the pixels, so
         // it survives being saved as PNG later.
         std::vector<std::uint8_t> bytes;
         cv::imencode(".jpg", m, bytes, {cv::IMWRITE_JPEG_QUALITY, 30});
         return cv::imdecode(bytes, cv::IMREAD_COLOR);
       }},
      {"dark", [](const cv::Mat& m) { cv::Mat out; m.convertTo(out, -1, 0.7, 0); return out; }},
  };
  return list;
}

EvaluationPhoto photoOf(std::filesystem::path file, EvaluationSet set, Half half, std::string breed, bool perturbed) {
  EvaluationPhoto photo;
  photo.file = std::move(file), photo.set = set, photo.half = half, photo.breed = std::move(breed);
  photo.perturbed = perturbed;
  return photo;
}

// An empty breed means either no dog or an unrecorded breed; the dog flag tells the two apart.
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
    case EvaluationSet::twoDogs: return "two dogs in a scene";
    case EvaluationSet::other: return "no dog";
  }
  return "";
}

const char* nameOf(Half half) { return half == Half::development ? "development" : "check"; }

// Only the file name counts, so adding or moving photos leaves the others in their halves. For
// example, b.jpg hashes to an even number (development) and a.jpg to an odd one (check).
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
    // The running number, shared with the composites below, keeps names unique when two sources
    // have the same stem.
    fs::path file = folder / (std::to_string(written++) + "-" + stem + ".png");
    cv::imwrite(file.string(), picture);
    return file;
  };

  // Every shared photo and its perturbed copies.
  for (const auto& source : sources) {
    EvaluationSet set = source.dog ? EvaluationSet::frame : EvaluationSet::other;
    // Listed before decoding, so an unreadable original still appears in the list, only without
    // copies.
    photos.push_back(photoOf(source.file, set, source.half, source.breed, false));
    cv::Mat original = cv::imread(source.file.string(), cv::IMREAD_COLOR);
    if (original.empty()) continue;
    for (const auto& [name, perturb] : perturbations()) {
      photos.push_back(photoOf(write(perturb(original), source.file.stem().string() + "-" + name), set, source.half,
                               source.breed, true));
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
    // Seeding per dog keeps one dog's draws independent of how many were made for the dogs before
    // it.
    std::mt19937_64 random(fnv1a(source.file.filename().string()));
    for (int k = 0; k < scenesPerDog; ++k) {
      const Source& sceneSource = *pool[random() % pool.size()];
      cv::Mat scene = cv::imread(sceneSource.file.string(), cv::IMREAD_COLOR);
      // An unreadable scene is not replaced, so a dog can end up with fewer than scenesPerDog
      // composites.
      if (scene.empty()) continue;
      // The dog photo spans a third to a half of the scene's shorter side
      // (its size, the side of a square of its area, does; it stays inside
      // the scene).
      double fraction = std::uniform_real_distribution<double>(1.0 / 3.0, 0.5)(random);
      // For a 640x480 scene, a 500x300 dog and fraction 0.4, this is 192 / 387.3 = 0.496, giving
      // about 248x149.
      double scale = fraction * std::min(scene.cols, scene.rows) / std::sqrt(double(dog.cols) * dog.rows);
      // Long, narrow dogs need the cap: 1600x100 at fraction 0.5 would scale by 0.6 to 960 wide,
      // so 0.4 is used and it becomes 640x40. It also keeps the upper bounds of the position draws
      // below from going negative.
      scale = std::min({scale, double(scene.cols) / dog.cols, double(scene.rows) / dog.rows});
      cv::Mat placed;
      cv::resize(dog, placed, {}, scale, scale, scale < 1 ? cv::INTER_AREA : cv::INTER_LINEAR);
      int x = std::uniform_int_distribution<int>(0, scene.cols - placed.cols)(random);
      int y = std::uniform_int_distribution<int>(0, scene.rows - placed.rows)(random);
      // The region shares the scene's pixels. Size and type must match, or copyTo would allocate a
      // new picture and leave the scene unchanged.
      placed.copyTo(scene(cv::Rect(x, y, placed.cols, placed.rows)));
      fs::path file = folder / (std::to_string(written++) + "-" + source.file.stem().string() + "-in-" +
                                sceneSource.file.stem().string() + ".jpg");
      cv::imwrite(file.string(), scene, {cv::IMWRITE_JPEG_QUALITY, 90});
      EvaluationPhoto photo = photoOf(file, EvaluationSet::scene, source.half, source.breed, false);
      photo.dogX = x, photo.dogY = y, photo.dogWidth = placed.cols, photo.dogHeight = placed.rows;
      photos.push_back(photo);
    }
  }
  // Two different dogs side by side in scenes of their own half: the first
  // in the scene's left half, the second in its right half.
  std::vector<const Source*> dogs[2];
  for (const auto& source : sources) {
    // Dogs of unrecorded breed stay out, because a pair is labelled with both breeds.
    if (source.dog && !source.breed.empty()) dogs[int(source.half)].push_back(&source);
  }
  for (int half = 0; half < 2; ++half) {
    const auto& pool = dogs[half];
    const auto& scenePool = scenes[half];
    // With a single dog there is no partner, and the modulo by pool.size() - 1 below would divide
    // by zero.
    if (pool.size() < 2 || scenePool.empty()) continue;
    for (std::size_t i = 0; i < pool.size(); ++i) {
      std::mt19937_64 random(fnv1a(pool[i]->file.filename().string() + "+two"));
      // The offset runs from 1 to size - 1, so a dog is never paired with itself, though both may
      // share a breed. With 5 dogs, i = 3 and a remainder of 2, the partner is (3 + 1 + 2) % 5 =
      // 1.
      const Source& second = *pool[(i + 1 + random() % (pool.size() - 1)) % pool.size()];
      cv::Mat scene = cv::imread(scenePool[random() % scenePool.size()]->file.string(), cv::IMREAD_COLOR);
      if (scene.empty()) continue;
      EvaluationPhoto photo;
      photo.set = EvaluationSet::twoDogs, photo.half = Half(half), photo.breed = pool[i]->breed;
      photo.secondBreed = second.breed;
      bool placed = true;
      for (int side = 0; side < 2 && placed; ++side) {
        cv::Mat dog = cv::imread((side == 0 ? pool[i] : &second)->file.string(), cv::IMREAD_COLOR);
        if (dog.empty()) {
          // Drops the whole pair; nothing has been written yet and no file number is used up.
          placed = false;
          break;
        }
        double fraction = std::uniform_real_distribution<double>(0.30, 0.45)(random);
        // Sized by width here, capped by the scene's height. A 500x300 dog in a 640x480 scene at
        // 0.4 scales by 0.512 to 256 wide, leaving room 64: x falls in 0 to 64 on the left, 320 to
        // 384 on the right.
        double scale = std::min(fraction * scene.cols / dog.cols, double(scene.rows) / dog.rows);
        cv::Mat resized;
        cv::resize(dog, resized, {}, scale, scale, scale < 1 ? cv::INTER_AREA : cv::INTER_LINEAR);
        const int left = side == 0 ? 0 : scene.cols / 2, room = scene.cols / 2 - resized.cols;
        int x = left + std::uniform_int_distribution<int>(0, std::max(0, room))(random);
        // Keeps the rectangle within the scene's width even when the room was clamped to zero.
        x = std::min(x, scene.cols - resized.cols);
        int y = std::uniform_int_distribution<int>(0, std::max(0, scene.rows - resized.rows))(random);
        resized.copyTo(scene(cv::Rect(x, y, resized.cols, resized.rows)));
        (side == 0 ? photo.dogX : photo.secondX) = x, (side == 0 ? photo.dogY : photo.secondY) = y;
        (side == 0 ? photo.dogWidth : photo.secondWidth) = resized.cols;
        (side == 0 ? photo.dogHeight : photo.secondHeight) = resized.rows;
      }
      if (!placed) continue;
      photo.file = folder / (std::to_string(written++) + "-" + pool[i]->file.stem().string() + "-and-" +
                             second.file.stem().string() + ".jpg");
      cv::imwrite(photo.file.string(), scene, {cv::IMWRITE_JPEG_QUALITY, 90});
      photos.push_back(photo);
    }
  }
  return photos;
}
