#include "StillImage.h"

#include <libheif/heif.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <opencv2/core.hpp>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>
#include <vector>

#include "DecodeBudget.h"
#include "ImageFile.h"
#include "ImageFileHeader.h"
#include "Localized.h"
#include "ReducedPng.h"

namespace {

Error invalid(std::string why) { return {Error::Kind::invalidData, std::move(why)}; }

// A matrix header over the buffer's own memory, without a copy: it must not outlive the buffer,
// and what OpenCV writes into it lands there. The row step is passed because rows may be padded
// beyond width * 4 bytes.
cv::Mat wrap(const PixelBuffer& buffer) {
  return cv::Mat(buffer.height(), buffer.width(), CV_8UC4, const_cast<std::uint8_t*>(buffer.baseAddress()),
                 buffer.bytesPerRow());
}

std::shared_ptr<PixelBuffer> bufferFromBgr(const cv::Mat& bgr) {
  auto buffer = PixelBuffer::create(bgr.cols, bgr.rows, PixelFormat::BGRA32);
  if (!buffer) return nullptr;
  cv::Mat target = wrap(*buffer);
  // The target already has the size and type cvtColor asks for, so OpenCV keeps its memory and
  // fills the PixelBuffer in place; with another size it would allocate a new matrix and leave the
  // buffer unwritten. The added alpha is 255.
  cv::cvtColor(bgr, target, cv::COLOR_BGR2BGRA);
  return buffer;
}

Error tooLarge(std::uint64_t width, std::uint64_t height) {
  return {Error::Kind::tooLarge, "picture of " + std::to_string(width) + " x " + std::to_string(height) +
                                     " pixels is larger than the 100 megapixels accepted"};
}

// A classifier's decode never keeps more pixels than this, whatever the
// shape: a panorama of 100 megapixels comes out with a shorter side below
// the one asked for rather than as tens of megabytes per job.
constexpr std::uint64_t kMaximumReducedPixels = 2'000'000;

std::uint64_t reducedSide(std::uint64_t side, std::uint64_t reduction) { return (side + reduction - 1) / reduction; }

// By how much a picture is shrunk while it is decoded for a caller that
// needs `smallestSide` pixels on the shorter side (0: none, whole): JPEG's
// DCT scaling by 1/2, 1/4 or 1/8, other formats by any whole factor.
std::uint64_t reductionFor(ImageFileFormat format, std::uint64_t width, std::uint64_t height, int smallestSide) {
  if (smallestSide <= 0 || width == 0 || height == 0) return 1;
  const std::uint64_t shorter = std::min(width, height);
  std::uint64_t reduction = 1;
  if (format == ImageFileFormat::jpeg) {
    while (reduction < 8 && shorter / (reduction * 2) >= std::uint64_t(smallestSide)) reduction *= 2;
    return reduction;
  }
  reduction = std::max<std::uint64_t>(1, shorter / std::uint64_t(smallestSide));
  while (reducedSide(width, reduction) * reducedSide(height, reduction) > kMaximumReducedPixels) ++reduction;
  return reduction;
}

// Shrinks a picture decoded whole by `reduction`, each pixel the mean of
// the pixels it covers.
cv::Mat reduced(cv::Mat&& whole, std::uint64_t reduction) {
  if (reduction <= 1) return std::move(whole);
  cv::Mat small;
  cv::resize(whole, small,
             cv::Size(int(reducedSide(whole.cols, reduction)), int(reducedSide(whole.rows, reduction))), 0, 0,
             cv::INTER_AREA);
  whole.release();
  return small;
}

std::optional<std::uint64_t> decodingBytesOf(const ImageFileHeader& header, std::span<const std::uint8_t> head,
                                             std::uint64_t fileBytes, int smallestSide) {
  if (header.format == ImageFileFormat::heif) return std::nullopt;
  const std::uint64_t reduction = reductionFor(header.format, header.width, header.height, smallestSide);
  const std::uint64_t pixels = header.width * header.height;
  const std::uint64_t out = reducedSide(header.width, reduction) * reducedSide(header.height, reduction);
  switch (header.format) {
    case ImageFileFormat::png: {
      const bool interlaced = head.size() > 28 && head[28] == 1;
      return fileBytes + ReducedPng::workingBytes(header.width, header.height, unsigned(reduction), interlaced);
    }
    // libjpeg keeps a progressive JPEG's coefficients whole, two bytes for
    // each of up to three samples a pixel; a baseline one needs far less,
    // but which it is shows only further in.
    case ImageFileFormat::jpeg: return fileBytes + pixels * 6 + out * 7;
    // Decoded whole, three bytes a pixel, and the decoder's own rows or
    // tiles (a lossless WebP keeps four bytes a pixel itself).
    default: return fileBytes + pixels * 7 + out * 7;
  }
}

// One stateless deleter for libheif's three object types, so that each early return in decodeHeif
// releases what was made so far.
struct HeifDeleter {
  void operator()(heif_context* context) const { heif_context_free(context); }
  void operator()(heif_image_handle* handle) const { heif_image_handle_release(handle); }
  void operator()(heif_image* image) const { heif_image_release(image); }
};

// libheif applies the container's rotation and mirroring itself; those are
// authoritative for HEIF, so the result is already upright.
Result<StillImage> decodeHeif(std::span<const std::uint8_t> data, int smallestSide,
                              std::optional<DecodeBudget::Lease>& lease) {
  std::unique_ptr<heif_context, HeifDeleter> context(heif_context_alloc());
  if (!context) return Error{Error::Kind::internal, "out of memory"};
  heif_error result = heif_context_read_from_memory_without_copy(context.get(), data.data(), data.size(), nullptr);
  if (result.code != heif_error_Ok) return invalid(std::string("corrupt HEIF file: ") + result.message);
  heif_image_handle* rawHandle = nullptr;
  result = heif_context_get_primary_image_handle(context.get(), &rawHandle);
  std::unique_ptr<heif_image_handle, HeifDeleter> handle(rawHandle);
  if (result.code != heif_error_Ok) return invalid(std::string("corrupt HEIF file: ") + result.message);
  std::uint64_t width = std::max(0, heif_image_handle_get_width(handle.get()));
  std::uint64_t height = std::max(0, heif_image_handle_get_height(handle.get()));
  if (width == 0 || height == 0) return invalid("corrupt HEIF file: no picture size");
  if (width * height > StillImage::kMaximumPixels) return tooLarge(width, height);
  // libheif's planes (up to three bytes a pixel at 8 bits) and its
  // interleaved picture (three more).
  if (!lease) lease = DecodeBudget::shared().acquire(data.size() + width * height * 6 + (std::uint64_t{4} << 20));
  const std::uint64_t reduction = reductionFor(ImageFileFormat::heif, width, height, smallestSide);

  heif_image* rawImage = nullptr;
  result = heif_decode_image(handle.get(), &rawImage, heif_colorspace_RGB, heif_chroma_interleaved_RGB, nullptr);
  std::unique_ptr<heif_image, HeifDeleter> image(rawImage);
  if (result.code != heif_error_Ok) return invalid(std::string("corrupt HEIF file: ") + result.message);
  int stride = 0;
  const std::uint8_t* plane = heif_image_get_plane_readonly(image.get(), heif_channel_interleaved, &stride);
  int planeWidth = heif_image_get_width(image.get(), heif_channel_interleaved);
  int planeHeight = heif_image_get_height(image.get(), heif_channel_interleaved);
  if (!plane || planeWidth <= 0 || planeHeight <= 0) return invalid("corrupt HEIF file: no pixels");
  cv::Mat rgb = reduced(cv::Mat(planeHeight, planeWidth, CV_8UC3, const_cast<std::uint8_t*>(plane), stride), reduction);
  auto buffer = PixelBuffer::create(rgb.cols, rgb.rows, PixelFormat::BGRA32);
  if (!buffer) return Error{Error::Kind::internal, "out of memory"};
  cv::Mat target = wrap(*buffer);
  cv::cvtColor(rgb, target, cv::COLOR_RGB2BGRA);
  return StillImage(std::move(buffer), CGImagePropertyOrientation::up).withReduction(reduction);
}

// Turns stored pixels upright by the EXIF rules (the same steps OpenCV and
// every viewer use).
cv::Mat upright(const cv::Mat& stored, CGImagePropertyOrientation orientation) {
  cv::Mat out;
  switch (orientation) {
    // Shares the stored memory, so a picture that is already upright costs no copy here.
    case CGImagePropertyOrientation::up: return stored;
    case CGImagePropertyOrientation::upMirrored: cv::flip(stored, out, 1); break;
    case CGImagePropertyOrientation::down: cv::flip(stored, out, -1); break;
    case CGImagePropertyOrientation::downMirrored: cv::flip(stored, out, 0); break;
    case CGImagePropertyOrientation::leftMirrored: cv::transpose(stored, out); break;
    case CGImagePropertyOrientation::right: cv::rotate(stored, out, cv::ROTATE_90_CLOCKWISE); break;
    case CGImagePropertyOrientation::rightMirrored:
      cv::transpose(stored, out);
      // Transposing and then flipping both ways mirrors along the other diagonal: in a picture w
      // wide and h high, the pixel at (x, y) ends at (h - 1 - y, w - 1 - x).
      cv::flip(out, out, -1);
      break;
    case CGImagePropertyOrientation::left: cv::rotate(stored, out, cv::ROTATE_90_COUNTERCLOCKWISE); break;
  }
  return out;
}

}  // namespace

