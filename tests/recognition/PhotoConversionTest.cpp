// Photos from files into classifier buffers: every format a phone or a
// camera hands over, drawn upright, at its size in points; hostile files are
// refused without a crash.

#include <gtest/gtest.h>
#include <libheif/heif.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <opencv2/imgproc.hpp>

#include "BreedClassifier.h"
#include "PhotoFiles.h"
#include "StillImage.h"

namespace fs = std::filesystem;
using photo_files::Bytes;

namespace {

// Four coloured quadrants (BGR): no two orientations look alike.
cv::Mat pattern(int width = 64, int height = 48) {
  // Mat takes rows before columns. The right and lower quadrants take the odd pixel (a width of 5
  // splits into 2 and 3), so the four rectangles cover the whole uninitialised image.
  cv::Mat image(height, width, CV_8UC3);
  image(cv::Rect(0, 0, width / 2, height / 2)).setTo(cv::Scalar(0, 0, 255));               // red
  image(cv::Rect(width / 2, 0, width - width / 2, height / 2)).setTo(cv::Scalar(0, 255, 0));  // green
  image(cv::Rect(0, height / 2, width / 2, height - height / 2)).setTo(cv::Scalar(255, 0, 0));  // blue
  image(cv::Rect(width / 2, height / 2, width - width / 2, height - height / 2)).setTo(cv::Scalar(255, 255, 255));
  return image;
}

// The BGR colour at (x, y) of an ARGB buffer.
cv::Vec3b colourAt(const PixelBuffer& buffer, int x, int y) {
  // Going through row() respects padded rows. The bytes are A, R, G, B, so reading them from 3
  // down to 1 gives OpenCV's BGR order.
  const std::uint8_t* pixel = buffer.row(y) + x * 4;
  return {pixel[3], pixel[2], pixel[1]};
}

// Compares the quadrant centres of `buffer` with those of `expected`.
void expectLooksLike(const PixelBuffer& buffer, const cv::Mat& expected, int tolerance, const std::string& what) {
  // The sizes are asserted first, since the sampling below uses positions taken from `expected`
  // and could otherwise read outside `buffer`.
  ASSERT_EQ(buffer.width(), expected.cols) << what;
  ASSERT_EQ(buffer.height(), expected.rows) << what;
  // For 64 x 48 these are (16, 12), (48, 12), (16, 36) and (48, 36), far enough from the colour
  // edges that lossy coding or resampling there does not disturb the comparison.
  for (auto [fx, fy] : {std::pair{0.25, 0.25}, {0.75, 0.25}, {0.25, 0.75}, {0.75, 0.75}}) {
    int x = int(fx * expected.cols), y = int(fy * expected.rows);
    // at() takes the row first, colourAt the column first.
    cv::Vec3b want = expected.at<cv::Vec3b>(y, x), got = colourAt(buffer, x, y);
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(got[c], want[c], tolerance) << what << " at " << x << "," << y;
  }
}

// Leaves the smallest side at its default; the test of reduced decoding calls fromData itself to
// pass one.
Result<StillImage> decode(const Bytes& bytes) { return StillImage::fromData(bytes); }

TEST(PhotoConversion, TheBufferHasThePhotosSizeInPointsTruncatedWhateverItsPixelDensity) {
  struct Case {
    int pixelWidth, pixelHeight;
    double scale;
    CGImagePropertyOrientation orientation;
    int width, height;
  };
  // Pixels are divided by the scale and the fraction is dropped: 201 / 2 = 100.5 gives 100.
  // Orientations that turn by a quarter swap the sides: 302 x 151 at scale 3 is 100.7 x 50.3
  // points, drawn as 50 x 100.
  for (auto c : std::vector<Case>{
           {1007, 502, 10.0, CGImagePropertyOrientation::up, 100, 50},  // 100.7 x 50.2 points
           {201, 100, 2.0, CGImagePropertyOrientation::up, 100, 50},
           {100, 50, 1.0, CGImagePropertyOrientation::up, 100, 50},
           {1007, 502, 10.0, CGImagePropertyOrientation::right, 50, 100},
           {302, 151, 3.0, CGImagePropertyOrientation::leftMirrored, 50, 100},
       }) {
    auto pixels = PixelBuffer::create(c.pixelWidth, c.pixelHeight, PixelFormat::BGRA32);
    auto buffer = BreedClassifier::pixelBuffer(StillImage(pixels, c.orientation, c.scale));
    ASSERT_TRUE(buffer);
    EXPECT_EQ(buffer->width(), c.width);
    EXPECT_EQ(buffer->height(), c.height);
    EXPECT_EQ(buffer->format(), PixelFormat::ARGB32);
    // The conversion must give back each lock it takes on the buffer it returns.
    EXPECT_EQ(buffer->lockCount(), 0);
  }
  // Less than one point across: nothing to draw into.
  EXPECT_FALSE(BreedClassifier::pixelBuffer(StillImage(PixelBuffer::create(1, 9, PixelFormat::BGRA32),
                                                       CGImagePropertyOrientation::up, 2.0)));
}

TEST(PhotoConversion, PixelsAreArgbWithAnOpaqueFirstByteOnPaddedRows) {
  auto image = decode(photo_files::encode(pattern(30, 20), ".png"));
  ASSERT_TRUE(image);
  auto buffer = BreedClassifier::pixelBuffer(*image);
  ASSERT_TRUE(buffer);
  // 30 pixels of 4 bytes need 120; the row is padded to 128, so code that walks the buffer must
  // step by bytesPerRow and not by the width.
  EXPECT_EQ(buffer->bytesPerRow(), 128u);
  const std::uint8_t* topLeft = buffer->row(0);
  // Opaque red as A, R, G, B. PNG is lossless, so the values can be compared exactly.
  EXPECT_EQ((std::vector<int>{topLeft[0], topLeft[1], topLeft[2], topLeft[3]}), (std::vector<int>{255, 255, 0, 0}));
  // Row 19 is the last of 20; a conversion that ignored the padding would have drifted by 8 bytes
  // a row by then.
  const std::uint8_t* bottomLeft = buffer->row(19);
  EXPECT_EQ((std::vector<int>{bottomLeft[0], bottomLeft[1], bottomLeft[2], bottomLeft[3]}),
            (std::vector<int>{255, 0, 0, 255}));
}

TEST(PhotoConversion, EveryExifOrientationIsDrawnUpright) {
  const cv::Mat upright = pattern();
  // How to store the pixels so that the tag turns them back upright.
  auto stored = [&](int orientation) {
    cv::Mat out;
    switch (orientation) {
      case 1: out = upright.clone(); break;
      case 2: cv::flip(upright, out, 1); break;
      // A flip code of -1 mirrors both axes, which is a half turn.
      case 3: cv::flip(upright, out, -1); break;
      case 4: cv::flip(upright, out, 0); break;
      case 5: cv::transpose(upright, out); break;
      case 6: cv::rotate(upright, out, cv::ROTATE_90_COUNTERCLOCKWISE); break;
      // Transposing and then turning by 180 degrees mirrors across the other diagonal.
      case 7: cv::transpose(upright, out); cv::flip(out, out, -1); break;
      case 8: cv::rotate(upright, out, cv::ROTATE_90_CLOCKWISE); break;
    }
    return out;
  };
  for (int orientation = 1; orientation <= 8; ++orientation) {
    auto image = decode(photo_files::jpegWithOrientation(stored(orientation), orientation));
    ASSERT_TRUE(image) << orientation;
    // The enum's values have to equal the EXIF numbers, or the cast would compare the wrong
    // things.
    EXPECT_EQ(static_cast<int>(image->imageOrientation()), orientation);
    auto buffer = BreedClassifier::pixelBuffer(*image);
    ASSERT_TRUE(buffer);
    // The tolerance of 40 absorbs JPEG loss, yet stays far below the 255 steps that separate the
    // quadrant colours.
    expectLooksLike(*buffer, upright, 40, "orientation " + std::to_string(orientation));
  }
}

TEST(PhotoConversion, DecodesEveryStillFormat) {
  const cv::Mat upright = pattern(40, 30);
  for (const char* extension : {".jpg", ".png", ".webp", ".bmp", ".tiff"}) {
    auto image = decode(photo_files::encode(upright, extension));
    // The message is streamed just when the assertion fails, so error() is not asked of a
    // successful result.
    ASSERT_TRUE(image) << extension << ": " << image.error().message;
    auto buffer = BreedClassifier::pixelBuffer(*image);
    ASSERT_TRUE(buffer);
    expectLooksLike(*buffer, upright, 40, extension);
  }
}

// A large photo decoded for a classifier comes out smaller, never below the
// side asked for: a JPEG at 1/2, 1/4 or 1/8 of its size, other formats by
// any whole factor; a photo with no room to shrink comes out whole. Turned
// photos stay upright.
TEST(PhotoConversion, ALargePhotoIsDecodedToTheSizeAClassifierNeeds) {
  const cv::Mat upright = pattern(1600, 1200);
  struct Case {
    const char* extension;
    int orientation;  // 0: no EXIF block
    int smallestSide;
    int width, height;  // of the buffer drawn upright
  };
  // The shorter side is 1200. For 512 a half gives 600 and a quarter just 300, so the half is
  // taken; for 100 a JPEG stops at an eighth, 150. PNG at 400 uses the factor 3, and 1600 / 3 =
  // 533.3 rounds up to 534. A smallest side of 0 asks for no reduction, and 1200 leaves no room
  // for one.
  for (const auto& c : std::vector<Case>{{".jpg", 0, 512, 800, 600},
                                         {".jpg", 0, 150, 200, 150},
                                         {".jpg", 0, 100, 200, 150},
                                         {".jpg", 0, 1200, 1600, 1200},
                                         {".jpg", 0, 0, 1600, 1200},
                                         {".png", 0, 150, 200, 150},
                                         {".png", 0, 400, 534, 400},
                                         {".png", 0, 0, 1600, 1200},
                                         {".webp", 0, 512, 800, 600},
                                         {".bmp", 0, 300, 400, 300},
                                         {".tiff", 0, 512, 800, 600},
                                         {".jpg", 6, 300, 400, 300}}) {
    SCOPED_TRACE(std::string(c.extension) + " orientation " + std::to_string(c.orientation) + " smallest side " +
                 std::to_string(c.smallestSide));
    // Shares its pixels with `upright`. The rotation below still leaves `upright` intact, because
    // the turned picture has another shape and gets its own memory; a square pattern would not
    // give that assurance.
    cv::Mat stored = upright;
    if (c.orientation == 6) cv::rotate(upright, stored, cv::ROTATE_90_COUNTERCLOCKWISE);
    Bytes bytes = c.orientation ? photo_files::jpegWithOrientation(stored, c.orientation)
                                : photo_files::encode(stored, c.extension);
    auto image = StillImage::fromData(bytes, c.smallestSide);
    ASSERT_TRUE(image) << image.error().message;
    auto buffer = BreedClassifier::pixelBuffer(*image);
    ASSERT_TRUE(buffer);
    cv::Mat expected;
    // The expected picture is resized from the upright pattern, not from `stored`, so a turned
    // photo must come out both reduced and upright.
    cv::resize(upright, expected, cv::Size(c.width, c.height), 0, 0, cv::INTER_AREA);
    expectLooksLike(*buffer, expected, 40, "decoded");
  }
  // A third of the file keeps the header with its size but loses most of the picture data, so the
  // reduced decoding path must also notice the missing end.
  Bytes cut = photo_files::encode(upright, ".jpg");
  cut.resize(cut.size() / 3);
  EXPECT_FALSE(StillImage::fromData(cut, 300)) << "a truncated JPEG is still refused";
}

TEST(PhotoConversion, DecodesHeicPhotos) {
  // Encoding needs an HEVC plugin that libheif may be built without; the test is then skipped
  // rather than failed.
  if (!heif_have_encoder_for_format(heif_compression_HEVC)) GTEST_SKIP() << "libheif has no HEVC encoder here";
  const cv::Mat upright = pattern(64, 48);
  heif_context* context = heif_context_alloc();
  heif_encoder* encoder = nullptr;
  ASSERT_EQ(heif_context_get_encoder_for_format(context, heif_compression_HEVC, &encoder).code, heif_error_Ok);
  heif_encoder_set_lossy_quality(encoder, 95);
  heif_image* image = nullptr;
  heif_image_create(upright.cols, upright.rows, heif_colorspace_RGB, heif_chroma_interleaved_RGB, &image);
  heif_image_add_plane(image, heif_channel_interleaved, upright.cols, upright.rows, 8);
  // libheif may pad its rows, so the stride it reports has to be handed to the Mat.
  int stride = 0;
  std::uint8_t* plane = heif_image_get_plane(image, heif_channel_interleaved, &stride);
  // Wraps the plane without copying, so cvtColor writes straight into the libheif image. That
  // works because size and type already match; otherwise OpenCV would allocate a new Mat and leave
  // the plane unfilled.
  cv::Mat rgb(upright.rows, upright.cols, CV_8UC3, plane, stride);
  cv::cvtColor(upright, rgb, cv::COLOR_BGR2RGB);
  ASSERT_EQ(heif_context_encode_image(context, image, encoder, nullptr, nullptr).code, heif_error_Ok);
  // The encoder and the source image can go once encoding is done; the context holds the coded
  // picture and must live until the file is written.
  heif_encoder_release(encoder);
  heif_image_release(image);
  // The process id keeps test runs at the same time from sharing a file.
  fs::path file = fs::temp_directory_path() / ("woofsy-" + std::to_string(::getpid()) + ".heic");
  ASSERT_EQ(heif_context_write_to_file(context, file.c_str()).code, heif_error_Ok);
  heif_context_free(context);

  auto still = StillImage::contentsOfFile(file);
  // Removed before the checks, so a failed decode leaves no file behind.
  fs::remove(file);
  ASSERT_TRUE(still) << still.error().message;
  auto buffer = BreedClassifier::pixelBuffer(*still);
  ASSERT_TRUE(buffer);
  expectLooksLike(*buffer, upright, 40, "heic");
}

// JPEG stores its sizes high byte first: 40000 is 0x9C40, written as 9C 40.
void setBigEndian16(Bytes& bytes, std::size_t at, int value) {
  bytes[at] = std::uint8_t(value >> 8);
  bytes[at + 1] = std::uint8_t(value);
}

TEST(PhotoConversion, AHeaderDeclaringMoreThan100MegapixelsIsRefusedBeforeDecoding) {
  const cv::Mat small = pattern(16, 16);
  Bytes jpeg = photo_files::encode(small, ".jpg");
  // Starts after the two-byte start marker; the bound keeps the writes up to i + 8 inside the
  // file.
  for (std::size_t i = 2; i + 9 < jpeg.size(); ++i) {
    if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xC0) {  // baseline frame header
      // After the marker come two bytes of length and one of precision, so the height is at i + 5
      // and the width at i + 7. 40000 x 40000 is 1600 megapixels.
      setBigEndian16(jpeg, i + 5, 40000);
      setBigEndian16(jpeg, i + 7, 40000);
      break;
    }
  }
  Bytes png = photo_files::encode(small, ".png");
  // The signature, chunk length and chunk type take 16 bytes. 12000 is 0x2EE0, and 144 megapixels
  // exceed the limit. The chunk's checksum is left unadjusted, so the size has to be judged before
  // a decoder complains about that.
  for (std::size_t at : {16u, 20u}) {  // IHDR width and height, 12000 each
    png[at] = 0, png[at + 1] = 0, png[at + 2] = 0x2E, png[at + 3] = 0xE0;
  }
  Bytes bmp = photo_files::encode(small, ".bmp");
  // BMP stores the low byte first: 20000 is 0x4E20, written as 20 4E 00 00.
  for (std::size_t at : {18u, 22u}) {  // 20000 x 20000, with only 16 x 16 pixels behind it
    bmp[at] = 0x20, bmp[at + 1] = 0x4E, bmp[at + 2] = 0, bmp[at + 3] = 0;
  }
  for (const auto& [name, bytes] : {std::pair{"jpeg", jpeg}, {"png", png}, {"bmp", bmp}}) {
    auto image = decode(bytes);
    ASSERT_FALSE(image) << name;
    // The kind must be tooLarge and not invalidData, which shows that the declared size decided
    // and not the damaged contents.
    EXPECT_EQ(image.error().kind, Error::Kind::tooLarge) << name;
    EXPECT_NE(image.error().message.find("100 megapixels"), std::string::npos) << name << ": " << image.error().message;
  }
}

