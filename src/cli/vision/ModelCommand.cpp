// woofsy-cli model: what a compiled-model folder holds, which engine runs
// it and why, and how fast one forward pass is on this machine.

#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <iostream>
#include <memory>
#include <random>

#include "CliOutput.h"
#include "Command.h"
#include "InferenceNetwork.h"
#include "MLModel.h"

namespace fs = std::filesystem;

namespace {

// Passes that are run but not measured, so extra work in the first forwards stays out of both
// figures.
constexpr int kWarmUpRuns = 10;
// Also the divisor of the CPU figure in bench, and the number of wall times median sorts, so it
// has to stay above zero.
constexpr int kTimedRuns = 400;

// The separator depends on whether text is still empty, so the first size gets none: {1, 3, 224,
// 224} gives "1 x 3 x 224 x 224", and an empty list gives "".
std::string joinedDims(const std::vector<std::int64_t>& dims) {
  std::string text;
  for (auto d : dims) text += (text.empty() ? "" : " x ") + std::to_string(d);
  return text;
}

// The folder as it was typed, in every line: the model layer names a folder
// by its last part, as the app's logs do, which for /tmp/ reads "" and for
// /tmp "tmp".
std::string folderError(const fs::path& folder, const std::string& message) {
  // For the folder /models/breeds the prefix is "breeds: ", so "breeds: no labels" comes back as
  // "/models/breeds: no labels". A message without that prefix is kept whole behind the folder.
  const std::string named = folder.filename().string() + ": ";
  return folder.string() + ": " + (message.starts_with(named) ? message.substr(named.size()) : message);
}

// Both subcommands get their model here, so info names the engine chosen under the same CPU-only
// configuration that bench times. An error keeps its kind; only its text is rewritten to carry the
// typed folder.
Result<std::shared_ptr<MLModel>> load(const fs::path& folder) {
  MLModelConfiguration configuration;
  configuration.setComputeUnits(MLComputeUnits::cpuOnly);
  auto model = MLModel::load(folder, configuration);
  if (!model) return Error{model.error().kind, folderError(folder, model.error().message)};
  return model;
}

// Every engine other than onednn is printed as "opencv"; a further MLEngine value would need its
// own case here.
const char* engineName(const MLModel& model) { return model.engine() == MLEngine::onednn ? "onednn" : "opencv"; }

// The one shape for graphInput and for each entry of graphOutputs, so a reader of the JSON can
// treat them alike.
Json dimsJson(const std::string& name, const std::vector<std::int64_t>& dims) {
  return Json{{"name", name}, {"dims", dims}};
}

// Only a model that fails to load makes this fail. A graph that InferenceNetwork cannot take is
// itself an answer: its error message is printed as what the fast engine lacks, and the exit
// status is still success.
int info(const fs::path& folder, bool json) {
  auto model = load(folder);
  if (!model) return failure("model", model.error().message);
  const auto& description = (*model)->modelDescription();
  const auto& image = description.imageInput;
  const auto& labels = description.classLabels;
  // The graph as the fast engine reads it; what it lacks is exactly why a
  // model would run on OpenCV DNN instead.
  auto network = InferenceNetwork::create(folder / "model.onnx");
  // The minimum keeps labels.begin() + firstLabels inside the vector when a model has fewer than
  // three labels; the signed type is what iterator arithmetic takes.
  const auto firstLabels = static_cast<std::ptrdiff_t>(std::min<std::size_t>(3, labels.size()));
  if (json) {
    // graphInput, graphOutputs and fastEngineLacks start as null or empty, so every key is present
    // whichever branch below runs, and scripts can tell the cases apart by value.
    Json out{{"folder", folder.string()},
             {"description", description.metadataDescription},
             {"picture",
              {{"tensor", image.tensorName},
               {"width", image.width},
               {"height", image.height},
               {"channels", image.channelOrder == MLChannelOrder::rgb ? "RGB" : "BGR"},
               {"scale", image.pixelScale},
               {"mean", {image.mean[0], image.mean[1], image.mean[2]}},
               {"std", {image.std[0], image.std[1], image.std[2]}},
               {"centreCrop", image.centerCropFraction}}},
             {"labels", labels.size()},
             {"firstLabels", std::vector<std::string>(labels.begin(), labels.begin() + firstLabels)},
             {"graphInput", nullptr},
             {"graphOutputs", Json::array()},
             {"fastEngineLacks", nullptr},
             {"engine", engineName(**model)},
             {"engineNote", (*model)->engineNote()}};
    // Just one side is filled in: either the graph's input and outputs, or the reason there are
    // none.
    if (network) {
      out["graphInput"] = dimsJson((*network)->input().name, (*network)->input().dims);
      for (const auto& output : (*network)->outputs()) {
        out["graphOutputs"].push_back(dimsJson(output.name, output.dims));
      }
    } else {
      out["fastEngineLacks"] = network.error().message;
    }
    std::cout << jsonText(out) << "\n";
    return kExitSuccess;
  }
  std::cout << folder.string() << "\n";
  if (!description.metadataDescription.empty()) {
    std::cout << "  description: " << description.metadataDescription << "\n";
  }
  std::printf("  picture: \"%s\" %d x %d %s, scale %g, mean %g %g %g, std %g %g %g, centre crop %g\n",
              image.tensorName.c_str(), image.width, image.height,
              image.channelOrder == MLChannelOrder::rgb ? "RGB" : "BGR", image.pixelScale, image.mean[0],
              image.mean[1], image.mean[2], image.std[0], image.std[1], image.std[2], image.centerCropFraction);
  std::cout.flush();
  std::cout << "  labels: " << labels.size();
  for (std::size_t i = 0; i < std::min<std::size_t>(3, labels.size()); ++i) std::cout << (i ? ", " : " (") << labels[i];
  std::cout << (labels.size() > 3 ? ", ...)" : ")") << "\n";
  if (network) {
    const auto& input = (*network)->input();
    std::cout << "  graph input: " << input.name << " " << joinedDims(input.dims) << "\n";
    for (const auto& output : (*network)->outputs()) {
      std::cout << "  graph output: " << output.name << " " << joinedDims(output.dims) << "\n";
    }
    std::cout << "  the fast engine lacks: nothing\n";
  } else {
    std::cout << "  the fast engine lacks: " << network.error().message << "\n";
  }
  std::cout << "  engine: " << engineName(**model) << " (" << (*model)->engineNote() << ")\n";
  return kExitSuccess;
}

// CPU time of all the process's threads together, counted from its start, so only the difference
// between two readings means anything. A reading of 2 s and 500000000 ns gives 2500.
double processCpuMilliseconds() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// Takes a copy, so sorting leaves the caller's order alone. For an even count it returns the upper
// of the two middle values: {1, 2, 3, 9} gives 3, and 400 values give the one at index 200. The
// list must not be empty.
double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// Times the same input over and over through predictTensor, so decoding and scaling a picture are
// not part of the figures.
int bench(const fs::path& folder, int threads, bool json) {
  auto model = load(folder);
  if (!model) return failure("model", model.error().message);
  const auto& image = (*model)->modelDescription().imageInput;
  // A synthetic picture: fixed noise over the range normalised pixels take.
  std::vector<float> input(std::size_t(3) * std::size_t(image.width) * std::size_t(image.height));
  // The constant seed gives repeated runs of one build the same input, which keeps their timings
  // comparable.
  std::mt19937 generator(2024);
  std::uniform_real_distribution<float> spread(-2.0f, 2.5f);
  for (auto& value : input) value = spread(generator);

  // Wall time is a median over forwards. CPU time is the process's over all
  // timed forwards, divided by their count: the kernel adds a thread's time
  // to its process's only at a tick or a switch, so one forward's difference
  // misses what the team's other threads did (spinning ones above all).
  std::vector<double> wall;
  double cpuStart = 0;
  // 410 passes in all: runs 0 to 9 warm up, runs 10 to 409 each add one wall time.
  for (int run = 0; run < kWarmUpRuns + kTimedRuns; ++run) {
    // Read once, right before the first timed pass, so the CPU span leaves out the warm-up that
    // wall leaves out too.
    if (run == kWarmUpRuns) cpuStart = processCpuMilliseconds();
    auto wallStart = std::chrono::steady_clock::now();
    auto prediction = (*model)->predictTensor(input, {.threads = threads});
    auto wallEnd = std::chrono::steady_clock::now();
    // A failing pass, even a warm-up one, ends the benchmark without printing figures from the
    // passes before it.
    if (!prediction) return failure("model", folderError(folder, prediction.error().message));
    if (run < kWarmUpRuns) continue;
    wall.push_back(std::chrono::duration<double, std::milli>(wallEnd - wallStart).count());
  }
  // 1200 ms of CPU time over the timed passes gives 3 ms per forward. With several threads working
  // at once this can exceed the median wall time.
  const double cpu = (processCpuMilliseconds() - cpuStart) / kTimedRuns;
  if (json) {
    std::cout << jsonText(Json{{"folder", folder.string()},
                               {"engine", engineName(**model)},
                               {"threads", threads},
                               {"medianWallMs", median(wall)},
                               {"cpuMsPerForward", cpu}})
              << "\n";
    return kExitSuccess;
  }
  std::printf("%s engine=%s threads=%d forward median_wall_ms=%.3f cpu_ms_per_forward=%.3f\n", folder.string().c_str(),
              engineName(**model), threads, median(wall), cpu);
  return kExitSuccess;
}

// Shared by both subcommands, since a run takes just one of them; threads is read by bench alone.
struct Options {
  fs::path folder;
  int threads = 1;
  bool json = false;
};

const CommandRegistration registration({
    "model",
    "describe a model folder (inputs, outputs, labels, engine) or time its forward pass",
    [](CLI::App& app) -> Command::Run {
      // Exactly one subcommand has to be given. The callable returned below depends on this when
      // it takes the front of get_subcommands().
      app.require_subcommand(1);
      // Parsing writes into these fields after this function has returned, so they live on the
      // heap, and the returned callable shares ownership to keep them alive until it runs.
      auto options = std::make_shared<Options>();
      auto* infoCommand = app.add_subcommand("info", "what the folder holds and which engine runs it, and why");
      infoCommand->add_option("DIR", options->folder, "a compiled model folder")->required();
      infoCommand->add_flag("--json", options->json, "one JSON object");
      auto* benchCommand = app.add_subcommand("bench", "the forward pass's median wall time and CPU time per forward");
      benchCommand->add_option("DIR", options->folder, "a compiled model folder")->required();
      benchCommand
          ->add_option("--threads", options->threads,
                       "the most threads for one forward pass, 1 to 64 (default 1); fewer while other programs "
                       "keep the cores busy")
          ->check(inRange(1, 64))
          ->type_name("N");
      benchCommand->add_flag("--json", options->json,
                             "one JSON object: folder, engine, threads, medianWallMs, cpuMsPerForward");
      // app is captured by reference, so it has to outlive this callable; the chosen subcommand is
      // known only after parsing.
      return [&app, options] {
        const std::string action = app.get_subcommands().front()->get_name();
        // Any name but "info" leads to bench, so a third subcommand needs its own branch here.
        return action == "info" ? info(options->folder, options->json)
                                : bench(options->folder, options->threads, options->json);
      };
    },
});

}  // namespace
