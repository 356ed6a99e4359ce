// What create() says about models it cannot run, inner tensors asked for by
// name, runs with different thread counts, networks made again for other
// picture sizes, and model files read again.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "EngineTestGraphs.h"

namespace {

// x -> QuantizeLinear -> 1x1 QLinearConv ("features") -> DequantizeLinear -> y;
// `seed` draws the weights.
std::vector<std::uint8_t> smallModel(unsigned seed = 1) {
  // The 24 weights are six output channels by four input channels, with one scale for each output
  // channel and zero points of 0. Just the weights follow `seed`; scales and shapes stay fixed.
  // With scale 0.05 and zero point 120 an input of 0.0 becomes 120, and the inputs that can be
  // represented run from -6.0 to 6.75.
  OnnxModelBuilder model(13);
  model.input("x", {1, 4, 5, 5})
      .floats("xs", {}, {0.05f}).uint8s("xz", {}, {120})
      .int8s("w", {6, 4, 1, 1}, randomIntegers<std::int8_t>(24, seed, -127, 127))
      .floats("ws", {6}, randomInput(6, 2, 0.002f, 0.02f)).int8s("wz", {6}, std::vector<std::int8_t>(6, 0), false)
      .floats("ys", {}, {0.08f}).uint8s("yz", {}, {10})
      .node("QuantizeLinear", {"x", "xs", "xz"}, {"xq"})
      .node("QLinearConv", {"xq", "xs", "xz", "w", "ws", "wz", "ys", "yz"}, {"features"})
      .node("DequantizeLinear", {"features", "ys", "yz"}, {"y"})
      .output("y");
  return model.bytes();
}

// One model that create() must refuse. `mentions` is a part of the message and not the whole, so
// the wording around it may change.
struct BrokenModel {
  const char* name;
  std::vector<std::uint8_t> bytes;
  Error::Kind kind;
  const char* mentions;
};

TEST(EngineLoading, ModelsItCannotReadOrRunAreRefusedWithTheReason) {
  auto good = smallModel();
  // Keeps the first two thirds of a model that is good otherwise, so the end of the file is all
  // that is wrong with it.
  std::vector<std::uint8_t> truncated(good.begin(), good.begin() + std::ptrdiff_t(good.size() * 2 / 3));
  std::vector<std::uint8_t> noise(good.size());
  // A fixed pattern (11, 48, 85 and so on, modulo 256) instead of random bytes, so the case fails
  // or passes the same way on each run.
  for (std::size_t i = 0; i < noise.size(); ++i) noise[i] = std::uint8_t(i * 37 + 11);

  // A valid graph whose operators work on floats. The error is expected to list both of them,
  // "Conv, Relu", and not stop at the first.
  OnnxModelBuilder floatNetwork(13);
  floatNetwork.input("x", {1, 3, 4, 4})
      .floats("w", {2, 3, 1, 1}, std::vector<float>(6, 0.5f))
      .node("Conv", {"x", "w"}, {"c"})
      .node("Relu", {"c"}, {"y"})
      .output("y");

  // Differs in kind from smallModel by its weight zero point of 3: a stored 1 stands for (1 - 3) *
  // 0.1 = -0.2. The graph is valid, so the expected kind is unsupported and not invalidData.
  OnnxModelBuilder shiftedWeights(13);
  shiftedWeights.input("x", {1, 2, 3, 3})
      .floats("s", {}, {0.1f}).uint8s("z", {}, {0})
      .int8s("w", {2, 2, 1, 1}, {1, 2, 3, 4}).int8s("wz", {}, {3}, false)
      .node("QuantizeLinear", {"x", "s", "z"}, {"q"})
      .node("QLinearConv", {"q", "s", "z", "w", "s", "wz", "s", "z"}, {"c"})
      .node("DequantizeLinear", {"c", "s", "z"}, {"y"})
      .output("y");

  // The shape 4 by 4 calls for 16 bytes but three are given. No node reads the tensor, and the
  // model must be refused even so.
  OnnxModelBuilder wrongSize(13);
  wrongSize.input("x", {1, 2, 3, 3}).uint8s("lies", {4, 4}, {1, 2, 3}, true).node("Identity", {"x"}, {"y"}).output("y");

  // "nowhere" is neither an input, a stored tensor nor the output of a node.
  OnnxModelBuilder danglingInput(13);
  danglingInput.input("x", {1, 2}).node("Softmax", {"nowhere"}, {"y"}).output("y");

  // Bytes that contradict themselves give invalidData; well-formed models with operators or values
  // the engine does not run give unsupported.
  const std::vector<BrokenModel> cases = {
      {"empty", {}, Error::Kind::invalidData, "empty"},
      {"noise", noise, Error::Kind::invalidData, "corrupt or truncated"},
      {"cut short", truncated, Error::Kind::invalidData, "truncated"},
      {"a tensor shorter than its shape", wrongSize.bytes(), Error::Kind::invalidData, "\"lies\""},
      {"a node reading a tensor nothing makes", danglingInput.bytes(), Error::Kind::invalidData, "\"nowhere\""},
      {"float operators", floatNetwork.bytes(), Error::Kind::unsupported, "Conv, Relu"},
      {"weights with a zero point", shiftedWeights.bytes(), Error::Kind::unsupported, "zero point"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto network = InferenceNetwork::create(c.bytes);
    ASSERT_FALSE(network);
    EXPECT_EQ(network.error().kind, c.kind) << network.error().message;
    EXPECT_NE(network.error().message.find(c.mentions), std::string::npos) << network.error().message;
  }
  // A path instead of bytes: a file that cannot be opened has its own kind, distinct from one
  // whose content is bad.
  auto missing = InferenceNetwork::create(std::filesystem::path("/nonexistent/model.onnx"));
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.error().kind, Error::Kind::cannotOpen);
}

TEST(EngineOutputs, AnInnerTensorIsReturnedByNameDequantised) {
  auto model = smallModel();
  // Extra outputs come after the graph's own, so index 0 is "y" and index 1 is "features"
  // throughout this test.
  auto network = InferenceNetwork::create(model, {.extraOutputs = {"features"}, .inputSize = std::nullopt});
  ASSERT_TRUE(network) << network.error().message;
  ASSERT_EQ((*network)->outputs().size(), 2u);
  EXPECT_EQ((*network)->outputs()[1].name, "features");
  EXPECT_EQ((*network)->outputs()[1].dims, (std::vector<std::int64_t>{1, 6, 5, 5}));

  // 100 values fill the input shape 1 x 4 x 5 x 5.
  auto input = randomInput(100, 3);
  auto outputs = (*network)->run(input);
  ASSERT_TRUE(outputs) << outputs.error().message;
  auto reference = runReference(model, input, {"features"});
  ASSERT_TRUE(reference);
  const auto& features = reference->at("features");
  ASSERT_EQ((*outputs)[1].values.size(), features.integers.size());
  for (std::size_t i = 0; i < features.integers.size(); ++i) {
    // The reference gives the stored integers and the engine gives real values, so they are
    // converted here with the output's zero point 10 and scale 0.08: a stored 35 becomes 25 * 0.08
    // = 2.0.
    ASSERT_FLOAT_EQ((*outputs)[1].values[i], float(features.integers[i] - 10) * 0.08f) << i;
  }
  // The graph's own output is unchanged by the extra one.
  EXPECT_EQ((*outputs)[0].values, reference->at("y").reals);

  // An unknown name is reported when the network is made, before anything runs.
  auto unknown = InferenceNetwork::create(model, {.extraOutputs = {"no_such_tensor"}, .inputSize = std::nullopt});
  ASSERT_FALSE(unknown);
  EXPECT_NE(unknown.error().message.find("\"no_such_tensor\""), std::string::npos);
}

TEST(EngineThreads, AnyThreadCountAndConcurrentRunsGiveTheSameAnswer) {
  auto network = InferenceNetwork::create(smallModel());
  ASSERT_TRUE(network);
  auto first = randomInput(100, 4), second = randomInput(100, 5);
  // The runs on one thread set the expected values. The comparisons are exact, so splitting the
  // work must not change even the last bit of a result.
  auto expectedFirst = (*network)->run(first, 1)->front().values;
  auto expectedSecond = (*network)->run(second, 1)->front().values;
  EXPECT_EQ((*network)->run(first, 2)->front().values, expectedFirst);
  EXPECT_EQ((*network)->run(first, 0)->front().values, expectedFirst);

  std::vector<std::thread> threads;
  std::atomic<int> mismatches{0};
  for (int t = 0; t < 4; ++t) {
    // `t` is captured by value because the loop goes on changing it while the threads run; the
    // rest is shared by reference and outlives them thanks to the joins.
    threads.emplace_back([&, t] {
      for (int i = 0; i < 20; ++i) {
        // Neighbouring threads start with different inputs and swap on each turn, so runs on
        // different data overlap in one network. Scratch memory shared between runs would show up
        // as a wrong answer.
        bool odd = (t + i) % 2 != 0;
        auto result = (*network)->run(odd ? second : first, 1 + t % 2);
        // A failed run counts as a mismatch and its values are not touched. The count is atomic
        // because four threads may raise it at once.
        if (!result || result->front().values != (odd ? expectedSecond : expectedFirst)) ++mismatches;
      }
    });
  }
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(mismatches, 0);

  // One value short of the 100 the input shape needs.
  auto wrongSize = (*network)->run(std::vector<float>(99, 0.0f));
  ASSERT_FALSE(wrongSize);
  EXPECT_EQ(wrongSize.error().kind, Error::Kind::invalidData);
}

// A network made again for another picture size from the graph the first
// one read shares its weights and those it prepared; it must answer as one
// made from the file on its own, whatever its thread count, and leave the
// first one's answers as they were.
TEST(EngineSizes, AResizedNetworkAnswersAsOneMadeAloneAtItsSize) {
  auto model = smallModel();
  auto base = InferenceNetwork::create(model, {.extraOutputs = {"features"}, .inputSize = std::nullopt});
  ASSERT_TRUE(base) << base.error().message;
  auto baseInput = randomInput(4 * 5 * 5, 7);
  // Taken before any resizing, to be compared with the first network's answer after it.
  auto baseBefore = (*base)->run(baseInput, 1);
  ASSERT_TRUE(baseBefore);

  // The sizes replace the last two dimensions in the order given: 1 x 4 x 5 x 5 becomes 1 x 4 x 7
  // x 9. The 1x1 convolution keeps them, so "features" becomes 1 x 6 x 7 x 9.
  auto resized = (*base)->resized(7, 9);
  ASSERT_TRUE(resized) << resized.error().message;
  EXPECT_EQ((*resized)->input().dims, (std::vector<std::int64_t>{1, 4, 7, 9}));
  ASSERT_EQ((*resized)->outputs().size(), 2u) << "the inner tensor asked for goes along";
  EXPECT_EQ((*resized)->outputs()[1].dims, (std::vector<std::int64_t>{1, 6, 7, 9}));
  // The yardstick: made from the bytes directly at the new size, so it shares nothing with `base`.
  auto alone = InferenceNetwork::create(model, {.extraOutputs = {"features"}, .inputSize = {{7, 9}}});
  ASSERT_TRUE(alone);
  auto input = randomInput(4 * 7 * 9, 6);
  auto expected = (*alone)->run(input, 1);
  ASSERT_TRUE(expected);
  for (int threads : {1, 2}) {
    auto outputs = (*resized)->run(input, threads);
    ASSERT_TRUE(outputs) << outputs.error().message;
    EXPECT_EQ(outputs->at(0).values, expected->at(0).values) << threads << " threads";
    EXPECT_EQ(outputs->at(1).values, expected->at(1).values) << threads << " threads";
  }
  EXPECT_EQ((*base)->run(baseInput, 2)->at(0).values, baseBefore->at(0).values);

  // Sizes are made on whichever thread first needs one, several at once.
  std::vector<std::thread> threads;
  std::atomic<int> mismatches{0};
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&] {
      auto again = (*base)->resized(7, 9);
      // Both branches of the conditional need one type, so a failed resize is wrapped as a failed
      // run and counted as a mismatch below.
      auto outputs = again ? (*again)->run(input, 1) : Result<std::vector<InferenceNetwork::Tensor>>(again.error());
      if (!outputs || outputs->at(0).values != expected->at(0).values) ++mismatches;
    });
  }
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(mismatches, 0);

  // A height of zero must come back as an error and not as a network with empty tensors.
  auto unusable = (*base)->resized(0, 9);
  ASSERT_FALSE(unusable);
  EXPECT_EQ(unusable.error().kind, Error::Kind::invalidData);
}

