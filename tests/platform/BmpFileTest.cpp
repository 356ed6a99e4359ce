#include <gtest/gtest.h>

#include <sys/resource.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "BmpFile.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using Bgr = std::array<std::uint8_t, 3>;

void put32(Bytes& bytes, std::uint32_t value) {
  for (int b = 0; b < 4; ++b) bytes.push_back(std::uint8_t(value >> (8 * b)));
}
void put16(Bytes& bytes, std::uint32_t value) {
  bytes.push_back(std::uint8_t(value));
  bytes.push_back(std::uint8_t(value >> 8));
}

struct Bitmap {
  std::int32_t width, height;  // a negative height is stored top-down
  std::uint16_t bits;
  std::uint32_t compression = 0;
  std::vector<std::uint32_t> palette;  // 0x00RRGGBB
  std::vector<std::uint32_t> masks;    // red, green, blue bit fields
  Bytes pixels;
};

// A file with a 40-byte info header, masks and palette after it.
Bytes file(const Bitmap& b) {
  Bytes out{'B', 'M'};
  const std::uint32_t offset = 14 + 40 + std::uint32_t(b.masks.size() * 4 + b.palette.size() * 4);
  put32(out, offset + std::uint32_t(b.pixels.size()));
  put32(out, 0);
  put32(out, offset);
  put32(out, 40);
  put32(out, std::uint32_t(b.width));
  put32(out, std::uint32_t(b.height));
  put16(out, 1);
  put16(out, b.bits);
  put32(out, b.compression);
  put32(out, std::uint32_t(b.pixels.size()));
  put32(out, 2835), put32(out, 2835);
  put32(out, std::uint32_t(b.palette.size())), put32(out, 0);
  for (auto mask : b.masks) put32(out, mask);
  for (auto colour : b.palette) put32(out, colour);
  out.insert(out.end(), b.pixels.begin(), b.pixels.end());
  return out;
}

constexpr Bgr kBlack{0, 0, 0}, kWhite{255, 255, 255}, kRed{0, 0, 255}, kGreen{0, 255, 0}, kBlue{255, 0, 0};
const std::vector<std::uint32_t> kPalette{0x000000, 0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF};

}  // namespace

