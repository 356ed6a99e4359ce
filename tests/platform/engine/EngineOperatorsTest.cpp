// Each quantised operator on small graphs made here, against the plain
// reference: zero points, per-channel scales, padding, strides, groups,
// residual additions with different scales, pooling, matrix products and
// the shape arithmetic around them.

#include <gtest/gtest.h>

#include "EngineTestGraphs.h"

namespace {

// The defaults describe a padded 3x3 convolution from 8 to 8 channels, and a case names just what
// differs. Designated initialisers must follow the order of declaration, so moving a field here
// breaks the cases that use it.
struct ConvolutionCase {
  const char* name;
  int channels = 8, outChannels = 8, group = 1, kernel = 3, stride = 1, dilation = 1, size = 9;
  // In ONNX order: top, left, bottom, right. With {1, 0, 0, 2}, a 3x3 kernel on 9 x 9 gives 8 rows
  // and 9 columns, so a mix-up of the sides changes the shape.
  std::vector<std::int64_t> pads = {1, 1, 1, 1};
  // Cast to one byte when the model is built: 0 to 255 normally, -128 to 127 with
  // signedActivations.
  int inputZero = 0, outputZero = 0;
  float inputScale = 0.05f, outputScale = 0.08f, weightScale = 0;  // 0: random per channel
  bool perChannelScales = true, bias = true, unsignedWeights = false, signedActivations = false;
};

// x -> QuantizeLinear -> QLinearConv -> DequantizeLinear -> y
std::vector<std::uint8_t> convolutionModel(const ConvolutionCase& c, unsigned seed) {
  // The seed fixes the weights, seed + 1 their scales and seed + 2 the bias, so a case builds the
  // same model each time.
  OnnxModelBuilder model(13);
  model.input("x", {1, c.channels, c.size, c.size}).floats("xs", {}, {c.inputScale}).floats("ys", {}, {c.outputScale});
  // The type of the zero point decides the type of the activations, so both zero points have to
  // change together.
  if (c.signedActivations) {
    model.int8s("xz", {}, {std::int8_t(c.inputZero)}, false).int8s("yz", {}, {std::int8_t(c.outputZero)}, false);
  } else {
    model.uint8s("xz", {}, {std::uint8_t(c.inputZero)}).uint8s("yz", {}, {std::uint8_t(c.outputZero)});
  }
  // A filter sees only the channels of its own group. Depthwise with 32 groups leaves 1; two
  // groups over 8 channels leave 4, which makes 6 * 4 * 3 * 3 = 216 weights. channels must be
  // divisible by group.
  const std::int64_t perGroup = c.channels / c.group;
  const std::size_t weightCount = std::size_t(c.outChannels * perGroup * c.kernel * c.kernel);
  const std::vector<std::int64_t> weightDims{c.outChannels, perGroup, c.kernel, c.kernel};
  // Per-channel scales are a list with one entry for each output channel; a single scale is a
  // tensor without dimensions, not a list of one.
  const std::size_t scaleCount = c.perChannelScales ? std::size_t(c.outChannels) : 1;
  const std::vector<std::int64_t> scaleDims = c.perChannelScales ? std::vector<std::int64_t>{c.outChannels}
                                                                 : std::vector<std::int64_t>{};
  if (c.unsignedWeights) {
    // With the zero point 128, the stored bytes 0 to 255 stand for -128 to 127.
    model.uint8s("w", weightDims, randomIntegers<std::uint8_t>(weightCount, seed, 0, 255), true)
        .uint8s("wz", scaleDims, std::vector<std::uint8_t>(scaleCount, 128));
  } else {
    // Leaves out -128, so the weights are symmetric around their zero point of 0.
    model.int8s("w", weightDims, randomIntegers<std::int8_t>(weightCount, seed, -127, 127))
        .int8s("wz", scaleDims, std::vector<std::int8_t>(scaleCount, 0), false);
  }
  std::vector<float> scales = randomInput(scaleCount, seed + 1, 0.002f, 0.02f);
  // Replaces the random scales when a case needs an exact multiplier.
  if (c.weightScale > 0) scales.assign(scaleCount, c.weightScale);
  model.floats("ws", scaleDims, scales);
  std::vector<std::string> inputs{"xq", "xs", "xz", "w", "ws", "wz", "ys", "yz"};
  if (c.bias) {
    // Bias values have no scale of their own: ONNX fixes it as the input scale times the weight
    // scale of the channel.
    model.int32s("b", {c.outChannels}, randomIntegers<std::int32_t>(std::size_t(c.outChannels), seed + 2, -3000, 3000));
    // The bias is the optional ninth input of QLinearConv, so it has to come last.
    inputs.push_back("b");
  }
  model.node("QuantizeLinear", {"x", "xs", "xz"}, {"xq"})
      .node("QLinearConv", inputs, {"yq"},
            {{"group", std::int64_t(c.group)},
             {"kernel_shape", std::vector<std::int64_t>{c.kernel, c.kernel}},
             {"strides", std::vector<std::int64_t>{c.stride, c.stride}},
             {"dilations", std::vector<std::int64_t>{c.dilation, c.dilation}},
             {"pads", c.pads}})
      .node("DequantizeLinear", {"yq", "ys", "yz"}, {"y"})
      .output("y");
  return model.bytes();
}

TEST(EngineOperators, ConvolutionsGiveTheReferencesNumbers) {
  // The stored result is the weighted sum times inputScale * weightScale / outputScale, rounded,
  // plus the output zero point. In the case of exact halves the multiplier is 0.5 * 1 / 1 = 0.5: a
  // sum of 3 gives 1.5, which rounds to 2 and becomes 103. Adding 101 first would give 102.5,
  // which rounds to 102.
  const std::vector<ConvolutionCase> cases = {
      {.name = "1x1 without padding, the input zero point moved into the bias", .channels = 16, .outChannels = 24,
       .kernel = 1, .pads = {0, 0, 0, 0}, .inputZero = 117, .outputZero = 121},
      {.name = "3x3 padded, input zero point kept for the padding", .channels = 3, .outChannels = 16,
       .inputZero = 114, .outputZero = 9},
      {.name = "stride 2 over an odd size", .channels = 8, .outChannels = 12, .stride = 2, .size = 11,
       .inputZero = 100},
      {.name = "depthwise", .channels = 32, .outChannels = 32, .group = 32},
      {.name = "depthwise, stride 2, both zero points", .channels = 24, .outChannels = 24, .group = 24, .stride = 2,
       .size = 10, .inputZero = 7, .outputZero = 131},
      {.name = "two groups", .channels = 8, .outChannels = 6, .group = 2, .outputZero = 60},
      {.name = "one weight scale for all channels, no bias", .perChannelScales = false, .bias = false},
      {.name = "unsigned weights centred on 128", .outputZero = 128, .unsignedWeights = true},
      {.name = "signed activations", .inputZero = -5, .outputZero = 3, .signedActivations = true},
      {.name = "asymmetric padding", .pads = {1, 0, 0, 2}, .inputZero = 90},
      // A multiplier of exactly 0.5 makes ties: they round to even before the
      // odd zero point is added, not after.
      {.name = "exact halves round before the zero point", .kernel = 1, .pads = {0, 0, 0, 0}, .outputZero = 101,
       .inputScale = 0.5f, .outputScale = 1.0f, .weightScale = 1.0f, .perChannelScales = false, .bias = false},
      {.name = "dilation 2", .dilation = 2, .size = 12, .pads = {2, 2, 2, 2}, .inputZero = 30},
  };
  unsigned seed = 10;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The seed grows before the model is built below, so a case gets its own numbers. Adding a
    // case in the middle changes the random data of the ones after it.
    auto input = randomInput(std::size_t(c.channels * c.size * c.size), ++seed);
    expectSameAsReference(convolutionModel(c, seed), input);
  }
}

