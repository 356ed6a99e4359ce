/*
 * Measures how far a picture has moved against another, first by calling the registration directly
 * and then through SequenceRequestHandler, which takes a request holding the target frame and a
 * reference frame passed beside it. The fixture enlarges one photo into a canvas once for the
 * whole suite, and its tests cut views from that canvas at chosen offsets, so the expected shift
 * is known beforehand. The handler also counts the frames it prepares, which shows whether a frame
 * passed twice is reused. The last two tests need no photo: they pass small or missing frames to
 * see how failures are reported and what remains usable afterwards.
 */
#include <gtest/gtest.h>

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include "SequenceRequestHandler.h"
#include "TranslationalImageRegistration.h"

namespace {

// Full-HD views of one shared photo, taken at chosen offsets.
class ShiftedPhoto : public ::testing::Test {
 protected:
  static constexpr int kWidth = 1920;
  static constexpr int kHeight = 1080;
  // Spare canvas on each side of the centred view. A full-size view can move by at most 80 pixels
  // either way before its crop leaves the canvas, where OpenCV raises an error; the shifts below
  // reach 60.
  static constexpr int kMargin = 80;

  static void SetUpTestSuite() {
    // If the folder holds no file, the path names just the folder, imread returns an empty
    // picture, and the assertion below stops the setup before the canvas is made.
    cv::Mat photo = cv::imread(WOOFSY_SHARED_DIR "/photos/dogs/golden_retriever/" + firstFile("golden_retriever"));
    ASSERT_FALSE(photo.empty());
    canvas = new cv::Mat;
    // Stretched to the canvas size whatever the photo's proportions are; the tests need the views
    // to share pixels, not to look natural.
    cv::resize(photo, *canvas, cv::Size(kWidth + 2 * kMargin, kHeight + 2 * kMargin), 0, 0, cv::INTER_CUBIC);
  }
  static void TearDownTestSuite() {
    // Also valid when the setup failed: canvas is then still null, and deleting a null pointer
    // does nothing.
    delete canvas;
    canvas = nullptr;
  }
  static std::string firstFile(const std::string& breed) {
    std::vector<cv::String> files;
    cv::glob(WOOFSY_SHARED_DIR "/photos/dogs/" + breed + "/*", files);
    // cv::glob returns sorted paths, so the choice is the same on each run over the same folder.
    // The part after the last slash is kept because the caller puts the folder in front again.
    return files.empty() ? std::string() : files.front().substr(files.front().rfind('/') + 1);
  }

  // The picture moved by (dx, dy): what was at (u, v) is now at (u + dx, v + dy).
  static std::shared_ptr<PixelBuffer> view(int dx, int dy, PixelFormat format = PixelFormat::BGRA32,
                                           int width = kWidth, int height = kHeight) {
    auto frame = PixelBuffer::create(width, height, format);
    // Wraps the frame's own memory, with its row stride, so writing to target fills the frame. The
    // size and type must match what is copied in, or OpenCV would allocate a new picture and leave
    // the frame untouched.
    cv::Mat target(height, width, CV_8UC4, frame->baseAddress(), frame->bytesPerRow());
    cv::Mat bgra;
    // The crop moves against the shift. With dx = 10 it starts at canvas column 70, so the pixel
    // of column 80, which view(0, 0) shows at its left edge, appears at column 10.
    cv::cvtColor((*canvas)(cv::Rect(kMargin - dx, kMargin - dy, width, height)), bgra, cv::COLOR_BGR2BGRA);
    if (format == PixelFormat::ARGB32) {
      // Read as pairs of source and destination channel: 3 to 0, 2 to 1, 1 to 2 and 0 to 3. The 4
      // passed below is the number of pairs, not of entries.
      int order[] = {3, 0, 2, 1, 1, 2, 0, 3};  // B,G,R,A → A,R,G,B
      cv::mixChannels(&bgra, 1, &target, 1, order, 4);
    } else {
      bgra.copyTo(target);
    }
    return frame;
  }

