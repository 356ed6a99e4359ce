// How well recognition answers on photos it was not made on: dogs filling the
// frame, dogs in a scene, photos without a dog (see EvaluationSets.h), each
// half on its own, with both dog checks; the live clip's steadiness; and what
// a dog photo of a batch costs on one thread, against ONNX Runtime's forward
// pass measured in the same run.
//
//   nice build/bench/recognition_evaluation_bench [--scenes N] [--views N] [--no-cost] [--no-clip]
//
// Prints Markdown tables. The sets are made in a temporary folder and removed
// at exit.

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <opencv2/core/utility.hpp>
#include <optional>
#include <string>
#include <vector>

#include "BreedClassifier.h"
#include "DispatchQueue.h"
#include "EvaluationSets.h"
#include "MLPredictionOptions.h"
#include "PhotoViews.h"
#include "StillImage.h"
#include "BenchFigures.h"

namespace fs = std::filesystem;

namespace {

const fs::path kShared = fs::path(WOOFSY_SHARED_DIR);
// identify decodes a large JPEG to no less than this side (PhotoIdentifier).
constexpr int kDecodeSide = 512;

class InlineQueue final : public DispatchQueue {
 public:
  InlineQueue() : DispatchQueue("bench-main") {}
  void async(Task task) override { task(); }
  void asyncAfter(double, Task task) override { task(); }
};

// One photo's answer under both dog checks.
struct Answer {
  bool anyOfFive = false;
  bool strict = false;
  std::optional<ScanResult> result;  // under any of five
  std::optional<DogRegion> region;
  double dogMass = 0, regionDogMass = 0;
  // Every dog reported: its box and its top breed.
  std::vector<std::pair<DogRegion, std::string>> dogs;
};

Answer answerOf(BreedClassifier& classifier, const std::shared_ptr<const PixelBuffer>& buffer) {
  Answer answer;
  auto recognition = classifier.recognise(buffer, DogCheck::anyOfFive);
  if (!recognition) return answer;
  answer.anyOfFive = recognition->evidence.dogInTopFive;
  answer.strict = BreedClassifier::passes(recognition->evidence, DogCheck::strict);
  answer.dogMass = recognition->evidence.dogMass;
  answer.regionDogMass = recognition->evidence.regionDogMass;
  for (const auto& dog : recognition->dogs) {
    auto top = dog.result.topBreed();
    answer.dogs.emplace_back(dog.box, top ? top->identifier : "");
  }
  answer.result = std::move(recognition->result);
  answer.region = recognition->evidence.region;
  if (!answer.region && !recognition->evidence.regions.empty()) answer.region = recognition->evidence.regions.front();
  return answer;
}

// A photo as identify reads it, and how many of the file's pixels make one
// of its pixels on a side (a large JPEG is decoded reduced).
struct Decoded {
  std::shared_ptr<PixelBuffer> buffer;
  int reduction = 1;
};

Decoded decode(const fs::path& file) {
  auto image = StillImage::contentsOfFile(file, kDecodeSide);
  if (!image) return {};
  return {BreedClassifier::pixelBuffer(*image), std::max(1, image->reduction())};
}

// Where the pasted dogs lie in the pixels the classifier saw: the boxes
// found are in those, the sets record them in the file's.
EvaluationPhoto inDecodedPixels(EvaluationPhoto photo, int reduction) {
  for (int* value : {&photo.dogX, &photo.dogY, &photo.dogWidth, &photo.dogHeight, &photo.secondX, &photo.secondY,
                     &photo.secondWidth, &photo.secondHeight}) {
    *value /= reduction;
  }
  return photo;
}

struct Tally {
  int photos = 0, labelled = 0, top1 = 0, top1Strict = 0, top5 = 0, named = 0, namedRight = 0, anyOfFive = 0,
      strict = 0, onTheDog = 0, oneDog = 0, bothFound = 0, bothRight = 0;

  // Every photo's dog evidence (the photo's, the region's), for other thresholds.
  std::vector<std::pair<double, double>> masses;

