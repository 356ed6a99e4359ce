// Which engine runs a model and why: oneDNN for the shipped int8 networks,
// OpenCV DNN when forced or when the graph has operators oneDNN lacks, and a
// load error (not a fallback) for a model file that is broken.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <new>
#include <sstream>

#include "Bundle.h"
#include "MLImagePreprocessor.h"
#include "ConsoleCapture.h"
#include "MLModel.h"
#include "OnnxModelBuilder.h"

namespace fs = std::filesystem;

namespace {

fs::path shipped(const char* name) { return Bundle::main().requiredURL(name, "mlmodelc"); }

// The engine given here is binding if it names one; only automatic leaves the choice to
// WOOFSY_ENGINE and the fallback rules.
MLModelConfiguration withEngine(MLEngine engine) {
  MLModelConfiguration configuration;
  configuration.setComputeUnits(MLComputeUnits::cpuOnly);
  configuration.setPreferredEngine(engine);
  return configuration;
}

// Sets WOOFSY_ENGINE for the scope and restores what was there.
class EngineVariable {
 public:
  // The old value is copied into a string because the pointer from getenv may no longer hold it
  // after the variable is set again.
  explicit EngineVariable(const char* value) {
    if (const char* old = std::getenv("WOOFSY_ENGINE")) previous_ = old;
    ::setenv("WOOFSY_ENGINE", value, 1);
  }
  ~EngineVariable() {
    if (previous_) ::setenv("WOOFSY_ENGINE", previous_->c_str(), 1);
    else ::unsetenv("WOOFSY_ENGINE");
  }

