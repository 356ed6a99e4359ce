// woofsy-cli model: what a compiled-model folder holds, which engine runs
// it and why, and how fast one forward pass is on this machine.

#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <iostream>
#include <memory>
#include <random>

#include "Command.h"
#include "Console.h"
#include "InferenceNetwork.h"
#include "MLModel.h"

namespace fs = std::filesystem;

namespace {

// The first 10 of 70 passes run but are not recorded, which keeps one-off start-up costs out of
// the medians.
constexpr int kWarmUpRuns = 10;
constexpr int kTimedRuns = 60;

// The separator goes in front of every dimension but the first, so {1, 3, 224, 224} reads "1 x 3 x
// 224 x 224" and an empty list gives an empty string.
std::string joinedDims(const std::vector<std::int64_t>& dims) {
  std::string text;
  for (auto d : dims) text += (text.empty() ? "" : " x ") + std::to_string(d);
  return text;
}

// Both subcommands load through here with the same configuration, so bench times a model set up
// exactly as info describes it.
Result<std::shared_ptr<MLModel>> load(const fs::path& folder) {
  MLModelConfiguration configuration;
  configuration.setComputeUnits(MLComputeUnits::cpuOnly);
  return MLModel::load(folder, configuration);
}

int info(const fs::path& folder) {
  auto model = load(folder);
  if (!model) {
    return failure("model", model.error().message);
  }
  const auto& description = (*model)->modelDescription();
  const auto& image = description.imageInput;
  std::cout << folder.filename().string() << "\n";
  if (!description.metadataDescription.empty()) std::cout << "  description: " << description.metadataDescription << "\n";
  std::printf("  picture: \"%s\" %d x %d %s, scale %g, mean %g %g %g, std %g %g %g, centre crop %g\n",
              image.tensorName.c_str(), image.width, image.height,
              image.channelOrder == MLChannelOrder::rgb ? "RGB" : "BGR", image.pixelScale, image.mean[0],
              image.mean[1], image.mean[2], image.std[0], image.std[1], image.std[2], image.centerCropFraction);
  std::cout.flush();
  const auto& labels = description.classLabels;
  std::cout << "  labels: " << labels.size();
  for (std::size_t i = 0; i < std::min<std::size_t>(3, labels.size()); ++i) std::cout << (i ? ", " : " (") << labels[i];
  std::cout << (labels.size() > 3 ? ", ...)" : ")") << "\n";

  // The graph as the fast engine reads it; what it lacks is exactly why a
  // model would run on OpenCV DNN instead.
  auto network = InferenceNetwork::create(folder / "model.onnx");
  // A graph that cannot be read this way does not fail the command: its message is printed as the
  // answer and info still exits with success.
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
  // The engine named here is the loaded model's own choice, not a conclusion drawn from the graph
  // check above.
  std::cout << "  engine: " << ((*model)->engine() == MLEngine::onednn ? "onednn" : "opencv") << " ("
            << (*model)->engineNote() << ")\n";
  return kExitSuccess;
}

// This clock adds up the CPU time of all threads of the process, so with several threads a pass
// can cost more CPU than wall time. 2 s and 500,000,000 ns give 2500 ms.
double processCpuMilliseconds() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// Takes a copy, so sorting leaves the caller's order alone. The list must not be empty. For an
// even count this is the upper of the two middle values: index 30 of the 60 timed runs, with no
// averaging.
double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

int bench(const fs::path& folder, int threads) {
  auto model = load(folder);
  if (!model) {
    return failure("model", model.error().message);
  }
  const auto& image = (*model)->modelDescription().imageInput;
  // A synthetic picture: fixed noise over the range normalised pixels take.
  std::vector<float> input(std::size_t(3) * std::size_t(image.width) * std::size_t(image.height));
  // The fixed seed gives each invocation the same input, so figures from two runs or two thread
  // counts can be compared.
  std::mt19937 generator(2024);
  std::uniform_real_distribution<float> spread(-2.0f, 2.5f);
  for (auto& value : input) value = spread(generator);

  std::vector<double> wall, cpu;
  for (int run = 0; run < kWarmUpRuns + kTimedRuns; ++run) {
    // The CPU readings enclose the wall readings, so the cost of reading the CPU clock stays out
    // of the wall time.
    double cpuStart = processCpuMilliseconds();
    auto wallStart = std::chrono::steady_clock::now();
    auto prediction = (*model)->predictTensor(input, {.threads = threads});
    auto wallEnd = std::chrono::steady_clock::now();
    double cpuEnd = processCpuMilliseconds();
    // Checked after both clocks are read, so the check is not timed. One failed pass, even a
    // warm-up one, ends the benchmark without a figures line.
    if (!prediction) {
      return failure("model", prediction.error().message);
    }
    if (run < kWarmUpRuns) continue;
    wall.push_back(std::chrono::duration<double, std::milli>(wallEnd - wallStart).count());
    cpu.push_back(cpuEnd - cpuStart);
  }
  std::printf("%s engine=%s threads=%d forward median_wall_ms=%.3f median_cpu_ms=%.3f\n",
              folder.filename().string().c_str(), (*model)->engine() == MLEngine::onednn ? "onednn" : "opencv",
              threads, median(wall), median(cpu));
  return kExitSuccess;
}

// Both subcommands bind DIR to the same folder field, since just one of them is parsed per call.
struct Options {
  fs::path folder;
  int threads = 1;
};

const CommandRegistration registration({
    "model",
    "describe a model folder (inputs, outputs, labels, engine) or time its forward pass",
    [](CLI::App& app) -> Command::Run {
      // Exactly one subcommand must be given; the action below relies on it when it takes the
      // front of the parsed list.
      app.require_subcommand(1);
      // Shared because parsing fills the fields after this setup function has returned, and the
      // returned action reads them later still.
      auto options = std::make_shared<Options>();
      auto* infoCommand = app.add_subcommand("info", "what the folder holds and which engine runs it, and why");
      infoCommand->add_option("DIR", options->folder, "a compiled model folder")->required();
      auto* benchCommand = app.add_subcommand("bench", "the forward pass's median wall and CPU time");
      benchCommand->add_option("DIR", options->folder, "a compiled model folder")->required();
      benchCommand->add_option("--threads", options->threads, "threads for one forward pass")
          ->check(CLI::Range(1, 64))
          ->default_val(1);
      // The app is held by reference, so it has to outlive this action; the options are kept alive
      // by the captured pointer.
      return [&app, options] {
        // stdout carries the description or the one figures line.
        Console::useStandardError(true);
        const std::string action = app.get_subcommands().front()->get_name();
        return action == "info" ? info(options->folder) : bench(options->folder, options->threads);
      };
    },
});

}  // namespace