TEST(PhotoConversion, TruncatedCorruptAndForeignFilesAreRefused) {
  const cv::Mat photo = pattern(64, 48);
  std::vector<std::pair<std::string, Bytes>> cases;
  for (const char* extension : {".jpg", ".png", ".webp", ".bmp", ".tiff"}) {
    Bytes whole = photo_files::encode(photo, extension);
    cases.push_back({std::string(extension) + " cut at 60%", Bytes(whole.begin(), whole.begin() + long(whole.size() * 6 / 10))});
    // 20 bytes are enough to recognise a format but hold no complete picture.
    cases.push_back({std::string(extension) + " header only", Bytes(whole.begin(), whole.begin() + 20)});
  }
  Bytes garbled = photo_files::encode(photo, ".jpg");
  // Leaves the last two bytes alone, so the JPEG still ends with its end marker and a check of
  // start and end alone would accept it.
  for (std::size_t i = garbled.size() / 2; i < garbled.size() - 2; ++i) garbled[i] = 0xFF;
  cases.push_back({"jpeg with a garbled second half", garbled});
  cases.push_back({"text", Bytes{'d', 'o', 'g', ' ', 'f', 'o', 'o', 'd', '\n'}});
  cases.push_back({"empty", {}});
  // Inputs shorter than a signature or header make sure that format detection does not read past
  // their end.
  cases.push_back({"jpeg start only", Bytes{0xFF, 0xD8, 0xFF}});
  for (const auto& [name, bytes] : cases) {
    auto image = decode(bytes);
    ASSERT_FALSE(image) << name;
    EXPECT_EQ(image.error().kind, Error::Kind::invalidData) << name;
    EXPECT_FALSE(image.error().message.empty()) << name;
  }
}