// Every coding the reader knows, each with the smallest picture that shows
// its layout: row order and padding, palette indices, bit fields, runs.
TEST(BmpFile, EveryCodingReadsToTheSamePixels) {
  struct Case {
    std::string name;
    Bitmap bitmap;
    std::vector<std::vector<Bgr>> rows;  // expected, top row first
  };
  const std::vector<Case> cases{
      {"8-bit palette, bottom-up, rows padded to four bytes",
       {3, 2, 8, 0, kPalette, {}, {1, 2, 3, 0, 4, 0, 1, 0}},
       {{kBlue, kBlack, kWhite}, {kWhite, kRed, kGreen}}},
      {"1-bit palette", {3, 1, 1, 0, {0x000000, 0xFFFFFF}, {}, {0b10100000, 0, 0, 0}}, {{kWhite, kBlack, kWhite}}},
      {"4-bit palette, top-down", {3, -2, 4, 0, kPalette, {}, {0x12, 0x30, 0, 0, 0x40, 0x10, 0, 0}},
       {{kWhite, kRed, kGreen}, {kBlue, kBlack, kWhite}}},
      {"16-bit 5-5-5", {2, 1, 16, 0, {}, {}, {0x00, 0x7C, 0x1F, 0x00}}, {{kRed, kBlue}}},
      {"16-bit 5-6-5 bit fields", {2, 1, 16, 3, {}, {0xF800, 0x07E0, 0x001F}, {0xE0, 0x07, 0x00, 0xF8}},
       {{kGreen, kRed}}},
      {"24-bit", {2, 1, 24, 0, {}, {}, {255, 0, 0, 0, 0, 255, 0, 0}}, {{kBlue, kRed}}},
      {"32-bit, the fourth byte ignored", {2, 1, 32, 0, {}, {}, {0, 255, 0, 7, 255, 255, 255, 0}}, {{kGreen, kWhite}}},
      {"32-bit bit fields in another order",
       {1, 1, 32, 3, {}, {0x000000FF, 0x0000FF00, 0x00FF0000}, {255, 0, 0, 0}},
       {{kRed}}},
      // Three literal pixels (padded to an even count of bytes), the end of
      // a line, a jump of one column, a run of one, the end of the bitmap:
      // skipped pixels keep the first colour.
      {"8-bit runs", {3, 2, 8, 1, kPalette, {}, {0, 3, 2, 2, 1, 0, 0, 0, 0, 2, 1, 0, 1, 3, 0, 1}},
       {{kBlack, kGreen, kBlack}, {kRed, kRed, kWhite}}},
      {"4-bit runs", {3, -1, 4, 2, kPalette, {}, {3, 0x12, 0, 1}}, {{kWhite, kRed, kWhite}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto decoded = BmpFile::decode(file(c.bitmap));
    ASSERT_TRUE(decoded) << decoded.error().message;
    const PixelBuffer& picture = **decoded;
    ASSERT_EQ(picture.width(), int(c.rows.front().size()));
    ASSERT_EQ(picture.height(), int(c.rows.size()));
    for (int y = 0; y < picture.height(); ++y) {
      for (int x = 0; x < picture.width(); ++x) {
        const std::uint8_t* pixel = picture.row(y) + x * 4;
        EXPECT_EQ((Bgr{pixel[0], pixel[1], pixel[2]}), c.rows[std::size_t(y)][std::size_t(x)]) << x << ", " << y;
        EXPECT_EQ(pixel[3], 255);
      }
    }
  }
}

// A hostile file never reads past its end: each cut or unknown coding is
// refused with the reason.
TEST(BmpFile, CutOrUnknownBitmapsAreRefused) {
  Bytes rows = file({4, 4, 24, 0, {}, {}, Bytes(48, 9)});
  rows.resize(rows.size() - 1);
  Bytes runs = file({4, 4, 8, 1, kPalette, {}, {4, 1, 0, 0, 4, 1}});  // two lines, then nothing
  Bytes literal = file({8, 1, 8, 1, kPalette, {}, {0, 8, 1, 1}});      // eight literal pixels, two there
  Bytes delta = file({4, 4, 8, 1, kPalette, {}, {0, 2}});              // a jump without its offsets
  Bytes coding = file({2, 2, 24, 4, {}, {}, Bytes(16, 0)});            // JPEG inside a bitmap
  Bytes depth = file({2, 2, 7, 0, {}, {}, Bytes(16, 0)});
  Bytes width = file({0, 2, 24, 0, {}, {}, Bytes(16, 0)});
  struct Case {
    const char* name;
    const Bytes& bytes;
    const char* message;
  };
  for (const auto& c : {Case{"rows cut short", rows, "corrupt BMP file: truncated pixels"},
                        Case{"runs without an end", runs, "corrupt BMP file: truncated pixels"},
                        Case{"a literal run cut short", literal, "corrupt BMP file: truncated pixels"},
                        Case{"a jump cut short", delta, "corrupt BMP file: truncated pixels"},
                        Case{"an embedded JPEG", coding, "unsupported BMP coding"},
                        Case{"seven bits a pixel", depth, "unsupported BMP coding"},
                        Case{"no width", width, "corrupt BMP file: no picture size"}}) {
    auto decoded = BmpFile::decode(c.bytes);
    ASSERT_FALSE(decoded) << c.name;
    EXPECT_EQ(decoded.error().kind, Error::Kind::invalidData) << c.name;
    EXPECT_EQ(decoded.error().message, c.message) << c.name;
  }
}

// A few bytes that declare a narrow picture of millions of rows: refused
// before the picture is made, which would take gigabytes (each row of the
// picture is padded to 64 bytes) only to find the rows missing.
TEST(BmpFile, AFewBytesDeclaringMillionsOfRowsAreRefusedBeforeThePictureIsMade) {
  const Bytes tall = file({1, 60'000'000, 32, 0, {}, {}, Bytes(64, 9)});
  rusage before{};
  ::getrusage(RUSAGE_SELF, &before);
  auto decoded = BmpFile::decode(tall);
  rusage after{};
  ::getrusage(RUSAGE_SELF, &after);
  ASSERT_FALSE(decoded);
  EXPECT_EQ(decoded.error().message, "corrupt BMP file: truncated pixels");
  EXPECT_LT(after.ru_maxrss - before.ru_maxrss, 256 * 1024) << "kB at the peak";
}