// Zero, negative and NaN scales all fail the `> 0` test and become 1, so size() and draw() can
// divide by the scale.
StillImage::StillImage(std::shared_ptr<const PixelBuffer> pixels, CGImagePropertyOrientation orientation, double scale)
    : pixels_(std::move(pixels)), orientation_(orientation), scale_(scale > 0 ? scale : 1.0) {}

// A smallestSide of 0 turns the JPEG reduction off, so the picture decodes at full size.
Result<StillImage> StillImage::contentsOfFile(const std::filesystem::path& path) { return contentsOfFile(path, 0); }

Result<StillImage> StillImage::fromData(std::span<const std::uint8_t> data) { return fromData(data, 0); }

Result<StillImage> StillImage::contentsOfFile(const std::filesystem::path& path, int smallestSide) {
  // The budget is taken once the header is known and before the rest of the
  // file is read, so the file's bytes count too.
  std::optional<DecodeBudget::Lease> lease;
  auto data = ImageFile::read(path, [&](std::span<const std::uint8_t> head, std::uint64_t fileBytes) {
    if (auto bytes = decodingBytes(head, fileBytes, smallestSide)) lease = DecodeBudget::shared().acquire(*bytes);
  });
  if (!data) return data.error();
  return decode(*data, smallestSide, lease);
}