  // Filled in SetUpTestSuite and shared by the tests of this suite; view only reads it.
  static cv::Mat* canvas;
};
cv::Mat* ShiftedPhoto::canvas = nullptr;

TEST_F(ShiftedPhoto, MeasuresShiftsUpToSixtyPixelsWithinOnePixel) {
  TranslationalImageRegistration registration;
  auto reference = view(0, 0);
  // No movement, single-axis and mixed-sign shifts, then the 60-pixel limit along both axes and
  // towards two opposite corners.
  const int shifts[][2] = {{0, 0},   {1, 0},   {0, -1},  {3, 7},    {-12, 5},  {25, -31}, {-44, -17},
                           {60, 0},  {-60, 0}, {0, 60},  {0, -60},  {60, 60},  {-60, -60}, {37, -58}};
  for (const auto& shift : shifts) {
    SCOPED_TRACE(::testing::Message() << "shift " << shift[0] << ", " << shift[1]);
    // The reference comes first, and the result is the movement of the content from it to the
    // second frame. One registration object serves the whole list, so a measurement must not
    // disturb the ones after it.
    auto measured = registration.measure(*reference, *view(shift[0], shift[1]));
    ASSERT_TRUE(measured) << measured.error().message;
    EXPECT_NEAR(measured->x, shift[0], 1.0);
    EXPECT_NEAR(measured->y, shift[1], 1.0);
  }
}

TEST_F(ShiftedPhoto, ReadsBothPixelFormatsAlike) {
  TranslationalImageRegistration registration;
  auto measured = registration.measure(*view(0, 0, PixelFormat::ARGB32), *view(-21, 9, PixelFormat::ARGB32));
  ASSERT_TRUE(measured) << measured.error().message;
  EXPECT_NEAR(measured->x, -21, 1.0);
  EXPECT_NEAR(measured->y, 9, 1.0);
}

TEST_F(ShiftedPhoto, HandlerReportsTheShiftAsAPureTranslation) {
  SequenceRequestHandler handler;
  std::shared_ptr<const PixelBuffer> reference = view(0, 0);
  TranslationalImageRegistrationRequest request(view(10, -4));
  SequenceRequestError error;
  ASSERT_TRUE(handler.perform(request, reference, &error)) << error.localizedDescription;
  ASSERT_EQ(request.results().size(), 1u);
  const auto& transform = request.results()[0].alignmentTransform;
  EXPECT_NEAR(transform.tx, 10, 1.0);
  EXPECT_NEAR(transform.ty, -4, 1.0);
  // The linear part is compared exactly, with no tolerance: only tx and ty are measured, and the
  // rest must be the identity.
  EXPECT_EQ(transform.a, 1);
  EXPECT_EQ(transform.b, 0);
  EXPECT_EQ(transform.c, 0);
  EXPECT_EQ(transform.d, 1);
  EXPECT_GT(request.results()[0].confidence, 0.2);
}

TEST_F(ShiftedPhoto, HandlerPreparesEachFrameOfASequenceOnce) {
  SequenceRequestHandler handler;
  std::shared_ptr<const PixelBuffer> previous = view(0, 0, PixelFormat::BGRA32, 640, 360);
  for (int i = 1; i <= 5; ++i) {
    // Offsets count from the first frame, so they grow to (10, -5), while each step from the
    // previous frame stays (2, -1), the value expected below.
    std::shared_ptr<const PixelBuffer> current = view(2 * i, -i, PixelFormat::BGRA32, 640, 360);
    TranslationalImageRegistrationRequest request(current);
    ASSERT_TRUE(handler.perform(request, previous));
    EXPECT_NEAR(request.results()[0].alignmentTransform.tx, 2, 1.0);
    EXPECT_NEAR(request.results()[0].alignmentTransform.ty, -1, 1.0);
    // Passes the very same buffer as the next reference, which lets the handler recognise it.
    previous = current;
  }
  // Five calls name ten frames, but just six are distinct: the first one and five new ones.
  EXPECT_EQ(handler.preparedFrameCount(), 6);
}

TEST(SequenceRequestHandler, UnusableFramesAreErrorsWithADescription) {
  auto frame = [](int w, int h, PixelFormat format = PixelFormat::BGRA32) {
    return std::shared_ptr<const PixelBuffer>(PixelBuffer::create(w, h, format));
  };
  struct Case {
    const char* name;
    std::shared_ptr<const PixelBuffer> reference;
    std::shared_ptr<const PixelBuffer> target;
    const char* mentions;
  };
  // Each row breaks one condition and names a word that the error text must contain, so a refusal
  // for another reason fails the test.
  const Case cases[] = {
      {"no reference", nullptr, frame(64, 64), "reference"},
      {"no target", frame(64, 64), nullptr, "target"},
      {"size change", frame(64, 64), frame(128, 64), "size"},
      {"format change", frame(64, 64), frame(64, 64, PixelFormat::ARGB32), "pixel format"},
      {"too small", frame(8, 8), frame(8, 8), "too small"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SequenceRequestHandler handler;
    TranslationalImageRegistrationRequest request(c.target);
    SequenceRequestError error;
    EXPECT_FALSE(handler.perform(request, c.reference, &error));
    EXPECT_NE(error.localizedDescription.find(c.mentions), std::string::npos) << error.localizedDescription;
    // Descriptions end without a full stop.
    EXPECT_NE(error.localizedDescription.back(), '.');
    EXPECT_TRUE(request.results().empty());
  }
}

TEST(SequenceRequestHandler, AfterAFailedTargetTheReferenceStillServes) {
  SequenceRequestHandler handler;
  std::shared_ptr<const PixelBuffer> reference(PixelBuffer::create(64, 64, PixelFormat::BGRA32));
  TranslationalImageRegistrationRequest wrongSize(std::shared_ptr<const PixelBuffer>(PixelBuffer::create(32, 64, PixelFormat::BGRA32)));
  EXPECT_FALSE(handler.perform(wrongSize, reference));
  TranslationalImageRegistrationRequest next(std::shared_ptr<const PixelBuffer>(PixelBuffer::create(64, 64, PixelFormat::BGRA32)));
  EXPECT_TRUE(handler.perform(next, reference));
  // Two calls name four frames, of which three are distinct because the reference is passed twice.
  EXPECT_EQ(handler.preparedFrameCount(), 3);
}

}  // namespace