  void add(const EvaluationPhoto& photo, const Answer& answer) {
    ++photos;
    masses.emplace_back(answer.dogMass, answer.regionDogMass);
    if (answer.anyOfFive) ++anyOfFive;
    if (answer.strict) ++strict;
    if (photo.dogWidth > 0 && answer.region) {
      // The region's centre lies on the pasted dog photo.
      const int x = answer.region->x + answer.region->width / 2, y = answer.region->y + answer.region->height / 2;
      if (x >= photo.dogX && x < photo.dogX + photo.dogWidth && y >= photo.dogY && y < photo.dogY + photo.dogHeight) {
        ++onTheDog;
      }
    }
    if (answer.dogs.size() == 1) ++oneDog;
    if (photo.set == EvaluationSet::twoDogs && answer.dogs.size() >= 2) {
      // The two largest dogs' boxes centred on the two pasted dogs, one each.
      auto on = [](const DogRegion& box, int x, int y, int width, int height) {
        const int cx = box.x + box.width / 2, cy = box.y + box.height / 2;
        return cx >= x && cx < x + width && cy >= y && cy < y + height;
      };
      for (int order = 0; order < 2; ++order) {
        const auto& first = answer.dogs[std::size_t(order)];
        const auto& second = answer.dogs[std::size_t(1 - order)];
        if (on(first.first, photo.dogX, photo.dogY, photo.dogWidth, photo.dogHeight) &&
            on(second.first, photo.secondX, photo.secondY, photo.secondWidth, photo.secondHeight)) {
          ++bothFound;
          if (first.second == photo.breed && second.second == photo.secondBreed) ++bothRight;
          break;
        }
      }
    }
    if (photo.breed.empty()) return;
    ++labelled;
    if (!answer.result) return;
    auto best = answer.result->topBreeds();
    bool first = !best.empty() && best.front().identifier == photo.breed;
    if (first) ++top1;
    if (first && answer.strict) ++top1Strict;
    if (std::any_of(best.begin(), best.end(), [&](const Pupkin& p) { return p.identifier == photo.breed; })) ++top5;
    if (answer.result->isSingleBreed()) {
      ++named;
      if (first) ++namedRight;
    }
  }
  void add(const Tally& other) {
    photos += other.photos, labelled += other.labelled, top1 += other.top1, top5 += other.top5;
    top1Strict += other.top1Strict, onTheDog += other.onTheDog;
    oneDog += other.oneDog, bothFound += other.bothFound, bothRight += other.bothRight;
    named += other.named, namedRight += other.namedRight, anyOfFive += other.anyOfFive, strict += other.strict;
    masses.insert(masses.end(), other.masses.begin(), other.masses.end());
  }
  // Dogs by the strict check with the region's threshold at `threshold`.
  int above(double threshold) const {
    return int(std::count_if(masses.begin(), masses.end(), [&](const auto& m) {
      return m.first > BreedClassifier::kStrictDogMass || m.second > threshold;
    }));
  }
};

std::string share(int part, int whole) {
  char text[64];
  std::snprintf(text, sizeof text, "%.1f%% (%d/%d)", whole ? 100.0 * part / whole : 0.0, part, whole);
  return text;
}

double processCpuMs() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

std::string run(const std::string& command) {
  std::string out;
  if (FILE* pipe = ::popen(command.c_str(), "r")) {
    std::array<char, 4096> chunk{};
    std::size_t got = 0;
    while ((got = std::fread(chunk.data(), 1, chunk.size(), pipe)) > 0) out.append(chunk.data(), got);
    ::pclose(pipe);
  }
  return out;
}

// ONNX Runtime's median CPU milliseconds for one forward of the general
// model on one thread; none when the tool cannot run here.
std::optional<double> ortForwardCpuMs() {
  fs::path model = kShared / "models" / "Resnet50.mlmodelc" / "model.onnx";
  std::string out = run("'" + (kShared / "tools" / "ort-peer").string() + "' '" + model.string() + "' 1 2>/dev/null");
  auto at = out.find("median_cpu_ms=");
  if (at == std::string::npos) return std::nullopt;
  return std::atof(out.c_str() + at + std::strlen("median_cpu_ms="));
}

// The scan screen on the real dog clip, every frame classified: how many of
// the result events after the first second name the most frequent top breed.
void reportClip(const fs::path& cli) {
  fs::path clip = kShared / "video" / "dog_real_setter_640x360.mp4";
  std::string out = run("'" + cli.string() + "' scan --json --every-frame '" + clip.string() + "' 2>/dev/null");
  std::map<std::string, int> tops;
  std::map<std::string, int> names;
  int events = 0;
  std::size_t start = 0;
  while (start < out.size()) {
    std::size_t end = out.find('\n', start);
    if (end == std::string::npos) end = out.size();
    auto line = nlohmann::json::parse(out.substr(start, end - start), nullptr, false);
    start = end + 1;
    if (line.is_discarded() || line.value("event", "") != "result" || line.value("t", 0.0) <= 1.0) continue;
    ++events;
    ++tops[line.value("identifier", "")];
    ++names[line.value("name", "")];
  }
  auto mostFrequent = [](const std::map<std::string, int>& counts) {
    return std::max_element(counts.begin(), counts.end(), [](auto& a, auto& b) { return a.second < b.second; });
  };
  if (!events) {
    std::printf("\nlive clip: no result events (is %s built?)\n", cli.c_str());
    return;
  }
  auto top = mostFrequent(tops);
  auto name = mostFrequent(names);
  std::printf("\nlive clip, result events after the first second: %d; the most frequent top breed %s in %s; "
              "the most frequent name \"%s\" in %s (target: >= 85%%)\n",
              events, top->first.c_str(), share(top->second, events).c_str(), name->first.c_str(),
              share(name->second, events).c_str());
}

// "0,0.5" as numbers.
std::vector<double> numbersIn(const std::string& list) {
  std::vector<double> numbers;
  std::size_t start = 0;
  while (start <= list.size()) {
    std::size_t end = list.find(',', start);
    if (end == std::string::npos) end = list.size();
    if (end > start) numbers.push_back(std::atof(list.substr(start, end - start).c_str()));
    start = end + 1;
  }
  return numbers;
}

}  // namespace