// A picture's quantisation goes from float planes to channels-last bytes in
// a pass of its own: every channel count, sizes that leave a part of a block,
// values exactly half a step from two levels (to even), values past either
// end, and signed levels.
TEST(EngineOperators, APictureIsQuantisedAsTheOperatorDefines) {
  struct Case {
    const char* name;
    int channels, height, width;
    bool signedLevels;
    std::uint8_t zeroPoint;
  };
  const std::vector<Case> cases = {
      {"three channels, whole blocks", 3, 8, 8, false, 114},
      {"three channels, a part block at the end", 3, 5, 7, false, 0},
      {"one channel", 1, 9, 9, false, 255},
      {"four channels", 4, 6, 6, false, 17},
      {"five channels", 5, 4, 5, false, 128},
      {"signed levels", 3, 7, 7, true, std::uint8_t(-20)},
  };
  const float scale = 0.25f;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    OnnxModelBuilder model(13);
    model.input("x", {1, c.channels, c.height, c.width}).floats("s", {}, {scale});
    if (c.signedLevels) model.int8s("z", {}, {std::int8_t(c.zeroPoint)}, false);
    else model.uint8s("z", {}, {c.zeroPoint});
    model.node("QuantizeLinear", {"x", "s", "z"}, {"q"})
        .node("DequantizeLinear", {"q", "s", "z"}, {"y"})
        .output("y");
    auto input = randomInput(std::size_t(c.channels * c.height * c.width), 20, -40, 40);
    // Ties: multiples of half a step, which round to the even level.
    for (std::size_t i = 0; i < input.size(); i += 3) input[i] = float(int(i % 41) - 20) * scale * 0.5f;
    input[1] = 1e30f, input[2] = -1e30f, input.back() = 3e9f;
    expectSameAsReference(model.bytes(), input, 0);
  }
}