Result<StillImage> StillImage::fromData(std::span<const std::uint8_t> data, int smallestSide) {
  std::optional<DecodeBudget::Lease> lease;
  return decode(data, smallestSide, lease);
}

std::optional<std::uint64_t> StillImage::decodingBytes(std::span<const std::uint8_t> head, std::uint64_t fileBytes,
                                                       int smallestSide) {
  auto header = ImageFileHeader::read(head);
  if (!header) return std::nullopt;
  return decodingBytesOf(*header, head, fileBytes, smallestSide);
}

Result<StillImage> StillImage::decode(std::span<const std::uint8_t> data, int smallestSide,
                                      std::optional<DecodeBudget::Lease>& lease) {
  auto header = ImageFileHeader::read(data);
  if (!header) return header.error();
  if (header->format == ImageFileFormat::heif) return decodeHeif(data, smallestSide, lease);
  if (header->width * header->height > kMaximumPixels) {
    return tooLarge(header->width, header->height);
  }
  if (header->damage) return invalid(*header->damage);
  // Only a file that can hold what it declares reaches a decoder, which
  // allocates and works for the declared size whatever follows.
  if (auto why = header->implausibleFor(data.size())) return invalid(*why);
  if (!lease) lease = DecodeBudget::shared().acquire(*decodingBytesOf(*header, data, data.size(), smallestSide));

  const std::uint64_t reduction = reductionFor(header->format, header->width, header->height, smallestSide);
  if (header->format == ImageFileFormat::png && reduction > 1) {
    // Row by row: the whole picture is never in memory.
    auto buffer = ReducedPng::decode(data, unsigned(reduction));
    if (!buffer) return buffer.error();
    return StillImage(std::move(*buffer), header->orientation).withReduction(reduction);
  }
  // JPEG's DCT scaling decodes straight to 1/2, 1/4 or 1/8 of the size;
  // other formats are decoded whole and then shrunk.
  const std::uint64_t scaled = header->format == ImageFileFormat::jpeg ? reduction : 1;
  const int flags[] = {cv::IMREAD_COLOR, cv::IMREAD_REDUCED_COLOR_2, cv::IMREAD_REDUCED_COLOR_4,
                       cv::IMREAD_REDUCED_COLOR_8};
  const int flag = flags[scaled == 8 ? 3 : scaled == 4 ? 2 : scaled == 2 ? 1 : 0];
  cv::Mat encoded(1, static_cast<int>(data.size()), CV_8UC1, const_cast<std::uint8_t*>(data.data()));
  cv::Mat bgr;
  try {
    bgr = cv::imdecode(encoded, flag | cv::IMREAD_IGNORE_ORIENTATION);
  } catch (const cv::Exception&) {
    bgr.release();
  }
  if (bgr.empty()) return invalid("corrupt or truncated picture");
  if (static_cast<std::uint64_t>(bgr.cols) != reducedSide(header->width, scaled) ||
      static_cast<std::uint64_t>(bgr.rows) != reducedSide(header->height, scaled)) {
    return invalid("corrupt picture (size differs from its header)");
  }
  if (scaled == 1) bgr = reduced(std::move(bgr), reduction);
  auto buffer = bufferFromBgr(bgr);
  if (!buffer) return Error{Error::Kind::internal, "out of memory"};
  return StillImage(std::move(buffer), header->orientation).withReduction(reduction);
}

