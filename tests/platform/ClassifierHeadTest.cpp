// Reading a classifier's last feature map and per-class weights out of its
// network, for class activation maps: the shipped breed model (quantised,
// its breeds a slice of 1000 classes) and small float graphs of each shape.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <numeric>
#include <cmath>
#include <algorithm>

#include "Bundle.h"
#include "MLClassifierHead.h"
#include "MLModel.h"
#include "OnnxModelBuilder.h"

namespace fs = std::filesystem;

namespace {

// Every call in one process writes the same path, so a network must be read and removed before the
// next is written. The process id in the name keeps test programs running side by side apart. The
// unnamed stream closes at the end of its statement, so the bytes are in the file when the path is
// returned.
fs::path writeNetwork(const std::vector<std::uint8_t>& bytes) {
  fs::path file = fs::temp_directory_path() / ("woofsy-head-" + std::to_string(::getpid()) + ".onnx");
  std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  return file;
}

// A 3-channel "feature map" (the input itself) pooled and fed to `tail`.
std::vector<std::uint8_t> pooledInto(const std::function<void(OnnxModelBuilder&)>& tail) {
  OnnxModelBuilder network(13);
  // The Relu gives the map a name and a producing node of its own, so a walk that meets no pooling
  // has an operator to report. The tail has to declare the graph's output.
  network.input("input", {1, 3, 8, 8}).node("Relu", {"input"}, {"features"});
  tail(network);
  return network.bytes();
}

// Each case ends the same three-channel network with a different spelling of one linear layer. All
// must come back as weights in class-by-channel order with one bias per class, whatever layout the
// file stores.
TEST(ClassifierHead, IsReadFromEachShapeOfFullyConnectedLayer) {
  struct Case {
    const char* name;
    std::function<void(OnnxModelBuilder&)> tail;
    std::vector<float> weights;  // classes x channels
    std::vector<float> bias;     // one per class
  };
  const std::vector<Case> cases = {
      {"Gemm with transposed weights and a bias",
       [](OnnxModelBuilder& n) {
         // With transB set the stored matrix already has a row per class, two rows of three
         // channels, so the expected weights are the same numbers in the same order.
         n.floats("w", {2, 3}, {1, 2, 3, 4, 5, 6}).floats("b", {2}, {7, 8});
         n.node("GlobalAveragePool", {"features"}, {"pooled"}).node("Flatten", {"pooled"}, {"row"});
         n.node("Gemm", {"row", "w", "b"}, {"logits"}, {{"transB", std::int64_t(1)}});
         n.node("Softmax", {"logits"}, {"p"}).output("p", {1, 2});
       },
       {1, 2, 3, 4, 5, 6},
       {7, 8}},
      {"MatMul, Add, and a slice of the classes",
       [](OnnxModelBuilder& n) {
         // Here the rows are channels and the columns are classes, so a class's weights are a
         // column. The slice keeps classes 1 and 2 (its end, 3, is exclusive): column 1 gives 2,
         // 6, 10 and column 2 gives 3, 7, 11. The bias must be cut the same way, from four values
         // to 1.5 and 2.5.
         n.floats("w", {3, 4}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
         n.int64s("start", {1}, {1}).int64s("end", {1}, {3}).int64s("axis", {1}, {1});
         n.floats("b", {4}, {0.5f, 1.5f, 2.5f, 3.5f});
         n.node("GlobalAveragePool", {"features"}, {"pooled"}).node("Reshape", {"pooled", "shape"}, {"row"});
         // Constants are kept apart from the nodes in an ONNX graph, so this one may be added
         // after the Reshape that names it.
         n.int64s("shape", {2}, {1, 3});
         // The bias is the first operand of the Add, so the reader cannot count on the product
         // coming first.
         n.node("MatMul", {"row", "w"}, {"product"}).node("Add", {"b", "product"}, {"logits"});
         n.node("Slice", {"logits", "start", "end", "axis"}, {"breeds"}).node("Softmax", {"breeds"}, {"p"});
         n.output("p", {1, 2});
       },
       {2, 6, 10, 3, 7, 11},
       {1.5f, 2.5f}},
      {"weights kept quantised per class",
       [](OnnxModelBuilder& n) {
         // Each class column has its own scale and zero point, and a weight is (q - z) * s. Class
         // 0 gives 10, 20, -10 times 0.5, which is 5, 10, -5; class 1 gives (-4 - 4), (0 - 4), (8
         // - 4) times 0.25, which is -2, -1, 1.
         n.int8s("q", {3, 2}, {10, -4, 20, 0, -10, 8}).floats("s", {2}, {0.5f, 0.25f}).int8s("z", {2}, {0, 4});
         n.node("DequantizeLinear", {"q", "s", "z"}, {"w"}, {{"axis", std::int64_t(1)}});
         n.node("GlobalAveragePool", {"features"}, {"pooled"}).node("Flatten", {"pooled"}, {"row"});
         // With no Add the bias is expected as zeros, one per class, not as an empty list. The
         // product is itself the output, so a closing Softmax is not required either.
         n.node("MatMul", {"row", "w"}, {"p"}).output("p", {1, 2});
       },
       {5, 10, -5, -2, -1, 1},
       {0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto file = writeNetwork(pooledInto(c.tail));
    auto head = readClassifierHead(file);
    // Removed before the assertions, because a failing ASSERT returns at once and would leave the
    // file behind.
    fs::remove(file);
    ASSERT_TRUE(head) << head.error().message;
    EXPECT_EQ(head->featureMapName, "features");
    EXPECT_EQ(head->channels, 3u);
    EXPECT_EQ(head->classes(), 2u);
    EXPECT_EQ(head->weights, c.weights);
    EXPECT_EQ(head->bias, c.bias);
  }
}

// The error has to name the operator that did not fit, so each case gives the text its message
// must contain.
TEST(ClassifierHead, ANetworkOfAnotherShapeSaysWhereTheWalkStopped) {
  struct Case {
    const char* name;
    std::function<void(OnnxModelBuilder&)> tail;
    const char* named;
  };
  const std::vector<Case> cases = {
      {"scores from a convolution",
       [](OnnxModelBuilder& n) {
         // The kernel is as large as the 8 x 8 map, so the result is one value per class, shaped
         // like a classifier's scores though no pooled layer made them.
         n.floats("k", {2, 3, 8, 8}, std::vector<float>(2 * 3 * 64, 0.1f));
         n.node("Conv", {"features", "k"}, {"c"}).node("Flatten", {"c"}, {"p"}).output("p", {1, 2});
       },
       "Conv"},
      {"a fully connected layer on the unpooled map",
       [](OnnxModelBuilder& n) {
         // The flattened map has 3 x 8 x 8 = 192 values, so the weights belong to single positions
         // and not to whole channels. Behind the Flatten stands the Relu where a pooling should
         // be.
         n.floats("w", {192, 2}, std::vector<float>(384, 0.1f));
         n.node("Flatten", {"features"}, {"row"}).node("MatMul", {"row", "w"}, {"p"}).output("p", {1, 2});
       },
       "Relu"},
      {"weights computed, not constant",
       [](OnnxModelBuilder& n) {
         n.node("GlobalAveragePool", {"features"}, {"pooled"}).node("Flatten", {"pooled"}, {"row"});
         // The second operand is the pooled row turned into a column, so it changes with the
         // picture and there are no fixed weights to read.
         n.node("Transpose", {"row"}, {"column"}).node("MatMul", {"row", "column"}, {"p"}).output("p", {1, 1});
       },
       "MatMul"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto file = writeNetwork(pooledInto(c.tail));
    auto head = readClassifierHead(file);
    fs::remove(file);
    ASSERT_FALSE(head);
    EXPECT_EQ(head.error().kind, Error::Kind::unsupported);
    EXPECT_NE(head.error().message.find(c.named), std::string::npos) << head.error().message;
  }
  // A file that cannot be opened is told apart from a network that opens but has the wrong shape.
  auto missing = readClassifierHead("/nonexistent/model.onnx");
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.error().kind, Error::Kind::cannotOpen);
}

// The breeds are columns 151 to 268 of the general classifier's layer: the
// weights read must be the breed model's own, in its label order. Pooling the
// feature map and weighting it with them ranks the breeds as the model does
// (up to the bias, which is small beside the winner's lead).
TEST(ClassifierHead, TheShippedBreedModelsWeightsRankItsBreedsAsItDoes) {
  const fs::path folder = Bundle::main().requiredURL("PupkinsModel", "mlmodelc");
  auto head = readClassifierHead(folder / "model.onnx");
  ASSERT_TRUE(head) << head.error().message;
  EXPECT_EQ(head->featureMapName, "627");
  EXPECT_EQ(head->channels, 1280u);
  // Columns 151 to 268, both included, are 268 - 151 + 1 = 118 classes.
  ASSERT_EQ(head->classes(), 118u);

  MLModelConfiguration configuration;
  configuration.setComputeUnits(MLComputeUnits::cpuOnly);
  // The map must be asked for by name before the model is loaded; it is the only name given, so it
  // is the prediction's inner tensor 0.
  configuration.setInnerTensorNames({head->featureMapName});
  auto model = MLModel::load(folder, configuration);
  ASSERT_TRUE(model);
  auto picture = PixelBuffer::create(224, 224, PixelFormat::BGRA32);
  for (int y = 0; y < 224; ++y) {
    for (int x = 0; x < 224 * 4; ++x) picture->row(y)[x] = std::uint8_t((x * 7 + y * 13) % 256);
  }
  auto prediction = (*model)->predict(*picture);
  ASSERT_TRUE(prediction);
  const auto& map = prediction->innerTensors.at(0).values;
  std::vector<double> pooled(1280);
  // The values lie channel after channel, 49 positions to each, so channel 2 is values 98 to 146.
  // The 0.0 makes the sum run in double.
  for (std::size_t k = 0; k < 1280; ++k) pooled[k] = std::accumulate(map.begin() + long(k * 49), map.begin() + long(k * 49 + 49), 0.0) / 49;
  std::vector<double> scores(118);
  for (std::size_t c = 0; c < 118; ++c) {
    auto w = head->weightsOf(c);
    scores[c] = std::inner_product(w.begin(), w.end(), pooled.begin(), 0.0);
  }
  const auto& probabilities = prediction->probabilities;
  auto best = std::max_element(probabilities.begin(), probabilities.end()) - probabilities.begin();
  // Only the winner's place is compared, as these scores leave out the bias and are not
  // probabilities.
  EXPECT_EQ(std::max_element(scores.begin(), scores.end()) - scores.begin(), best);
}

}  // namespace

namespace {

// Here x counts bytes, four to a pixel. Without the x * y / 97 term each row would be the one
// above it with 13 added to every byte, modulo 256.
std::shared_ptr<PixelBuffer> patterned(int width, int height) {
  auto picture = PixelBuffer::create(width, height, PixelFormat::BGRA32);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width * 4; ++x) picture->row(y)[x] = std::uint8_t((x * 7 + y * 13 + x * y / 97) % 256);
  }
  return picture;
}

}  // namespace

// The classifier applied at every position of the map and averaged is the
// classifier applied to the pooled map: at a size other than its own, the
// network's answer must be what its positions' scores say together, with
// either engine.
TEST(ClassifierHead, ThePositionsScoresTogetherAreTheNetworksAnswerAtAnySize) {
  const fs::path folder = Bundle::main().requiredURL("Resnet50", "mlmodelc");
  auto head = readClassifierHead(folder / "model.onnx");
  ASSERT_TRUE(head) << head.error().message;
  ASSERT_EQ(head->classes(), 1000u);
  auto picture = patterned(700, 500);
  for (MLEngine engine : {MLEngine::onednn, MLEngine::opencv}) {
    SCOPED_TRACE(engine == MLEngine::onednn ? "oneDNN" : "OpenCV DNN");
    MLModelConfiguration configuration;
    configuration.setComputeUnits(MLComputeUnits::cpuOnly);
    configuration.setPreferredEngine(engine);
    configuration.setInnerTensorNames({head->featureMapName});
    auto model = MLModel::load(folder, configuration);
    ASSERT_TRUE(model) << model.error().message;
    // At 32 pixels a cell, 448 x 320 gives 14 columns and 10 rows, hence 140 positions. The shape
    // lists rows before columns.
    auto prediction = (*model)->predictWhole(*picture, 448, 320);
    ASSERT_TRUE(prediction) << prediction.error().message;
    const auto& map = prediction->innerTensors.at(0);
    ASSERT_EQ(map.shape, (std::vector<std::int64_t>{1, 1280, 10, 14})) << "a cell a 32-pixel patch";
    auto scores = scoresAtEveryPosition(*head, map);
    ASSERT_EQ(scores.size(), 140u * 1000u);
    std::vector<double> pooled(1000, 0.0);
    for (std::size_t p = 0; p < 140; ++p) {
      // Scores are stored position by position, 1000 classes each. The layer is linear, so
      // averaging its scores equals scoring the averaged map, and the bias, added at each
      // position, is still counted once.
      for (std::size_t c = 0; c < 1000; ++c) pooled[c] += scores[p * 1000 + c] / 140.0;
    }
    const double top = *std::max_element(pooled.begin(), pooled.end());
    double sum = 0;
    // A softmax in place: taking the top score away first keeps exp from overflowing, since the
    // largest term becomes 1, and leaves the ratios unchanged. From here on pooled holds these
    // terms, still to be divided by sum.
    for (double& value : pooled) sum += (value = std::exp(value - top));
    double differs = 0;
    for (std::size_t c = 0; c < 1000; ++c) differs = std::max(differs, std::abs(pooled[c] / sum - prediction->probabilities[c]));
    // The network rounds its pooled map and scores to eight bits, a step that
    // moves a leading class's probability by a few hundredths; the sum here
    // does not round.
    EXPECT_LT(differs, 0.05);
    // Dividing by the sum would not move the largest value, so the undivided terms serve to find
    // the winner.
    EXPECT_EQ(std::max_element(pooled.begin(), pooled.end()) - pooled.begin(),
              std::max_element(prediction->probabilities.begin(), prediction->probabilities.end()) -
                  prediction->probabilities.begin());
  }
}

TEST(ClassifierHead, APictureIsReadWholeOnlyAtAUsableSize) {
  const fs::path folder = Bundle::main().requiredURL("Resnet50", "mlmodelc");
  MLModelConfiguration configuration;
  configuration.setComputeUnits(MLComputeUnits::cpuOnly);
  auto model = MLModel::load(folder, configuration);
  ASSERT_TRUE(model);
  auto picture = patterned(300, 200);
  // Besides zero and negative sides, one that is too long is refused: 4096 x 224 fails though both
  // numbers are positive.
  for (auto [width, height] : std::vector<std::pair<int, int>>{{0, 224}, {224, -1}, {4096, 224}}) {
    auto prediction = (*model)->predictWhole(*picture, width, height);
    ASSERT_FALSE(prediction) << width << " x " << height;
    EXPECT_EQ(prediction.error().kind, Error::Kind::invalidData);
  }
  // Four BGRA pixels need 16 bytes and these rows have 8, so the buffer must be refused even
  // though the size asked for is usable.
  EXPECT_FALSE((*model)->predictWhole(PixelBuffer(4, 4, 8, PixelFormat::BGRA32), 224, 224)) << "rows too short";
  EXPECT_TRUE((*model)->predictWhole(*picture, 224, 224)) << "its own size, uncropped";
}
