#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "Result.h"

struct NetworkGraph;
class PreparedConstants;

// A quantised ONNX network run on the CPU with oneDNN's int8 kernels.
//
// Made by create(), which reads the graph, folds its shape arithmetic and
// maps every operator onto a oneDNN primitive; the weights are brought into
// the kernels' layouts once, there (for one thread; other thread counts on
// first use, sharing the layouts the one-thread kernels also read). Immutable afterwards and safe to share:
// run() may be called from several threads at once. Each intra-op thread
// count gets its own set of primitives (oneDNN sizes its kernels for the
// thread count they are made under), built on first use; runs with the same
// count are serialised, runs with different counts are not.
class InferenceNetwork {
 public:
  struct Options {
    // Inner tensors to return besides the graph's outputs, by their names in
    // the graph (e.g. the last convolution's feature map).
    std::vector<std::string> extraOutputs;
    // The picture's height and width, in place of the ones the graph
    // states: a network that pools globally reads a picture of any size, and
    // its feature map then covers the larger picture cell by cell. None:
    // the graph's own size.
    std::optional<std::array<std::int64_t, 2>> inputSize;
  };
  struct TensorShape {
    std::string name;
    std::vector<std::int64_t> dims;
  };
  // Values in plain row-major order of `dims`; quantised tensors are
  // returned dequantised.
  struct Tensor {
    std::string name;
    std::vector<std::int64_t> dims;
    std::vector<float> values;
  };

  // Errors: `cannotOpen` for a file that cannot be read; `invalidData` for a
  // corrupt or truncated model (the message names what is wrong);
  // `unsupported` when an operator, a data type or a configuration has no
  // kernel here (the message lists them) — such a model may still run on
  // another engine; `internal` when oneDNN itself fails.
  static Result<std::shared_ptr<InferenceNetwork>> create(const std::filesystem::path& onnxFile,
                                                          const Options& options = {});
  static Result<std::shared_ptr<InferenceNetwork>> create(std::span<const std::uint8_t> onnxBytes,
                                                          const Options& options = {});
  // The same network for pictures of height x width (as create() with
  // Options::inputSize), made from the graph this one read, without reading
  // the file again: the two share the graph's weights, and those brought
  // into a kernel's layout that the new size's kernels read in the same
  // layout are prepared and kept once. Its kernels are made by its first run,
  // for that run's thread count; a size they cannot be made for fails there.
  // Errors otherwise as for create(). Any thread.
  Result<std::shared_ptr<InferenceNetwork>> resized(std::int64_t height, std::int64_t width) const;
  ~InferenceNetwork();
  InferenceNetwork(const InferenceNetwork&) = delete;
  InferenceNetwork& operator=(const InferenceNetwork&) = delete;

  // The one float input (NCHW, batch 1) and the outputs in the order run()
  // returns them: the graph's outputs, then the extra ones.
  const TensorShape& input() const;
  const std::vector<TensorShape>& outputs() const;

  // One forward pass with `threads` intra-op threads (0: every core). The
  // input holds exactly as many values as input() describes.
  Result<std::vector<Tensor>> run(std::span<const float> input, int threads = 0) const;

  // What runs, one line per step with the kernel oneDNN picked.
  std::vector<std::string> describe(int threads = 0) const;

  // The cores "every core" means, and one line naming the oneDNN version,
  // its threading runtime and the instruction set its kernels use.
  static int availableCores();
  static std::string runtimeDescription();

  struct Implementation;

 private:
  explicit InferenceNetwork(std::unique_ptr<Implementation> implementation);
  static Result<std::shared_ptr<InferenceNetwork>> prepare(NetworkGraph graph, const Options& options,
                                                           std::shared_ptr<PreparedConstants> prepared = nullptr);
  std::unique_ptr<Implementation> implementation_;
};
