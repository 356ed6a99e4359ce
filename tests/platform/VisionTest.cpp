// Classification requests and their handler, and the pictures the models see.

#include <gtest/gtest.h>

#include <opencv2/core.hpp>

#include "Bundle.h"
#include "MLImagePreprocessor.h"
#include "MLModel.h"
#include "VNClassificationObservation.h"
#include "VNCoreMLRequest.h"
#include "VNImageRequestHandler.h"

namespace {

// Records the size of the picture it was given.
class SizeRecorder final : public VNCoreMLModel {
 public:
  // Takes the place of a real model. The empty list it returns is a successful evaluation without
  // observations, not an error.
  VNModelEvaluation evaluate(const PixelBuffer& image) const override {
    width = image.width();
    height = image.height();
    // Blue is the first byte of a BGRA pixel and the last byte of an ARGB one.
    topLeftBlue = image.format() == PixelFormat::BGRA32 ? image.row(0)[0] : image.row(0)[3];
    return std::vector<std::shared_ptr<VNObservation>>{};
  }
  // Mutable because evaluate is const. A width of 0 means the model was never called, and -1
  // cannot be mistaken for a byte that was read.
  mutable int width = 0, height = 0, topLeftBlue = -1;
};

TEST(VNCoreMLModel, ObservationsOfTheShippedModelCoverEveryClassMostConfidentFirst) {
  MLModelConfiguration configuration;
  configuration.setComputeUnits(MLComputeUnits::cpuOnly);
  auto model = MLModel::load(Bundle::main().requiredURL("PupkinsModel", "mlmodelc"), configuration);
  ASSERT_TRUE(model) << model.error().message;
  auto vision = VNCoreMLModel::modelForMLModel(*model);
  ASSERT_TRUE(vision) << vision.error().message;
  // The content does not matter here: the test looks at the number, type and order of the
  // observations, not at which class wins.
  auto picture = PixelBuffer::create(320, 240, PixelFormat::ARGB32);
  auto evaluation = (*vision)->evaluate(*picture);
  ASSERT_TRUE(evaluation) << evaluation.error().message;
  ASSERT_EQ(evaluation->size(), (*model)->modelDescription().classLabels.size());
  // Higher than any confidence between 0 and 1, so the first observation passes the comparison.
  float previous = 2;
  for (const auto& observation : *evaluation) {
    // The list holds base-class pointers; the cast gives null if an observation is of another
    // kind, and the assertion then stops before it is used.
    auto* classification = dynamic_cast<VNClassificationObservation*>(observation.get());
    ASSERT_TRUE(classification);
    // Ties are allowed, so equal confidences may follow each other.
    EXPECT_LE(classification->confidence(), previous);
    previous = classification->confidence();
  }
}

TEST(VNImageRequestHandler, AnUnusableBufferIsAnErrorReportedToEveryRequest) {
  auto recorder = std::make_shared<SizeRecorder>();
  // A missing buffer, one whose 32 is less than the 64 bytes that a row of 16 four-byte pixels
  // takes, and one without pixels.
  for (auto buffer : {std::shared_ptr<PixelBuffer>(), std::make_shared<PixelBuffer>(16, 4, 32, PixelFormat::BGRA32),
                      std::make_shared<PixelBuffer>(0, 0, 0, PixelFormat::ARGB32)}) {
    std::optional<std::string> reported;
    int completions = 0;
    // Captures locals by reference, which works because the completion is expected to have run by
    // the time perform returns; the count is checked right after it.
    auto request = std::make_shared<VNCoreMLRequest>(recorder, [&](VNCoreMLRequest& r, const std::optional<std::string>& e) {
      ++completions;
      reported = e;
      // A failed request has no results at all, unlike a successful one with an empty list, whose
      // results test as true in the next test.
      EXPECT_FALSE(r.results());
    });
    VNImageRequestHandler handler(buffer, CGImagePropertyOrientation::up);
    Status performed = handler.perform({request});
    ASSERT_FALSE(performed);
    EXPECT_EQ(performed.error().message, "unusable pixel buffer");
    EXPECT_EQ(completions, 1);
    // The failure travels two ways, as the status perform returns and through the completion, with
    // the same text.
    EXPECT_EQ(reported, "unusable pixel buffer");
  }
  EXPECT_EQ(recorder->width, 0);  // the model never saw them
}

TEST(VNImageRequestHandler, PerformsOnThePictureTurnedUprightByItsOrientation) {
  struct Case {
    CGImagePropertyOrientation orientation;
    int width, height;
  };
  // A quarter turn swaps the sides, so 6 x 4 becomes 4 x 6; a half turn keeps them.
  for (auto [orientation, width, height] : {Case{CGImagePropertyOrientation::up, 6, 4},
                                            Case{CGImagePropertyOrientation::right, 4, 6},
                                            Case{CGImagePropertyOrientation::down, 6, 4}}) {
    auto buffer = PixelBuffer::create(6, 4, PixelFormat::ARGB32);
    // Row 3, pixel 5, and byte 3 of its four, the last pixel of the 6 x 4 buffer.
    buffer->row(3)[4 * 5 + 3] = 200;  // blue in the bottom-right corner
    auto recorder = std::make_shared<SizeRecorder>();
    // A request may go without a completion; its outcome is then read from the request itself.
    auto request = std::make_shared<VNCoreMLRequest>(recorder, nullptr);
    VNImageRequestHandler handler(buffer, orientation);
    Status performed = handler.perform({request});
    ASSERT_TRUE(performed) << performed.error().message;
    EXPECT_EQ(recorder->width, width);
    EXPECT_EQ(recorder->height, height);
    // The half turn brings the marked corner to the top left. The sizes alone could not tell it
    // from no turn at all, as both give 6 x 4.
    EXPECT_EQ(recorder->topLeftBlue, orientation == CGImagePropertyOrientation::down ? 200 : 0);
    EXPECT_TRUE(request->results());
  }
}

TEST(MLImagePreprocessor, CropsTheCentreAndNormalisesEachChannelInTheModelsOrder) {
  MLImageInputDescription input;
  input.width = 8;
  input.height = 8;
  input.pixelScale = 1.0 / 255;
  input.mean = {0.485, 0.456, 0.406};
  input.std = {0.229, 0.224, 0.225};
  // Applied to the shorter side: 0.875 times 200 is 175 pixels, which are then scaled down to 8.
  input.centerCropFraction = 0.875;

  for (auto format : {PixelFormat::ARGB32, PixelFormat::BGRA32}) {
    // 400 x 200: the crop is the centred 175 x 175 square, columns 112 to 287;
    // the red margins outside it must not reach the model.
    auto buffer = PixelBuffer::create(400, 200, format);
    for (int y = 0; y < 200; ++y) {
      for (int x = 0; x < 400; ++x) {
        std::uint8_t* p = buffer->row(y) + x * 4;
        // The red starts two columns outside the crop on either side, leaving room for rounding,
        // since the exact left edge is (400 - 175) / 2 = 112.5.
        bool margin = x < 110 || x >= 290;
        // Inside the crop the colour is uniform, so scaling it down cannot change it. After the
        // 1/255 scale, 0, 255 and 51 become the 0, 1 and 0.2 expected below.
        std::uint8_t r = margin ? 255 : 0, g = margin ? 0 : 255, b = 51;
        if (format == PixelFormat::ARGB32) p[0] = 255, p[1] = r, p[2] = g, p[3] = b;
        else p[0] = b, p[1] = g, p[2] = r, p[3] = 255;
      }
    }
    for (auto order : {MLChannelOrder::rgb, MLChannelOrder::bgr}) {
      input.channelOrder = order;
      cv::Mat tensor = makeInputTensor(*buffer, input);
      ASSERT_EQ(tensor.total(), 3u * 8 * 8);
      double red = 0, green = 1, blue = 0.2;
      // The channel order swaps red and blue, but mean and std stay tied to the plane number.
      // Plane 0 is therefore (0 - 0.485) / 0.229 = -2.118 for rgb and (0.2 - 0.485) / 0.229 =
      // -1.245 for bgr.
      double want[3] = {order == MLChannelOrder::rgb ? red : blue, green, order == MLChannelOrder::rgb ? blue : red};
      for (int c = 0; c < 3; ++c) {
        double expected = (want[c] - input.mean[c]) / input.std[c];
        // The tensor is laid out as batch, channel, row, column, so the 64 samples of a channel
        // lie together.
        const float* plane = tensor.ptr<float>(0, c);
        for (int i = 0; i < 64; ++i) ASSERT_NEAR(plane[i], expected, 1e-4) << "channel " << c << " sample " << i;
      }
    }
  }
}

}  // namespace
