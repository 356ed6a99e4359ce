// Loading compiled-model folders: the shipped model, and every way a folder
// can be broken.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <numeric>
#include <sstream>
#include <thread>

#include "Bundle.h"
#include "MLDictionaryFeatureProvider.h"
#include "MLModel.h"

namespace fs = std::filesystem;

namespace {

fs::path shippedModel() { return Bundle::main().requiredURL("Resnet50", "mlmodelc"); }

// A file that can't be opened gives an empty string, not an error.
std::string readAll(const fs::path& path) {
  std::ifstream file(path);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

MLModelConfiguration cpuOnly() {
  MLModelConfiguration configuration;
  configuration.setComputeUnits(MLComputeUnits::cpuOnly);
  return configuration;
}

// Every byte gets 128, alpha and row padding included, so the picture is the same grey in any
// channel order.
std::shared_ptr<PixelBuffer> greyPicture(int width, int height, PixelFormat format) {
  auto buffer = PixelBuffer::create(width, height, format);
  std::fill(buffer->baseAddress(), buffer->baseAddress() + buffer->bytesPerRow() * height, 128);
  return buffer;
}

TEST(MLModel, LoadsTheShippedClassifierWithItsDescription) {
  auto loaded = MLModel::load(shippedModel(), cpuOnly());
  ASSERT_TRUE(loaded) << loaded.error().message;
  const auto& model = *loaded;
  const auto& description = model->modelDescription();
  EXPECT_EQ(description.classLabels.size(), 1000u);
  EXPECT_EQ(description.classLabels[151], "Chihuahua");
  EXPECT_EQ(description.imageInput.width, 224);
  EXPECT_EQ(description.imageInput.featureName, "image");
  EXPECT_EQ(description.predictedProbabilitiesName, "probabilities");
  EXPECT_EQ(model->computeUnits(), MLComputeUnits::cpuOnly);
}

TEST(MLModel, PredictsProbabilitiesAndTheBestLabelForAPicture) {
  auto loaded = MLModel::load(shippedModel(), cpuOnly());
  ASSERT_TRUE(loaded);
  const auto& model = *loaded;
  // The picture is neither 224 wide nor square, so the call has to fit it to the model's input by
  // itself.
  MLDictionaryFeatureProvider input(
      {{"image", MLFeatureValue::featureValueWithPixelBuffer(greyPicture(300, 200, PixelFormat::ARGB32))}});
  auto predicted = model->predictionFromFeatures(input);
  ASSERT_TRUE(predicted) << predicted.error().message;
  const auto& output = *predicted;
  EXPECT_EQ(output->featureNames(), (std::set<std::string>{"classLabel", "probabilities"}));
  const std::vector<float> scores = output->featureValueForName("probabilities")->multiArrayValue();
  ASSERT_EQ(scores.size(), 1000u);
  // The start value 0.0 makes the sum a double; the tolerance leaves room for the rounding of a
  // thousand floats.
  EXPECT_NEAR(std::accumulate(scores.begin(), scores.end(), 0.0), 1.0, 1e-3);
  // The distance from the first score is the class index, and the labels are in the same order as
  // the scores.
  auto best = std::max_element(scores.begin(), scores.end()) - scores.begin();
  EXPECT_EQ(output->featureValueForName("classLabel")->stringValue(), model->modelDescription().classLabels[best]);

  // Feature names are case-sensitive: "Image" doesn't stand in for "image", and the error names
  // the one that was expected.
  MLDictionaryFeatureProvider wrongName(
      {{"Image", MLFeatureValue::featureValueWithPixelBuffer(greyPicture(30, 20, PixelFormat::ARGB32))}});
  auto refused = model->predictionFromFeatures(wrongName);
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error().message, "the input has no picture named \"image\"");
}

// Two threads share one model, each with its own picture. The expected scores are taken beforehand
// on a single thread, and the comparison is exact, so scratch data leaking from one prediction
// into the other would show.
TEST(MLModel, ConcurrentPredictionsGiveTheSameScoresAsOneAtATime) {
  auto loaded = MLModel::load(shippedModel(), cpuOnly());
  ASSERT_TRUE(loaded);
  const auto& model = *loaded;
  auto first = greyPicture(240, 240, PixelFormat::BGRA32);
  auto second = PixelBuffer::create(240, 240, PixelFormat::BGRA32);
  for (int y = 0; y < 240; ++y) {
    // A pattern unlike the flat grey, so that mixed-up results can't pass as equal. The remainder
    // keeps values in a byte: x = 36, y = 1 gives 255 % 251 = 4.
    for (int x = 0; x < 240 * 4; ++x) second->row(y)[x] = std::uint8_t((x * 7 + y * 3) % 251);
  }
  auto expectedFirst = *model->probabilities(*first);
  auto expectedSecond = *model->probabilities(*second);
  std::vector<bool> same(2, true);
  std::vector<std::thread> threads;
  for (int t = 0; t < 2; ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < 3; ++i) {
        auto scores = model->probabilities(t == 0 ? *first : *second);
        // A prediction that fails counts as a difference as well.
        if (!scores || *scores != (t == 0 ? expectedFirst : expectedSecond)) same[t] = false;
      }
    });
  }
  for (auto& thread : threads) thread.join();
  EXPECT_TRUE(same[0] && same[1]);
}