 private:
  // Empty means the variable was not set at all, in which case the destructor removes it instead
  // of setting it to an empty text.
  std::optional<std::string> previous_;
};

// A picture that is the same on every call, so results can be compared exactly. Here x counts
// bytes, not pixels: byte 50 of row 1 is (250 + 3) % 251 = 2, and no value exceeds 250.
std::shared_ptr<PixelBuffer> stripes() {
  auto buffer = PixelBuffer::create(300, 260, PixelFormat::BGRA32);
  for (int y = 0; y < buffer->height(); ++y) {
    for (int x = 0; x < buffer->width() * 4; ++x) buffer->row(y)[x] = std::uint8_t((x * 5 + y * 3) % 251);
  }
  return buffer;
}

TEST(ModelEngine, TheShippedModelRunsOnOneDnnUnlessOpenCvIsForced) {
  ::unsetenv("WOOFSY_ENGINE");
  auto automatic = MLModel::load(shipped("Resnet50"), withEngine(MLEngine::automatic));
  ASSERT_TRUE(automatic) << automatic.error().message;
  EXPECT_EQ((*automatic)->engine(), MLEngine::onednn);
  EXPECT_NE((*automatic)->engineNote().find("oneDNN"), std::string::npos) << (*automatic)->engineNote();
  {
    // The variable lasts to the end of this block, so the load with an explicit oneDNN below runs
    // while OpenCV is still being forced.
    EngineVariable forced("opencv");
    auto model = MLModel::load(shipped("Resnet50"), withEngine(MLEngine::automatic));
    ASSERT_TRUE(model);
    EXPECT_EQ((*model)->engine(), MLEngine::opencv);
    EXPECT_NE((*model)->engineNote().find("WOOFSY_ENGINE=opencv"), std::string::npos);
    auto asked = MLModel::load(shipped("Resnet50"), withEngine(MLEngine::onednn));
    ASSERT_TRUE(asked);
    EXPECT_EQ((*asked)->engine(), MLEngine::onednn) << "a caller's own choice is not overridden";
  }
  {
    // A value that names no engine is not an error: the automatic choice stands and one console
    // line quotes the value.
    EngineVariable nonsense("gpu");
    ConsoleCapture console;
    auto model = MLModel::load(shipped("Resnet50"), withEngine(MLEngine::automatic));
    ASSERT_TRUE(model);
    EXPECT_EQ((*model)->engine(), MLEngine::onednn);
    ASSERT_EQ(console.lines().size(), 1u);
    EXPECT_NE(console.lines()[0].find("WOOFSY_ENGINE=gpu"), std::string::npos);
  }
}

TEST(ModelEngine, BothEnginesGiveTheSameAnswerWithOneThreadAndWithEveryCore) {
  auto picture = stripes();
  for (MLEngine engine : {MLEngine::onednn, MLEngine::opencv}) {
    auto model = MLModel::load(shipped("PupkinsModel"), withEngine(engine));
    ASSERT_TRUE(model);
    auto one = (*model)->predict(*picture, {.threads = 1});
    auto every = (*model)->predict(*picture, {.threads = MLComputeThreads::allCores()});
    ASSERT_TRUE(one && every);
    // Each engine is compared only with itself, and exactly: the number of threads must not change
    // a single bit of the result.
    EXPECT_EQ(one->probabilities, every->probabilities);
    // probabilities() takes no thread option, so it uses the count that this scope sets for the
    // calling thread.
    MLComputeThreads::Scope scope(1);
    EXPECT_EQ(*(*model)->probabilities(*picture), one->probabilities) << "the calling thread's count";
  }
}

TEST(ModelEngine, TheLastFeatureMapComesWithThePredictionFromEitherEngineWhenAskedFor) {
  auto picture = stripes();
  std::vector<std::vector<float>> maps;
  for (MLEngine engine : {MLEngine::onednn, MLEngine::opencv}) {
    SCOPED_TRACE(engine == MLEngine::onednn ? "oneDNN" : "OpenCV DNN");
    auto configuration = withEngine(engine);
    // Inner tensors are asked for by their name in the network before loading, and come back with
    // each prediction.
    configuration.setInnerTensorNames({"627"});
    auto model = MLModel::load(shipped("PupkinsModel"), configuration);
    ASSERT_TRUE(model) << model.error().message;
    auto plain = MLModel::load(shipped("PupkinsModel"), withEngine(engine));
    ASSERT_TRUE(plain);
    auto prediction = (*model)->predict(*picture);
    ASSERT_TRUE(prediction);
    ASSERT_EQ(prediction->innerTensors.size(), 1u);
    const auto& features = prediction->innerTensors[0];
    EXPECT_EQ(features.name, "627");
    EXPECT_EQ(features.shape, (std::vector<std::int64_t>{1, 1280, 7, 7}));
    // The shape 1 x 1280 x 7 x 7 laid out flat: 62720 values.
    ASSERT_EQ(features.values.size(), 1280u * 49u);
    EXPECT_GE(*std::min_element(features.values.begin(), features.values.end()), 0.0f) << "after a clipped activation";
    // Asking for an inner tensor must leave the answer as it is, so it is compared with a model
    // loaded without that request.
    EXPECT_EQ(prediction->probabilities, (*plain)->predict(*picture)->probabilities);
    maps.push_back(features.values);

    // An unknown name is refused at load, with the name in the message, instead of surfacing at
    // the first prediction.
    configuration.setInnerTensorNames({"no_such_tensor"});
    auto missing = MLModel::load(shipped("PupkinsModel"), configuration);
    ASSERT_FALSE(missing);
    EXPECT_NE(missing.error().message.find("no_such_tensor"), std::string::npos);
  }
  // Both run the same int8 network; their roundings differ by a step at most.
  ASSERT_EQ(maps.size(), 2u);
  // The tolerance scales with the data: if the largest value were 6, no pair could differ by 0.6
  // or more. Both maps have the 62720 values asserted above, so one index serves both.
  double largest = *std::max_element(maps[0].begin(), maps[0].end()), differs = 0;
  for (std::size_t i = 0; i < maps[0].size(); ++i) differs = std::max<double>(differs, std::abs(maps[0][i] - maps[1][i]));
  EXPECT_LT(differs, 0.1 * largest);
}

TEST(ModelEngine, APictureIsPreparedOnceForModelsThatPrepareItAlike) {
  auto picture = stripes(), other = stripes();
  MLImageInputDescription input;
  input.width = input.height = 224;
  input.pixelScale = 1 / 255.0;
  input.centerCropFraction = 0.875;
  MLImageInputDescription larger = input;
  larger.width = larger.height = 256;
  // Kept alive on purpose: while it holds its memory, a tensor made later cannot land at the same
  // address, so comparing data pointers is a valid test for reuse.
  auto outside = makeInputTensor(*picture, input);
  EXPECT_NE(makeInputTensor(*picture, input).data, outside.data) << "no reuse outside a scope";
  // Reuse begins with this object, so the same call that made a new tensor above may now hand back
  // an earlier one.
  MLInputTensorReuse reuse;
  auto first = makeInputTensor(*picture, input);
  // Copies of a cv::Mat share their data, so an equal pointer shows that the picture was not
  // prepared a second time.
  EXPECT_EQ(makeInputTensor(*picture, input).data, first.data);
  EXPECT_EQ(cv::norm(first, outside, cv::NORM_INF), 0.0);
  EXPECT_EQ(makeInputTensor(*picture, larger).size[2], 256) << "another preparation is made anew";
  // The other picture holds the same bytes, so reuse goes by which picture it is and not by what
  // it shows.
  auto another = makeInputTensor(*other, input);
  EXPECT_NE(another.data, first.data) << "another picture is made anew";
}

TEST(ModelEngine, APictureMadeWhereADroppedOneLayIsPreparedAnew) {
  MLImageInputDescription input;
  input.width = input.height = 32;
  input.pixelScale = 1 / 255.0;
  // A view made, read and dropped, then the next view at the very same
  // address, as a search over the squares of a photo makes them.
  alignas(PixelBuffer) unsigned char place[sizeof(PixelBuffer)];
  MLInputTensorReuse reuse;
  auto* view = new (place) PixelBuffer(64, 64, 64 * 4, PixelFormat::BGRA32);
  // The clone has memory of its own, so the comparison at the end cannot be between two headers
  // over the same tensor.
  auto dark = makeInputTensor(*view, input).clone();
  // An object built by placement new is ended by calling its destructor; the storage itself is a
  // local array and stays for the next one.
  view->~PixelBuffer();
  // Address, size and format all match the first view, so a reuse that went by these alone would
  // return the dark tensor.
  view = new (place) PixelBuffer(64, 64, 64 * 4, PixelFormat::BGRA32);
  std::fill(view->baseAddress(), view->baseAddress() + view->bytesPerRow() * 64, std::uint8_t(255));
  auto light = makeInputTensor(*view, input).clone();
  view->~PixelBuffer();
  // Every byte is 255 and the scale is 1/255, so a freshly prepared tensor starts with 1.0.
  EXPECT_EQ(light.ptr<float>()[0], 1.0f);
  EXPECT_NE(cv::norm(light, dark, cv::NORM_INF), 0.0);
}

// A copy of the shipped model folder with its own network and labels.
class ModelFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test programs that run side by side apart. TearDown removes the parent,
    // which is the folder named after that id.
    folder = fs::temp_directory_path() / ("woofsy-engine-" + std::to_string(::getpid())) / "Custom.mlmodelc";
    fs::create_directories(folder);
    std::ifstream in(shipped("Resnet50") / "metadata.json");
    std::stringstream text;
    text << in.rdbuf();
    metadata = text.str();
  }
  void TearDown() override { fs::remove_all(folder.parent_path()); }

  // Fills the folder with a network, as many labels as there are classes, and the shipped metadata
  // with its class count changed to match.
  void write(const std::vector<std::uint8_t>& network, int classes) {
    std::ofstream(folder / "model.onnx", std::ios::binary)
        .write(reinterpret_cast<const char*>(network.data()), std::streamsize(network.size()));
    std::ofstream labels(folder / "labels.txt");
    for (int i = 0; i < classes; ++i) labels << "class " << i << "\n";
    std::string adjusted = metadata;
    // 15 is the length of the text "classes": 1000 with its quotes. If the shipped metadata did
    // not contain it, replace would throw out_of_range.
    adjusted.replace(adjusted.find("\"classes\": 1000"), 15, "\"classes\": " + std::to_string(classes));
    std::ofstream(folder / "metadata.json") << adjusted;
  }

  fs::path folder;
  std::string metadata;
};