// A file read before is not parsed again while it is unchanged; one written
// anew in place (the same path, inode and size, other weights) must be read
// anew, or the network would run the old weights.
TEST(EngineFiles, AModelFileWrittenAnewIsReadAnew) {
  // mkdtemp writes the folder's real name over the X's, so this has to be a writable array and not
  // a pointer to a literal.
  char folder[] = "/tmp/woofsy-engine-files-XXXXXX";
  ASSERT_NE(::mkdtemp(folder), nullptr);
  const std::filesystem::path file = std::filesystem::path(folder) / "model.onnx";
  auto write = [&](const std::vector<std::uint8_t>& bytes) {
    // Opening with trunc empties the existing file and keeps its inode, where a remove and create
    // could change it. The stream closes when the lambda returns, so the bytes are written out
    // before the next read.
    std::ofstream out(file, std::ios::binary | std::ios::in | std::ios::out | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  };
  // Takes either bytes or a path and makes a new network on each call, so a path goes through the
  // file reading each time. The input is the same throughout, so different answers come from
  // different weights.
  auto answer = [&](const auto& source) {
    return (*InferenceNetwork::create(source))->run(randomInput(100, 3), 1)->front().values;
  };
  const auto first = smallModel(1), second = smallModel(2);
  // With unequal sizes the change could be noticed by the size alone, and the test would prove
  // less.
  ASSERT_EQ(first.size(), second.size());
  ASSERT_NE(answer(first), answer(second)) << "the two models must answer differently";

  write(first);
  EXPECT_EQ(answer(file), answer(first));
  EXPECT_EQ(answer(file), answer(first)) << "read again unchanged";
  // By now the first model has been read twice from this path, so anything kept from it is in
  // place when the content changes.
  write(second);
  EXPECT_EQ(answer(file), answer(second));
  std::filesystem::remove_all(folder);
}

}  // namespace