// Tiny files declaring exactly 100 megapixels: within the pixel limit, yet
// no such file can hold that picture, so no decoder is asked to build it.
TEST(PhotoConversion, ATinyFileDeclaringAHugePictureIsRefusedBeforeItsDecoderRuns) {
  // The progressive flag makes the encoder write the frame marker 0xC2, which the loop below looks
  // for.
  Bytes progressive = photo_files::encode(pattern(16, 16), ".jpg", {cv::IMWRITE_JPEG_PROGRESSIVE, 1});
  for (std::size_t i = 2; i + 9 < progressive.size(); ++i) {
    if (progressive[i] == 0xFF && progressive[i + 1] == 0xC2) {  // progressive frame header
      // 10000 x 10000 is exactly 100 megapixels, so the limit on size does not apply and the
      // refusal has to come from comparing the picture with the file's length.
      setBigEndian16(progressive, i + 5, 10000);
      setBigEndian16(progressive, i + 7, 10000);
      break;
    }
  }
  // An 8-bit run-length BMP whose only code ends the bitmap at once.
  Bytes rle(14 + 40 + 256 * 4, 0);
  // Writes the low byte first, and holds `rle` by reference, so it also works after the vector has
  // grown.
  auto le32 = [&rle](std::size_t at, std::uint32_t value) {
    for (int b = 0; b < 4; ++b) rle[at + b] = static_cast<std::uint8_t>(value >> (8 * b));
  };
  rle[0] = 'B', rle[1] = 'M';
  // Taken before the codes are appended, so the offset is 1078, where they will start.
  le32(10, static_cast<std::uint32_t>(rle.size()));  // pixel data offset
  le32(14, 40);                                     // info header size
  le32(18, 10000), le32(22, 10000);                 // width, height
  rle[26] = 1, rle[28] = 8;                          // planes, bits per pixel
  le32(30, 1);                                      // BI_RLE8
  for (std::uint8_t code : {0, 1}) rle.push_back(code);
  // Must follow the appending, since the header holds the size of the whole file, now 1080 bytes.
  le32(2, static_cast<std::uint32_t>(rle.size()));

  for (const auto& [name, bytes] : {std::pair{"progressive jpeg", progressive}, {"rle8 bmp", rle}}) {
    auto image = decode(bytes);
    ASSERT_FALSE(image) << name;
    EXPECT_EQ(image.error().kind, Error::Kind::invalidData) << name;
    EXPECT_NE(image.error().message.find("cannot hold"), std::string::npos) << name << ": " << image.error().message;
  }
  // Real photos are far from that bound.
  for (const char* extension : {".jpg", ".png", ".bmp"}) EXPECT_TRUE(decode(photo_files::encode(pattern(), extension)));
  // A plain picture of 1600 x 1200 packs into very few bytes per pixel, so a bound that is too
  // strict would refuse it here.
  EXPECT_TRUE(decode(photo_files::encode(cv::Mat(1200, 1600, CV_8UC3, cv::Scalar(200, 200, 200)), ".jpg",
                                         {cv::IMWRITE_JPEG_PROGRESSIVE, 1})))
      << "a flat progressive picture, the best case of its coding";
}

