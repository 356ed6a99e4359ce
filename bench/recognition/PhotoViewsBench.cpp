// What averaging several views of a photo buys: breed top-1 and top-5, dogs
// found and dogs wrongly found, and the cost per photo, for 1, 2 and 3 views
// (as is; + mirror image; + the whole photo letter-boxed), on the shared
// photos and on perturbed copies of them made here in memory (an off-centre
// crop, a mirror image, half size, JPEG quality 30, 30 % darker).
//
//   nice build/bench/photo_views_bench [MAX_VIEWS]   # prints a Markdown table

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>
#include <string>
#include <vector>

#include "BreedClassifier.h"
#include "DispatchQueue.h"
#include "StillImage.h"

namespace fs = std::filesystem;

namespace {

// Measures how classification answers and time per photo change with the number of views averaged.
// Each photo is decoded once into a BGR matrix, and its true answer is read from its folder path.
// That matrix and each altered copy become a pixel buffer, which goes through one classifier per
// view count. The answers and times collect in tallies keyed by view count and by whether the
// picture was altered, and these are printed as table rows at the end.
const fs::path kPhotos = fs::path(WOOFSY_SHARED_DIR) / "photos";

// Runs a task inside the call that queues it and ignores the delay. The benchmark reads its answer
// as soon as classify returns, so a result handed over through the main queue must already have
// arrived.
class InlineQueue final : public DispatchQueue {
 public:
  InlineQueue() : DispatchQueue("bench-main") {}
  void async(Task task) override { task(); }
  void asyncAfter(double, Task task) override { task(); }
};

struct Photo {
  cv::Mat bgr;
  std::string label;  // the breed; empty for a dog of unrecorded breed
  bool dog = false;
};

// Drops alpha and copies row by row through row(), so padding at the end of a row does no harm.
// Any format other than ARGB32 is read as blue, green, red, alpha.
cv::Mat bgrOf(const PixelBuffer& picture) {
  cv::Mat bgr(picture.height(), picture.width(), CV_8UC3);
  const bool argb = picture.format() == PixelFormat::ARGB32;
  for (int y = 0; y < picture.height(); ++y) {
    const std::uint8_t* from = picture.row(y);
    auto* to = bgr.ptr<cv::Vec3b>(y);
    for (int x = 0; x < picture.width(); ++x, from += 4) {
      // ARGB bytes 255, 10, 20, 30 become the BGR pixel 30, 20, 10.
      to[x] = argb ? cv::Vec3b(from[3], from[2], from[1]) : cv::Vec3b(from[0], from[1], from[2]);
    }
  }
  return bgr;
}

std::shared_ptr<PixelBuffer> bufferOf(const cv::Mat& bgr) {
  auto buffer = PixelBuffer::create(bgr.cols, bgr.rows, PixelFormat::BGRA32);
  for (int y = 0; y < bgr.rows; ++y) {
    const auto* from = bgr.ptr<cv::Vec3b>(y);
    std::uint8_t* to = buffer->row(y);
    for (int x = 0; x < bgr.cols; ++x, to += 4) to[0] = from[x][0], to[1] = from[x][1], to[2] = from[x][2], to[3] = 255;
  }
  return buffer;
}

std::vector<Photo> sharedPhotos() {
  std::vector<fs::path> files;
  for (const auto& entry : fs::recursive_directory_iterator(kPhotos)) {
    if (entry.is_regular_file()) files.push_back(entry.path());
  }
  // Directory iteration has no fixed order; sorting keeps the photo order the same from run to
  // run.
  std::sort(files.begin(), files.end());
  std::vector<Photo> photos;
  for (const auto& file : files) {
    auto image = StillImage::contentsOfFile(file);
    if (!image) continue;
    auto buffer = BreedClassifier::pixelBuffer(*image);
    if (!buffer) continue;
    Photo photo{bgrOf(*buffer), "", false};
    fs::path relative = fs::relative(file, kPhotos);
    // dogs/beagle/a.JPEG gives a dog labelled beagle, dogs/unknown_breed/a.JPEG a dog without a
    // label, and other/a.bmp no dog at all.
    if (*relative.begin() == "dogs") {
      photo.dog = true;
      std::string folder = std::next(relative.begin())->string();
      if (folder != "unknown_breed") photo.label = folder;
    }
    photos.push_back(std::move(photo));
  }
  return photos;
}

using Perturbation = std::function<cv::Mat(const cv::Mat&)>;

// Each entry must return a matrix with its own pixels and leave the input alone, because the same
// photo goes to every entry. The crop clones for that reason: a bare region would share the
// photo's memory. It keeps the top-left 85 %, so 640x480 becomes 544x408.
const std::vector<std::pair<std::string, Perturbation>>& perturbations() {
  static const std::vector<std::pair<std::string, Perturbation>> list = {
      {"off-centre crop", [](const cv::Mat& m) { return m(cv::Rect(0, 0, m.cols * 85 / 100, m.rows * 85 / 100)).clone(); }},
      {"mirror image", [](const cv::Mat& m) { cv::Mat out; cv::flip(m, out, 1); return out; }},
      {"half size", [](const cv::Mat& m) { cv::Mat out; cv::resize(m, out, {}, 0.5, 0.5, cv::INTER_AREA); return out; }},
      {"JPEG quality 30", [](const cv::Mat& m) {
         std::vector<std::uint8_t> bytes;
         cv::imencode(".jpg", m, bytes, {cv::IMWRITE_JPEG_QUALITY, 30});
         return cv::imdecode(bytes, cv::IMREAD_COLOR);
       }},
      {"30 % darker", [](const cv::Mat& m) { cv::Mat out; m.convertTo(out, -1, 0.7, 0); return out; }},
  };
  return list;
}

// A labelled dog that was not found still counts in labelled, so a miss lowers top-1 and top-5. A
// dog without a label counts only towards dogs and found.
struct Tally {
  int labelled = 0, top1 = 0, top5 = 0, underLine = 0, dogs = 0, found = 0, others = 0, wronglyFound = 0;
  std::vector<double> milliseconds;