int main(int argc, char** argv) {
  int scenesPerDog = 3;
  std::size_t views = BreedClassifier::kShippedPhotoViews;
  bool cost = true, clip = true, perturbed = true, oracle = false;
  std::string only;  // frame, scene or other: that set alone
  DispatchQueue::installMain(std::make_shared<InlineQueue>());
  auto components = BreedClassifier::shippedComponents();
  auto& fusion = components.fusion;
  auto locatorOptions = components.locator ? components.locator->options() : DogLocator::Options{};
  for (int i = 1; i < argc; ++i) {
    std::string argument = argv[i];
    const bool valued = i + 1 < argc;
    if (argument == "--scenes" && valued) scenesPerDog = std::atoi(argv[++i]);
    else if (argument == "--views" && valued) views = std::strtoul(argv[++i], nullptr, 10);
    else if (argument == "--no-cost") cost = false;
    else if (argument == "--only" && valued) only = argv[++i];
    else if (argument == "--no-perturbed") perturbed = false;
    else if (argument == "--oracle") oracle = true;
    else if (argument == "--no-clip") clip = false;
    else if (argument == "--no-locator") components.locator = nullptr;
    else if (argument == "--mean") fusion.breeds = ViewPooling::mean;
    else if (argument == "--unweighted") fusion.weighByDogMass = false;
    else if (argument == "--no-region-mirror") fusion.mirrorRegion = false;
    else if (argument == "--temperature" && valued) fusion.temperature = std::atof(argv[++i]);
    else if (argument == "--growths" && valued) fusion.regionGrowths = numbersIn(argv[++i]);
    else if (argument == "--every-dog" && valued) fusion.everyDogLongSide = std::atoi(argv[++i]);
    else if (argument == "--clear-dog" && valued) fusion.clearDogMass = std::atof(argv[++i]);
    else if (argument == "--cut" && valued) fusion.everyDogCutBelowLikeness = std::atof(argv[++i]);
    else if (argument == "--other-dog" && valued) fusion.otherDogMass = std::atof(argv[++i]);
    else if (argument == "--largest-region" && valued) fusion.largestRegionShare = std::atof(argv[++i]);
    else if (argument == "--long-side" && valued) locatorOptions.longSide = std::atoi(argv[++i]);
    else if (argument == "--candidates" && valued) fusion.candidates = std::strtoul(argv[++i], nullptr, 10);
    else if (argument == "--threshold" && valued) locatorOptions.regions.threshold = std::atof(argv[++i]);
    else if (argument == "--joining" && valued) locatorOptions.regions.joining = std::atof(argv[++i]);
    else if (argument == "--least-share" && valued) locatorOptions.regions.leastShare = std::atof(argv[++i]);
    else if (argument == "--baseline") {
      // The classifier as it was: three views of the whole photo, probabilities averaged.
      components.locator = nullptr;
      fusion.breeds = ViewPooling::mean;
      fusion.weighByDogMass = false;
    } else {
      std::fprintf(stderr, "usage: %s [--scenes N] [--views N] [--no-cost] [--no-clip] [--baseline] [--no-locator] "
                   "[--only frame|scene|two|other] [--no-perturbed] [--mean] [--unweighted] [--no-region-mirror] "
                   "[--temperature T] [--growths G,G...] [--long-side N] [--threshold T] [--joining T] "
                   "[--least-share S] [--candidates N] "
                   "[--largest-region S] [--clear-dog M] [--every-dog N] [--cut L] [--other-dog M] "
                   "[--oracle]\n", argv[0]);
      return 2;
    }
  }
  if (components.locator) components.locator = components.locator->withOptions(locatorOptions);
  components.photoViews = views;
  auto classifier = BreedClassifier::create(std::move(components));

  const fs::path folder = fs::temp_directory_path() / ("woofsy-evaluation-" + std::to_string(::getpid()));
  struct Cleanup {
    fs::path folder;
    ~Cleanup() {
      std::error_code ignored;
      fs::remove_all(folder, ignored);
    }
  } cleanup{folder};
  auto photos = makeEvaluationSets(kShared / "photos", folder, scenesPerDog);

  std::map<std::pair<EvaluationSet, Half>, Tally> tallies;
  // The development half's dog photos and perturbed copies: every breed's
  // pooled confidence, and the breed it is.
  std::vector<std::pair<std::vector<Pupkin>, std::string>> calibration;
  std::vector<double> dogPhotoCpuMs;
  auto wanted = [&](const EvaluationPhoto& photo) {
    if (!perturbed && photo.perturbed) return false;
    return only.empty() || only == (photo.set == EvaluationSet::frame     ? "frame"
                                    : photo.set == EvaluationSet::scene   ? "scene"
                                    : photo.set == EvaluationSet::twoDogs ? "two"
                                                                          : "other");
  };
  for (const auto& photo : photos) {
    if (!wanted(photo)) continue;
    auto [buffer, reduction] = decode(photo.file);
    if (!buffer) {
      std::fprintf(stderr, "%s: cannot be read\n", photo.file.c_str());
      continue;
    }
    if (oracle && photo.dogWidth > 0) {
      // What reading exactly the pasted dog photo would give: the best a
      // region could do.
      auto whole = StillImage::contentsOfFile(photo.file);
      auto full = whole ? BreedClassifier::pixelBuffer(*whole) : nullptr;
      if (full) buffer = croppedPicture(*full, photo.dogX, photo.dogY, photo.dogWidth, photo.dogHeight);
    }
    Answer answer = answerOf(*classifier, buffer);
    if (answer.result && !photo.breed.empty() && photo.set == EvaluationSet::frame &&
        photo.half == Half::development) {
      calibration.push_back({answer.result->breeds(), photo.breed});
    }
    tallies[{photo.set, photo.half}].add(inDecodedPixels(photo, reduction), answer);
  }
  if (cost) {
    // A dog photo of a batch on one thread: decoding, drawing, classifying.
    // OpenCV's own pool would otherwise resize on other cores, and its
    // waiting threads' time would count as the photo's.
    MLComputeThreads::Scope oneThread(1);
    cv::setNumThreads(1);
    for (const auto& photo : photos) {
      if (photo.set != EvaluationSet::frame || photo.perturbed) continue;
      double started = processCpuMs();
      if (auto buffer = decode(photo.file).buffer) answerOf(*classifier, buffer);
      dogPhotoCpuMs.push_back(processCpuMs() - started);
    }
  }

  std::printf("views %zu, %d scenes per dog photo, %zu photos\n\n", views, scenesPerDog, photos.size());
  std::printf("| set | figure | development | check | both | target |\n|---|---|---|---|---|---|\n");
  for (EvaluationSet set :
       {EvaluationSet::frame, EvaluationSet::scene, EvaluationSet::twoDogs, EvaluationSet::other}) {
    Tally dev = tallies[{set, Half::development}], check = tallies[{set, Half::check}], both;
    both.add(dev), both.add(check);
    auto row = [&](const char* figure, auto part, auto whole, const char* target) {
      std::printf("| %s | %s | %s | %s | %s | %s |\n", nameOf(set), figure, share(part(dev), whole(dev)).c_str(),
                  share(part(check), whole(check)).c_str(), share(part(both), whole(both)).c_str(), target);
    };
    auto photosOf = [](const Tally& t) { return t.photos; };
    auto labelledOf = [](const Tally& t) { return t.labelled; };
    if (set == EvaluationSet::twoDogs) {
      row("both dogs found, a box on each", [](const Tally& t) { return t.bothFound; }, photosOf, ">= 85%");
      row("both dogs found and both breeds right", [](const Tally& t) { return t.bothRight; }, photosOf, ">= 50%");
      continue;
    }
    if (set == EvaluationSet::other) {
      row("called a dog, strict", [](const Tally& t) { return t.strict; }, photosOf, "<= 5%");
      row("called a dog, any of five", [](const Tally& t) { return t.anyOfFive; }, photosOf, "");
      continue;
    }
    const bool frame = set == EvaluationSet::frame;
    row("top-1", [](const Tally& t) { return t.top1; }, labelledOf, frame ? ">= 85%" : ">= 70%");
    row("top-1 and a dog by the strict check", [](const Tally& t) { return t.top1Strict; }, labelledOf, "");
    row("top-5", [](const Tally& t) { return t.top5; }, labelledOf, frame ? ">= 97%" : "");
    row("named", [](const Tally& t) { return t.named; }, labelledOf, frame ? ">= 66%" : "");
    row("named and right", [](const Tally& t) { return t.namedRight; }, [](const Tally& t) { return t.named; },
        frame ? ">= 97% of named" : "");
    row("dog found, strict", [](const Tally& t) { return t.strict; }, photosOf, frame ? ">= 99%" : ">= 95%");
    row("dog found, any of five", [](const Tally& t) { return t.anyOfFive; }, photosOf, "");
    if (!frame) row("region centred on the dog", [](const Tally& t) { return t.onTheDog; }, photosOf, "");
    row("exactly one dog", [](const Tally& t) { return t.oneDog; }, photosOf, frame ? ">= 95%" : "");
  }

  // The strict check at other thresholds of the region's dog evidence, to
  // choose one on the development half.
  std::printf("\n| region's dog evidence above | frame: found (development, check) | scene: found | "
              "no dog: called a dog |\n"
              "|---|---|---|---|\n");
  for (double threshold : {0.5, 0.6, 0.7, 0.8, 0.9}) {
    std::printf("| %.1f |", threshold);
    for (EvaluationSet set : {EvaluationSet::frame, EvaluationSet::scene, EvaluationSet::other}) {
      const Tally& dev = tallies[{set, Half::development}];
      const Tally& check = tallies[{set, Half::check}];
      std::printf(" %s, %s |", share(dev.above(threshold), dev.photos).c_str(),
                  share(check.above(threshold), check.photos).c_str());
    }
    std::printf("\n");
  }

  // The temperature that makes the pooled confidences most likely on the
  // development half's dog photos (the largest likelihood of the right breed),
  // to set Fusion::temperature from: above 1 the answers were too sure, below
  // 1 not sure enough.
  if (!calibration.empty()) {
    auto meanLoss = [&](double t) {
      double loss = 0;
      for (const auto& [breeds, right] : calibration) {
        double top = -1e300, sum = 0, truth = -1e300;
        for (const auto& breed : breeds) top = std::max(top, std::log(std::max(breed.confidence, 1e-12)) / t);
        for (const auto& breed : breeds) {
          const double scaled = std::log(std::max(breed.confidence, 1e-12)) / t;
          sum += std::exp(scaled - top);
          if (breed.identifier == right) truth = scaled;
        }
        loss -= truth - top - std::log(sum);
      }
      return loss / double(calibration.size());
    };
    double best = 1;
    for (double t = 0.5; t <= 2.0001; t += 0.05) {
      if (meanLoss(t) < meanLoss(best)) best = t;
    }
    std::printf("\ntemperature of the pooled breeds most likely on the development half's %zu dog photos: %.2f "
                "(mean loss %.3f; at the temperature used: %.3f)\n", calibration.size(), best * fusion.temperature,
                meanLoss(best), meanLoss(1));
  }

  if (cost && !dogPhotoCpuMs.empty()) {
    double ours = bench::median(dogPhotoCpuMs);
    auto ort = ortForwardCpuMs();
    double mean = 0;
    for (double ms : dogPhotoCpuMs) mean += ms / double(dogPhotoCpuMs.size());
    std::printf("\ncost: a dog photo of a batch, one thread: median %.1f ms of CPU over %zu photos (mean %.1f ms)", ours,
                dogPhotoCpuMs.size(), mean);
    if (ort) {
      std::printf("; ONNX Runtime forward %.2f ms: %.1f forwards, mean %.1f (target: <= 10)", *ort, ours / *ort,
                  mean / *ort);
    }
    std::printf("\n");
  }
  if (clip) reportClip(fs::path(WOOFSY_BINARY_DIR) / "bin" / "woofsy-cli");
  return 0;
}