// A residual block's addition: the shortcut and the branch arrive with
// different scales and zero points, and the sum has its own.
TEST(EngineOperators, AdditionsOfDifferentlyScaledTensorsGiveTheReferencesNumbers) {
  for (bool constantFirst : {false, true}) {
    SCOPED_TRACE(constantFirst ? "a broadcast constant first" : "shortcut and branch");
    // The input a goes both straight to the sum and through a 1x1 convolution that makes b, so c
    // adds a at scale 0.04 to b at 0.07 and stores the result at 0.09. QLinearAdd takes each
    // operand with its scale and zero point, then those of the sum.
    OnnxModelBuilder model(13);
    model.input("x", {1, 16, 6, 6})
        .floats("xs", {}, {0.04f}).uint8s("xz", {}, {128})
        .int8s("w", {16, 16, 1, 1}, randomIntegers<std::int8_t>(256, 3, -100, 100))
        .floats("ws", {16}, randomInput(16, 4, 0.003f, 0.01f)).int8s("wz", {16}, std::vector<std::int8_t>(16, 0), false)
        .floats("bs", {}, {0.07f}).uint8s("bz", {}, {119})
        .floats("cs", {}, {0.09f}).uint8s("cz", {}, {131})
        .uint8s("k", {16, 1, 1}, randomIntegers<std::uint8_t>(16, 5, 0, 255)).floats("ks", {}, {0.02f}).uint8s("kz", {}, {7})
        .node("QuantizeLinear", {"x", "xs", "xz"}, {"a"})
        .node("QLinearConv", {"a", "xs", "xz", "w", "ws", "wz", "bs", "bz"}, {"b"})
        .node("QLinearAdd", {"a", "xs", "xz", "b", "bs", "bz", "cs", "cz"}, {"c"}, {}, "com.microsoft");
    if (constantFirst) {
      // k has the shape 16 x 1 x 1, one value per channel, and is stretched over the 6 x 6
      // positions. As the first operand it checks that the engine does not expect the constant
      // second.
      model.node("QLinearAdd", {"k", "ks", "kz", "c", "cs", "cz", "cs", "cz"}, {"d"}, {}, "com.microsoft");
    } else {
      // Gives the result the same name in both rounds, so the tail below fits either graph.
      model.node("Identity", {"c"}, {"d"});
    }
    model.node("DequantizeLinear", {"d", "cs", "cz"}, {"y"}).output("y");
    expectSameAsReference(model.bytes(), randomInput(16 * 36, 6));
  }
}