// Builds a model folder that loads, for a test to damage in one place. The process id in the path
// keeps test processes running side by side out of each other's folder.
class BrokenModelFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = fs::temp_directory_path() / ("woofsy-model-" + std::to_string(::getpid())) / "Broken.mlmodelc";
    fs::create_directories(folder);
    // The network is a link to the shipped file, while labels and metadata are real copies that a
    // test may overwrite in place. Writing through the link would change the shipped network.
    fs::create_symlink(shippedModel() / "model.onnx", folder / "model.onnx");
    fs::copy_file(shippedModel() / "labels.txt", folder / "labels.txt");
    fs::copy_file(shippedModel() / "metadata.json", folder / "metadata.json");
  }
  // Removes the folder named after the process too. remove_all deletes the link itself, not the
  // file it points to, and accepts a path that is already gone.
  void TearDown() override { fs::remove_all(folder.parent_path()); }

  // Changes the first occurrence and no other. ASSERT_NE leaves just this function when the text
  // isn't found; the test goes on with intact metadata and then fails in loadError().
  void replaceInMetadata(const std::string& from, const std::string& to) {
    std::string text = readAll(folder / "metadata.json");
    auto at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    text.replace(at, from.size(), to);
    // The temporary stream is closed at the end of the statement, so the text is on disk before
    // the next load.
    std::ofstream(folder / "metadata.json") << text;
  }

  // An unexpected success fails the test here and returns an empty string, in which the callers'
  // searches find nothing.
  std::string loadError() {
    auto model = MLModel::load(folder, cpuOnly());
    EXPECT_FALSE(model);
    return model ? std::string() : model.error().message;
  }

  fs::path folder;
};

TEST_F(BrokenModelFolder, TheIntactCopyLoads) {
  auto model = MLModel::load(folder, cpuOnly());
  EXPECT_TRUE(model) << model.error().message;
}

TEST_F(BrokenModelFolder, AMissingFileIsALoadErrorNamingIt) {
  for (const char* file : {"model.onnx", "labels.txt", "metadata.json"}) {
    // Each round starts from a whole folder; otherwise the file removed in the round before would
    // be missing as well.
    TearDown();
    SetUp();
    fs::remove(folder / file);
    std::string error = loadError();
    // rfind with position 0 matches at the start or not at all, which makes it a prefix test.
    EXPECT_EQ(error.rfind("Broken.mlmodelc: ", 0), 0u) << error;
    EXPECT_NE(error.find(file), std::string::npos) << error;
  }
  TearDown();
  EXPECT_NE(loadError().find("not a model folder"), std::string::npos);
}

TEST_F(BrokenModelFolder, LabelsThatDoNotMatchTheOutputAreALoadError) {
  std::string labels = readAll(folder / "labels.txt");
  // Dropping the first line leaves 999 of 1000 labels. The file must be read before this line,
  // because opening the stream empties it.
  std::ofstream(folder / "labels.txt") << labels.substr(labels.find('\n') + 1);
  EXPECT_NE(loadError().find("labels.txt has 999 labels but the model gives 1000 scores"), std::string::npos);
}

TEST_F(BrokenModelFolder, UnusableMetadataIsALoadErrorNamingTheField) {
  struct Case {
    std::string from, to, named;
  };
  // Each case breaks one field and names the word the error must contain. A labels path leading
  // out of the folder is refused like a bad number, and turning the first brace into a bracket
  // makes the whole file invalid JSON.
  for (const auto& c : std::vector<Case>{
           {"\"RGB\"", "\"RGBA\"", "channelOrder"},
           {"\"centerCropFraction\": 0.875", "\"centerCropFraction\": 1.5", "centerCropFraction"},
           {"\"classes\": 1000", "\"classes\": 10", "metadata.json says 10 classes"},
           {"\"width\": 224", "\"width\": -1", "width"},
           {"\"labels\": \"labels.txt\"", "\"labels\": \"../../labels.txt\"", "labels"},
           {"0.229", "0", "std"},
           {"{", "[", "metadata.json"},
       }) {
    TearDown();
    SetUp();
    replaceInMetadata(c.from, c.to);
    std::string error = loadError();
    EXPECT_NE(error.find(c.named), std::string::npos) << c.to << " -> " << error;
  }
}

TEST_F(BrokenModelFolder, AnUnreadableNetworkIsALoadError) {
  // The link has to be removed first, so that the next line creates a new file instead of writing
  // into the shipped network.
  fs::remove(folder / "model.onnx");
  std::ofstream(folder / "model.onnx") << "not a network";
  EXPECT_NE(loadError().find("model.onnx"), std::string::npos);
}

}  // namespace
