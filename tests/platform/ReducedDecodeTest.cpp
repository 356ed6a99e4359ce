// Photos decoded for a classifier within a memory budget: a PNG shrunk row
// by row as it is read, whatever its encoding, and the budget decodes on
// many threads share.

#include <gtest/gtest.h>
#include <png.h>

#include <atomic>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "DecodeBudget.h"
#include "ReducedPng.h"
#include "StillImage.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

struct Encoding {
  const char* name;
  int colour;  // PNG_COLOR_TYPE_*
  int depth;
  bool interlaced;
};

// A picture every pixel of which differs from its neighbours, so a block
// taken from the wrong place shows: red rises along x, green along y, blue
// with both. Grey encodings keep the green channel.
std::uint8_t sample(std::uint32_t x, std::uint32_t y, int channel) {
  switch (channel) {
    case 0: return std::uint8_t(x * 7 + y);
    case 1: return std::uint8_t(y * 5 + x / 3);
    default: return std::uint8_t(x * y + 11);
  }
}

void appendBytes(png_structp png, png_bytep data, png_size_t length) {
  auto* out = static_cast<Bytes*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + length);
}

// The picture encoded as `encoding`, written with libpng as any program
// would (and so with each pass of an interlaced one).
Bytes encode(const Encoding& encoding, std::uint32_t width, std::uint32_t height, bool zeros = false) {
  Bytes out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return {};
  }
  png_set_write_fn(png, &out, appendBytes, nullptr);
  png_set_compression_level(png, 1);
  png_set_IHDR(png, info, width, height, encoding.depth, encoding.colour,
               encoding.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  std::vector<png_color> palette(256);
  for (int i = 0; i < 256; ++i) palette[i] = {std::uint8_t(i), std::uint8_t(255 - i), std::uint8_t(i * 3)};
  if (encoding.colour == PNG_COLOR_TYPE_PALETTE) png_set_PLTE(png, info, palette.data(), 256);
  png_write_info(png, info);
  const int passes = png_set_interlace_handling(png);
  const int channels = encoding.colour == PNG_COLOR_TYPE_RGB         ? 3
                       : encoding.colour == PNG_COLOR_TYPE_RGB_ALPHA ? 4
                       : encoding.colour == PNG_COLOR_TYPE_GRAY      ? 1
                                                                     : 1;
  const int bytes = encoding.depth / 8;
  std::vector<std::uint8_t> row(std::size_t(width) * channels * bytes);
  for (int pass = 0; pass < passes; ++pass) {
    for (std::uint32_t y = 0; y < height; ++y) {
      for (std::uint32_t x = 0; x < width && !zeros; ++x) {
        for (int c = 0; c < channels; ++c) {
          std::uint8_t value = encoding.colour == PNG_COLOR_TYPE_GRAY ? sample(x, y, 1)
                               : encoding.colour == PNG_COLOR_TYPE_PALETTE ? sample(x, y, 0)
                               : c == 3 ? std::uint8_t(x)  // alpha, dropped
                                        : sample(x, y, c);
          std::uint8_t* at = row.data() + (std::size_t(x) * channels + c) * bytes;
          at[0] = value;
          if (bytes == 2) at[1] = std::uint8_t(value ^ 0x5a);  // the low byte, dropped
        }
      }
      png_write_row(png, row.data());
    }
  }
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return out;
}

// The BGR the decoder must see at (x, y) for `encoding`.
std::array<int, 3> bgrAt(const Encoding& encoding, std::uint32_t x, std::uint32_t y) {
  if (encoding.colour == PNG_COLOR_TYPE_GRAY) return {sample(x, y, 1), sample(x, y, 1), sample(x, y, 1)};
  if (encoding.colour == PNG_COLOR_TYPE_PALETTE) {
    const int i = sample(x, y, 0);
    return {std::uint8_t(i * 3), 255 - i, i};
  }
  return {sample(x, y, 2), sample(x, y, 1), sample(x, y, 0)};
}

}  // namespace