// The classifier's tail as exporters write it: the pooled features are
// reshaped to a row through Shape/Gather/Unsqueeze/Concat arithmetic, then a
// matrix product with per-column scales, a bias added as a quantised
// constant, and a softmax over a slice of the classes. The slice is taken
// from the weights' columns, unless the scores before it are asked for too.
TEST(EngineOperators, ThePoolingAndClassifierTailGiveTheReferencesNumbers) {
  const std::int64_t channels = 40, classes = 30;
  OnnxModelBuilder model(12);
  model.input("x", {-1, channels, 7, 7})
      .floats("xs", {}, {0.03f}).uint8s("xz", {}, {12})
      .floats("ps", {}, {0.011f}).uint8s("pz", {}, {3})
      .int8s("w", {channels, classes}, randomIntegers<std::int8_t>(std::size_t(channels * classes), 7, -127, 127))
      .floats("ws", {classes}, randomInput(std::size_t(classes), 8, 0.001f, 0.01f))
      .int8s("wz", {classes}, std::vector<std::int8_t>(std::size_t(classes), 0), false)
      .floats("ms", {}, {0.06f}).uint8s("mz", {}, {76})
      .uint8s("bias", {classes}, randomIntegers<std::uint8_t>(std::size_t(classes), 9, 0, 255))
      .floats("bias_s", {}, {0.01f}).uint8s("bias_z", {}, {112})
      .floats("os", {}, {0.07f}).uint8s("oz", {}, {75})
      .int64s("index", {}, {0}).int64s("minus_one", {1}, {-1})
      .int64s("start", {1}, {4}).int64s("end", {1}, {-3}).int64s("axis", {1}, {1})
      .node("QuantizeLinear", {"x", "xs", "xz"}, {"q"})
      .node("QLinearGlobalAveragePool", {"q", "xs", "xz", "ps", "pz"}, {"pooled"}, {}, "com.microsoft")
      .node("DequantizeLinear", {"q", "xs", "xz"}, {"features"})
      .node("Shape", {"features"}, {"shape"})
      .node("Gather", {"shape", "index"}, {"batch"}, {{"axis", std::int64_t(0)}})
      .node("Unsqueeze", {"batch"}, {"batch1"}, {{"axes", std::vector<std::int64_t>{0}}})
      .node("Concat", {"batch1", "minus_one"}, {"rowShape"}, {{"axis", std::int64_t(0)}})
      .node("Reshape", {"pooled", "rowShape"}, {"row"})
      .node("QLinearMatMul", {"row", "ps", "pz", "w", "ws", "wz", "ms", "mz"}, {"m"})
      .node("QLinearAdd", {"m", "ms", "mz", "bias", "bias_s", "bias_z", "os", "oz"}, {"o"}, {}, "com.microsoft")
      .node("DequantizeLinear", {"o", "os", "oz"}, {"logits"})
      .node("Slice", {"logits", "start", "end", "axis"}, {"part"})
      .node("Softmax", {"part"}, {"probabilities"}, {{"axis", std::int64_t(1)}})
      .output("probabilities");
  const auto bytes = model.bytes();
  const auto input = randomInput(std::size_t(channels * 49), 10, -1, 5);
  for (const auto& extra : std::vector<std::vector<std::string>>{{}, {"logits"}}) {
    SCOPED_TRACE(extra.empty() ? "the probabilities alone" : "with " + extra.front());
    expectSameAsReference(bytes, input, 1e-6f, 1, {.extraOutputs = extra, .inputSize = std::nullopt});
  }
}

// Before opset 13 Softmax normalises everything from the axis on; from 13 on
// only along the axis.
TEST(EngineOperators, SoftmaxFollowsTheAxisRuleOfItsOpset) {
  for (std::int64_t opset : {12, 13}) {
    SCOPED_TRACE(opset);
    OnnxModelBuilder model(opset);
    // With axis 1, opset 12 makes all 12 values add up to 1, while opset 13 does so for each
    // column of 3.
    model.input("x", {1, 3, 4})
        .node("Softmax", {"x"}, {"y"}, {{"axis", std::int64_t(1)}})
        .output("y");
    auto input = randomInput(12, 11);
    expectSameAsReference(model.bytes(), input, 1e-6f);
    // Runs the engine once more and checks the sums directly, so the rule does not rest on the
    // reference alone.
    auto network = InferenceNetwork::create(model.bytes());
    ASSERT_TRUE(network);
    auto output = (*network)->run(input);
    ASSERT_TRUE(output);
    float firstColumn = 0;
    // Rows are 4 values long, so this adds entries 0, 4 and 8, the first column.
    for (int row = 0; row < 3; ++row) firstColumn += output->front().values[std::size_t(row * 4)];
    // Under opset 12 the other three columns hold part of the total of 1, so the first must stay
    // clearly below it.
    if (opset == 13) EXPECT_NEAR(firstColumn, 1.0f, 1e-5f);
    else EXPECT_LT(firstColumn, 0.99f);
  }
}

}  // namespace