std::string StillImage::headline(const Error& error) {
  switch (error.kind) {
    case Error::Kind::invalidData:
    case Error::Kind::unsupported: return localizable("StillImage", "This is not a photo Woofsy can read");
    case Error::Kind::tooLarge: return localizable("StillImage", "This photo is too large");
    default: return localizable("StillImage", "This file could not be opened");
  }
}

StillImage::Size StillImage::size() const {
  double width = pixels_->width() / scale_;
  double height = pixels_->height() / scale_;
  // Stored pixels of 4000 x 3000 with a scale of 2 and a quarter turn give 1500 x 2000 points.
  if (swapsDimensions(orientation_)) std::swap(width, height);
  return {width, height};
}

bool StillImage::draw(PixelBuffer& target) const {
  if (pixels_->format() != PixelFormat::BGRA32) return false;
  if (target.width() <= 0 || target.height() <= 0 || target.bytesPerRow() < std::size_t(target.width()) * 4) {
    return false;
  }
  cv::Mat source = upright(wrap(*pixels_), orientation_);
  cv::Mat destination = wrap(target);
  cv::Mat drawn = source;
  if (scale_ != 1.0 || source.cols != target.width() || source.rows != target.height()) {
    // One point per target pixel; anything beyond the target is cut off.
    cv::Mat transform = (cv::Mat_<double>(2, 3) << 1.0 / scale_, 0, 0, 0, 1.0 / scale_, 0);
    int interpolation = scale_ > 1.0 ? cv::INTER_AREA : cv::INTER_LINEAR;
    if (scale_ > 1.0) {
      cv::resize(source, drawn, cv::Size(), 1.0 / scale_, 1.0 / scale_, interpolation);
      drawn = drawn(cv::Rect(0, 0, std::min(drawn.cols, target.width()), std::min(drawn.rows, target.height())));
    } else {
      // Only the part that lands in the target: warpAffine takes no side
      // of 32767 pixels or more, and a panorama may have one.
      const int width = std::min(source.cols, static_cast<int>(std::ceil(target.width() * scale_)) + 2);
      const int height = std::min(source.rows, static_cast<int>(std::ceil(target.height() * scale_)) + 2);
      if (std::max(width, height) >= SHRT_MAX || std::max(target.width(), target.height()) >= SHRT_MAX) return false;
      cv::warpAffine(source(cv::Rect(0, 0, width, height)), drawn, transform, destination.size(), interpolation,
                     cv::BORDER_CONSTANT, cv::Scalar(0, 0, 0, 255));
    }
  }
  cv::Mat region = destination(cv::Rect(0, 0, drawn.cols, drawn.rows));
  if (target.format() == PixelFormat::BGRA32) {
    drawn.copyTo(region);
  } else {
    // BGRA -> ARGB is a byte reversal of each 32-bit pixel; alpha is always
    // opaque here. A plain loop the compiler vectorises beats mixChannels.
    for (int y = 0; y < drawn.rows; ++y) {
      const std::uint8_t* from = drawn.ptr<std::uint8_t>(y);
      std::uint8_t* to = region.ptr<std::uint8_t>(y);
      for (int x = 0; x < drawn.cols * 4; x += 4) {
        std::uint32_t pixel;
        std::memcpy(&pixel, from + x, 4);
        pixel = __builtin_bswap32(pixel);
        std::memcpy(to + x, &pixel, 4);
      }
    }
  }
  return true;
}