TEST_F(ModelFolder, AGraphTheFastEngineCannotRunFallsBackToOpenCvAndSaysSo) {
  OnnxModelBuilder network(13);
  // Averages each colour plane to one number, giving a row of 3. With transB the 2 x 3 weights
  // turn that row into 2 logits, and Softmax makes them probabilities.
  network.input("input", {1, 3, 224, 224})
      .floats("weights", {2, 3}, {0.5f, -0.5f, 1.0f, 0.25f, -1.0f, 2.0f})
      .floats("bias", {2}, {0.1f, -0.1f})
      .node("GlobalAveragePool", {"input"}, {"pooled"})
      .node("Flatten", {"pooled"}, {"row"})
      .node("Gemm", {"row", "weights", "bias"}, {"logits"}, {{"transB", std::int64_t(1)}})
      .node("Softmax", {"logits"}, {"probabilities"}, {{"axis", std::int64_t(1)}})
      .output("probabilities", {1, 2});
  write(network.bytes(), 2);

  ConsoleCapture console;
  auto model = MLModel::load(folder, withEngine(MLEngine::automatic));
  ASSERT_TRUE(model) << model.error().message;
  EXPECT_EQ((*model)->engine(), MLEngine::opencv);
  // The fallback is announced in a single line that names both the model folder and an operator
  // that caused it.
  ASSERT_EQ(console.lines().size(), 1u);
  EXPECT_NE(console.lines()[0].find("Custom.mlmodelc runs on OpenCV DNN"), std::string::npos) << console.lines()[0];
  EXPECT_NE(console.lines()[0].find("GlobalAveragePool"), std::string::npos) << console.lines()[0];
  auto scores = (*model)->predict(*stripes());
  ASSERT_TRUE(scores);
  // Softmax outputs add up to 1, so this shows that the fallback really computes an answer and
  // does not merely load.
  EXPECT_NEAR(scores->probabilities[0] + scores->probabilities[1], 1.0f, 1e-5f);

  // A caller who names oneDNN gets no fallback: the same graph is now an unsupported error that
  // lists the operator.
  auto forced = MLModel::load(folder, withEngine(MLEngine::onednn));
  ASSERT_FALSE(forced);
  EXPECT_EQ(forced.error().kind, Error::Kind::unsupported);
  EXPECT_NE(forced.error().message.find("Gemm"), std::string::npos) << forced.error().message;
}

TEST_F(ModelFolder, ATruncatedNetworkIsALoadErrorNotAFallback) {
  std::ifstream in(shipped("Resnet50") / "model.onnx", std::ios::binary);
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The first half of a real network begins correctly and then breaks off, so the damage lies in
  // the file and not in its operators.
  bytes.resize(bytes.size() / 2);
  // 1000 is the shipped class count, so labels and metadata stay right and only the network can be
  // at fault.
  write(bytes, 1000);
  ConsoleCapture console;
  auto model = MLModel::load(folder, withEngine(MLEngine::automatic));
  ASSERT_FALSE(model);
  EXPECT_EQ(model.error().kind, Error::Kind::invalidData);
  EXPECT_EQ(model.error().message.rfind("Custom.mlmodelc: model.onnx", 0), 0u) << model.error().message;
  EXPECT_NE(model.error().message.find("truncated"), std::string::npos) << model.error().message;
  // A silent console shows that OpenCV was not chosen as a fallback, since that choice prints a
  // line.
  EXPECT_TRUE(console.lines().empty());
}

}  // namespace