  void add(const Photo& photo, const std::optional<ScanResult>& result, double ms) {
    // Recorded before the early returns, so the median covers every picture, dog or not.
    milliseconds.push_back(ms);
    if (!photo.dog) {
      ++others;
      if (result) ++wronglyFound;
      return;
    }
    ++dogs;
    if (result) ++found;
    if (photo.label.empty()) return;
    ++labelled;
    if (!result) return;
    auto best = result->topBreeds();
    if (!best.empty() && best.front().identifier == photo.label) ++top1;
    if (std::any_of(best.begin(), best.end(), [&](const Pupkin& p) { return p.identifier == photo.label; })) ++top5;
    if (!result->isSingleBreed()) ++underLine;
  }
  double medianMs() const {
    auto sorted = milliseconds;
    std::sort(sorted.begin(), sorted.end());
    // With an even count this takes the upper of the two middle values: the third of four.
    return sorted.empty() ? 0 : sorted[sorted.size() / 2];
  }
};

}  // namespace

int main(int argc, char** argv) {
  // Text that is not a number parses as 0 and becomes 1; 9 becomes 3.
  const std::size_t maxViews = argc > 1 ? std::clamp<std::size_t>(std::strtoul(argv[1], nullptr, 10), 1, 3) : 3;
  DispatchQueue::installMain(std::make_shared<InlineQueue>());
  auto shipped = BreedClassifier::shippedComponents();
  std::vector<std::shared_ptr<BreedClassifier>> classifiers;
  for (std::size_t views = 1; views <= maxViews; ++views) {
    // Copied because create consumes its argument, and the next round needs the components intact.
    auto components = shipped;
    components.photoViews = views;
    classifiers.push_back(BreedClassifier::create(std::move(components)));
  }

  auto photos = sharedPhotos();
  std::map<std::pair<std::size_t, bool>, Tally> tallies;  // (views, perturbed)
  auto run = [&](const Photo& photo, const cv::Mat& picture, bool perturbed) {
    // Built once, outside the timed part, so all view counts see the same pixels.
    auto buffer = bufferOf(picture);
    for (std::size_t views = 1; views <= maxViews; ++views) {
      // Starts empty for each classifier, so an earlier answer cannot be counted again; empty
      // means no dog was found.
      std::optional<ScanResult> answer;
      auto started = std::chrono::steady_clock::now();
      classifiers[views - 1]->classify(buffer, false, [&](std::optional<ScanResult> result) { answer = std::move(result); });
      double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
      tallies[{views, perturbed}].add(photo, answer, ms);
    }
  };
  for (const auto& photo : photos) {
    run(photo, photo.bgr, false);
    for (const auto& [name, perturb] : perturbations()) run(photo, perturb(photo.bgr), true);
  }

  std::printf("| photos | views | breed top-1 | breed top-5 | under the 0.65 line | dog found | dog wrongly found | ms per photo (median) |\n");
  std::printf("|---|---|---|---|---|---|---|---|\n");
  // The map sorts by view count, then shared before perturbed, which sets the row order.
  for (const auto& [key, t] : tallies) {
    std::printf("| %s | %zu | %d/%d | %d/%d | %d/%d | %d/%d | %d/%d | %.1f |\n",
                key.second ? "perturbed copies" : "shared", key.first, t.top1, t.labelled, t.top5, t.labelled,
                t.underLine, t.labelled, t.found, t.dogs, t.wronglyFound, t.others, t.medianMs());
  }
  return 0;
}