// Only regular files are read, never blocking and never whole when the
// header or the size already says no.
TEST(PhotoConversion, FoldersDevicesPipesAndOversizedFilesAreRefusedByTypeAndSize) {
  const fs::path folder = fs::temp_directory_path() / ("woofsy-photo-" + std::to_string(getpid()));
  fs::create_directories(folder);
  const fs::path fifo = folder / "pipe.jpg";
  // Opening a pipe for reading normally waits for a writer, so a reader that did not look at the
  // file type first could hang the test here.
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);  // nobody ever writes to it
  // A PNG header in front of 4 GiB of nothing (sparse: it takes no disk).
  const fs::path sparse = folder / "huge.png";
  photo_files::writeFile(sparse, photo_files::encode(pattern(16, 16), ".png"));
  // Growing the file adds zeros after a valid PNG. 4 GiB is 2^32, one more than 32 bits can hold,
  // hence the 64-bit operand.
  fs::resize_file(sparse, std::uint64_t{4} << 30);

  struct Case {
    fs::path path;
    Error::Kind kind;
  };
  // A folder, a pipe and an endless device are refused for their type; the sparse file is a
  // regular one and is refused for its size.
  for (const auto& [path, kind] : {Case{folder, Error::Kind::cannotOpen}, Case{fifo, Error::Kind::cannotOpen},
                                   Case{"/dev/zero", Error::Kind::cannotOpen}, Case{sparse, Error::Kind::tooLarge}}) {
    auto image = StillImage::contentsOfFile(path);
    ASSERT_FALSE(image) << path;
    EXPECT_EQ(image.error().kind, kind) << path << ": " << image.error().message;
  }
  fs::remove_all(folder);
}

TEST(PhotoConversion, AMissingFileIsAnError) {
  auto image = StillImage::contentsOfFile("/nonexistent/dog.jpg");
  ASSERT_FALSE(image);
  // The same kind as for folders and pipes, so a caller can't tell a missing file from an
  // unsuitable one by the kind alone.
  EXPECT_EQ(image.error().kind, Error::Kind::cannotOpen);
  EXPECT_FALSE(image.error().message.empty());
}

}  // namespace