TEST(ReducedPng, EveryPixelIsTheMeanOfItsBlockWhateverTheEncoding) {
  const Encoding encodings[] = {
      {"8-bit RGB", PNG_COLOR_TYPE_RGB, 8, false},
      {"8-bit RGBA", PNG_COLOR_TYPE_RGB_ALPHA, 8, false},
      {"16-bit RGB", PNG_COLOR_TYPE_RGB, 16, false},
      {"8-bit grey", PNG_COLOR_TYPE_GRAY, 8, false},
      {"16-bit grey", PNG_COLOR_TYPE_GRAY, 16, false},
      {"palette", PNG_COLOR_TYPE_PALETTE, 8, false},
      {"interlaced RGB", PNG_COLOR_TYPE_RGB, 8, true},
      {"interlaced palette", PNG_COLOR_TYPE_PALETTE, 8, true},
  };
  // Neither side a multiple of the reduction: the blocks at the right and
  // bottom edges are smaller.
  const std::uint32_t width = 203, height = 157;
  for (const auto& encoding : encodings) {
    for (unsigned reduction : {1u, 4u, 7u}) {
      SCOPED_TRACE(std::string(encoding.name) + ", reduction " + std::to_string(reduction));
      const Bytes png = encode(encoding, width, height);
      auto decoded = ReducedPng::decode(png, reduction);
      ASSERT_TRUE(decoded) << decoded.error().message;
      const PixelBuffer& buffer = **decoded;
      ASSERT_EQ(buffer.width(), int((width + reduction - 1) / reduction));
      ASSERT_EQ(buffer.height(), int((height + reduction - 1) / reduction));
      int worst = 0;
      for (int y = 0; y < buffer.height(); ++y) {
        for (int x = 0; x < buffer.width(); ++x) {
          std::array<double, 3> sum{};
          int count = 0;
          for (std::uint32_t sy = y * reduction; sy < std::min(height, (y + 1) * reduction); ++sy) {
            for (std::uint32_t sx = x * reduction; sx < std::min(width, (x + 1) * reduction); ++sx, ++count) {
              auto bgr = bgrAt(encoding, sx, sy);
              for (int c = 0; c < 3; ++c) sum[c] += bgr[c];
            }
          }
          for (int c = 0; c < 3; ++c) worst = std::max(worst, std::abs(buffer.row(y)[x * 4 + c] - int(sum[c] / count + 0.5)));
          ASSERT_EQ(buffer.row(y)[x * 4 + 3], 255);
        }
      }
      EXPECT_LE(worst, 0);
    }
  }
}

TEST(ReducedPng, ACutOrDamagedPngIsRefused) {
  const Bytes png = encode({"8-bit RGB", PNG_COLOR_TYPE_RGB, 8, false}, 64, 48);
  Bytes cut(png.begin(), png.begin() + long(png.size() / 2));
  Bytes damaged = png;
  damaged[damaged.size() / 2] ^= 0xff;  // inside the pixel data: its CRC no longer matches
  for (const Bytes& bad : {cut, damaged}) {
    auto decoded = ReducedPng::decode(bad, 2);
    ASSERT_FALSE(decoded);
    EXPECT_EQ(decoded.error().message, "corrupt or truncated picture");
  }
}

// A 100-megapixel PNG of zeros is a megabyte or so: decoded whole it
// took a gigabyte. Decoded for a classifier it comes out as the classifier
// needs it, and what the decode holds beside the file is a few megabytes.
TEST(ReducedPng, AHundredMegapixelPngDecodesForAClassifierWithinAFewMegabytes) {
  const Bytes zeros = encode({"8-bit RGB", PNG_COLOR_TYPE_RGB, 8, false}, 10000, 10000, true);
  ASSERT_LT(zeros.size(), std::size_t{2} << 20);
  auto bytes = StillImage::decodingBytes(zeros, zeros.size(), 512);
  ASSERT_TRUE(bytes);
  EXPECT_LT(*bytes - zeros.size(), std::uint64_t{4} << 20);
  auto image = StillImage::fromData(zeros, 512);
  ASSERT_TRUE(image) << image.error().message;
  EXPECT_EQ(image->size().width, 527);  // 10000 / 19, the largest factor that keeps 512
  EXPECT_EQ(image->size().height, 527);

  // A panorama keeps no more than 2 megapixels, whatever its shorter side.
  const Bytes panorama = encode({"8-bit RGB", PNG_COLOR_TYPE_RGB, 8, false}, 40000, 600, true);
  auto wide = StillImage::fromData(panorama, 512);
  ASSERT_TRUE(wide) << wide.error().message;
  EXPECT_LE(wide->size().width * wide->size().height, 2'000'000);
  EXPECT_EQ(wide->size().width, 40000 / 4);
}

TEST(DecodeBudget, LeasesShareTheBudgetAndOneLargerThanItTakesItAll) {
  DecodeBudget budget(100);
  auto first = budget.tryAcquire(60);
  ASSERT_TRUE(first);
  EXPECT_FALSE(budget.tryAcquire(60)) << "only 40 are free";
  EXPECT_FALSE(budget.tryAcquire(500)) << "the whole budget is not free";
  auto second = budget.tryAcquire(40);
  ASSERT_TRUE(second);
  EXPECT_EQ(budget.freeBytes(), 0u);
  first->release();
  second.reset();
  auto whole = budget.tryAcquire(500);
  ASSERT_TRUE(whole);
  EXPECT_EQ(whole->bytes(), 100u);
  whole.reset();
  EXPECT_EQ(budget.freeBytes(), 100u);
}

TEST(DecodeBudget, AWaitingDecodeGoesOnOnlyOnceAnotherReleasesItsShare) {
  DecodeBudget budget(100);
  auto held = budget.acquire(70);
  std::atomic<bool> released{false};
  bool releasedFirst = false;
  std::thread waiting([&] {
    auto lease = budget.acquire(50);
    releasedFirst = released.load();
  });
  released = true;
  held.release();
  waiting.join();
  EXPECT_TRUE(releasedFirst);
  EXPECT_EQ(budget.freeBytes(), 100u);
}
