/*
 * Decodes a BMP picture held in memory into a new BGRA32 pixel buffer. The headers are read first
 * into a Bitmap, which holds the size, row order, palette or channel masks, and pixel offset; one
 * of two readers then draws from it, for run-length codes or for plain rows. The readers index the
 * palette unchecked and rely on the header step to have checked the coding and filled every entry.
 * The plain-row reader also has no bounds checks, so decode() must compare the file's length with
 * the picture's size before calling it.
 */
#include "BmpFile.h"

#include <array>
#include <bit>
#include <vector>

namespace {

using Bytes = std::span<const std::uint8_t>;

// Neither reader checks bounds; callers make sure the bytes exist. The result is 32 bits wide so
// that le32 can shift the upper half without losing it.
std::uint32_t le16(Bytes d, std::size_t at) { return std::uint32_t(d[at]) | std::uint32_t(d[at + 1]) << 8; }
std::uint32_t le32(Bytes d, std::size_t at) { return le16(d, at) | le16(d, at + 2) << 16; }

Error corrupt(const char* why) { return {Error::Kind::invalidData, std::string("corrupt BMP file: ") + why}; }

constexpr std::uint32_t kRgb = 0, kRle8 = 1, kRle4 = 2, kBitFields = 3;

// One channel of a bit-field pixel, scaled to eight bits.
struct Field {
  std::uint32_t mask = 0;
  int shift = 0;
  std::uint32_t top = 0;  // the channel's largest value
  static Field of(std::uint32_t mask) {
    // A zero mask needs its own case: countr_zero would give 32, and shifting a 32-bit value by
    // that much is undefined.
    Field field{mask, mask ? std::countr_zero(mask) : 0, 0};
    field.top = mask >> field.shift;
    return field;
  }
  std::uint8_t operator()(std::uint32_t pixel) const {
    if (!top) return 0;
    // Adding top / 2 rounds to nearest. With mask 0x03E0 the shift is 5 and top is 31, so a
    // channel value of 16 gives (4080 + 15) / 31 = 132.
    return std::uint8_t((((pixel & mask) >> shift) * 255 + top / 2) / top);
  }
};

// Once read, both sizes are positive. Depths up to 8 bits use the palette, 16 and 32 use the
// fields, and 24 uses neither.
struct Bitmap {
  std::int64_t width = 0, height = 0;
  bool bottomUp = true;
  std::uint32_t bits = 0, compression = kRgb;
  std::array<Field, 3> fields;  // red, green, blue
  std::vector<std::array<std::uint8_t, 3>> palette;  // blue, green, red
  std::size_t pixels = 0;  // where the pixel data starts
};

Result<Bitmap> readHeaders(Bytes d) {
  // 26 bytes are the 14-byte file header plus the smallest info header, 12 bytes.
  if (d.size() < 26 || d[0] != 'B' || d[1] != 'M') return corrupt("no bitmap header");
  Bitmap bitmap;
  const std::uint32_t infoSize = le32(d, 14);
  if (infoSize < 12 || 14 + std::uint64_t(infoSize) > d.size()) return corrupt("truncated header");
  std::size_t paletteEntry = 4;
  // The 12-byte header has unsigned 16-bit sizes and palette entries of three bytes instead of
  // four.
  if (infoSize == 12) {
    bitmap.width = le16(d, 18);
    bitmap.height = le16(d, 20);
    bitmap.bits = le16(d, 24);
    paletteEntry = 3;
  } else {
    if (infoSize < 40) return corrupt("unknown header");
    bitmap.width = std::int32_t(le32(d, 18));
    bitmap.height = std::int32_t(le32(d, 22));
    bitmap.bits = le16(d, 28);
    bitmap.compression = le32(d, 30);
  }
  // A negative height marks rows stored top first. The 64-bit field lets even the lowest 32-bit
  // value be negated; decode() then rejects it as too large.
  if (bitmap.height < 0) {
    bitmap.bottomUp = false;
    bitmap.height = -bitmap.height;
  }
  if (bitmap.width <= 0 || bitmap.height <= 0) return corrupt("no picture size");
  std::size_t at = 14 + infoSize;
  const auto c = bitmap.compression;
  // The readers depend on these pairings: run-length data is 4 or 8 bits deep, and readRows'
  // default case sees only 16 or 32.
  const bool valid = (c == kRgb && (bitmap.bits == 1 || bitmap.bits == 4 || bitmap.bits == 8 || bitmap.bits == 16 ||
                                    bitmap.bits == 24 || bitmap.bits == 32)) ||
                     (c == kRle8 && bitmap.bits == 8) || (c == kRle4 && bitmap.bits == 4) ||
                     (c == kBitFields && (bitmap.bits == 16 || bitmap.bits == 32));
  if (!valid) return Error{Error::Kind::invalidData, "unsupported BMP coding"};
  if (bitmap.bits == 16 || bitmap.bits == 32) {
    std::uint32_t masks[3] = {0x7C00, 0x03E0, 0x001F};  // 5-5-5, the plain 16-bit layout
    if (bitmap.bits == 32) masks[0] = 0xFF0000, masks[1] = 0xFF00, masks[2] = 0xFF;
    if (c == kBitFields) {
      // Version 2 headers and later hold the masks; a 40-byte one has them after it.
      const std::size_t from = infoSize >= 52 ? 54 : at;
      if (from + 12 > d.size()) return corrupt("truncated bit fields");
      for (int i = 0; i < 3; ++i) masks[i] = le32(d, from + 4 * std::size_t(i));
      if (infoSize < 52) at += 12;
    }
    for (int i = 0; i < 3; ++i) bitmap.fields[std::size_t(i)] = Field::of(masks[i]);
  }
  if (bitmap.bits <= 8) {
    std::uint64_t count = infoSize >= 40 ? le32(d, 46) : 0;
    // Zero stands for a full palette, and larger counts are cut to that: at 4 bits, both 0 and 300
    // become 16.
    if (count == 0 || count > (1u << bitmap.bits)) count = 1u << bitmap.bits;
    // A palette cut short keeps the entries there are; missing ones read black.
    for (std::uint64_t i = 0; i < count && at + paletteEntry <= d.size(); ++i, at += paletteEntry) {
      bitmap.palette.push_back({d[at], d[at + 1], d[at + 2]});
    }
    bitmap.palette.resize(1u << bitmap.bits, {0, 0, 0});
  }
  bitmap.pixels = le32(d, 10);
  if (bitmap.pixels >= d.size()) return corrupt("no pixels");
  return bitmap;
}

void put(std::uint8_t* target, const std::array<std::uint8_t, 3>& bgr) {
  target[0] = bgr[0], target[1] = bgr[1], target[2] = bgr[2], target[3] = 255;
}

// The bytes of one stored row: its bits, padded to four bytes.
std::uint64_t strideOf(const Bitmap& b) { return (std::uint64_t(b.width) * b.bits + 31) / 32 * 4; }

Status readRows(Bytes d, const Bitmap& b, PixelBuffer& out) {
  // Five 24-bit pixels take 120 bits: (120 + 31) / 32 * 4 = 16 bytes, the last one padding.
  const std::uint64_t stride = strideOf(b);
  for (std::int64_t line = 0; line < b.height; ++line) {
    const std::uint8_t* from = d.data() + b.pixels + stride * std::uint64_t(line);
    std::uint8_t* to = out.row(int(b.bottomUp ? b.height - 1 - line : line));
    for (std::int64_t x = 0; x < b.width; ++x, to += 4) {
      switch (b.bits) {
        // The leftmost pixel sits in the highest bit: x = 10 reads byte 1, shifted right by 5.
        case 1: put(to, b.palette[(from[x >> 3] >> (7 - (x & 7))) & 1]); break;
        case 4: put(to, b.palette[(from[x >> 1] >> (x & 1 ? 0 : 4)) & 15]); break;
        case 8: put(to, b.palette[from[x]]); break;
        case 24: put(to, {from[x * 3], from[x * 3 + 1], from[x * 3 + 2]}); break;
        default: {
          const std::uint32_t pixel = b.bits == 16 ? le16(Bytes(from, stride), std::size_t(x) * 2)
                                                   : le32(Bytes(from, stride), std::size_t(x) * 4);
          put(to, {b.fields[2](pixel), b.fields[1](pixel), b.fields[0](pixel)});
        }
      }
    }
  }
  return Done{};
}

// Run-length coded rows: pixels a code skips keep the first palette colour.
Status readRuns(Bytes d, const Bitmap& b, PixelBuffer& out) {
  for (int y = 0; y < out.height(); ++y) {
    for (int x = 0; x < out.width(); ++x) put(out.row(y) + x * 4, b.palette[0]);
  }
  const bool four = b.compression == kRle4;
  std::size_t at = b.pixels;
  std::int64_t x = 0, line = 0;
  auto draw = [&](std::uint32_t index) {
    // Pixels beyond the right edge are dropped, but x still advances, so an overlong run does not
    // wrap onto the next line.
    if (x < b.width && line < b.height) {
      put(out.row(int(b.bottomUp ? b.height - 1 - line : line)) + x * 4, b.palette[index]);
    }
    ++x;
  };
  while (line < b.height) {
    if (at + 2 > d.size()) return corrupt("truncated pixels");
    const std::uint32_t count = d[at], value = d[at + 1];
    at += 2;
    if (count > 0) {
      // Four-bit runs alternate the two halves of the byte: count 5 with value 0x12 draws 1, 2, 1,
      // 2, 1.
      for (std::uint32_t i = 0; i < count; ++i) draw(four ? (i & 1 ? value & 15 : value >> 4) : value);
    } else if (value == 0) {
      x = 0, ++line;
    } else if (value == 1) {
      return Done{};
    } else if (value == 2) {
      if (at + 2 > d.size()) return corrupt("truncated pixels");
      // Moves right and on by whole lines without drawing; passing the last line ends the loop.
      x += d[at], line += d[at + 1];
      at += 2;
    } else {
      const std::size_t bytes = four ? (value + 1) / 2 : value;
      if (at + bytes > d.size()) return corrupt("truncated pixels");
      for (std::uint32_t i = 0; i < value; ++i) {
        draw(four ? (i & 1 ? d[at + i / 2] & 15 : d[at + i / 2] >> 4) : d[at + i]);
      }
      // Five 4-bit pixels fill 3 bytes, so the position moves by 4. If that padding byte is
      // absent, the check at the top of the loop reports the truncation.
      at += (bytes + 1) / 2 * 2;  // runs of literal pixels end on a 16-bit boundary
    }
  }
  return Done{};
}

}  // namespace

namespace BmpFile {

Result<std::shared_ptr<PixelBuffer>> decode(std::span<const std::uint8_t> data) {
  auto bitmap = readHeaders(data);
  if (!bitmap) return bitmap.error();
  // Keeps the int casts below in range, and the stride times the height within 64 bits.
  if (bitmap->width > 0x7fffffff || bitmap->height > 0x7fffffff) return corrupt("too large");
  // Run-length data can be far shorter than the picture it describes, so it skips the length check
  // and readRuns checks as it goes.
  const bool runs = bitmap->compression == kRle8 || bitmap->compression == kRle4;
  // Rows stored as they are must all be in the file before the picture is
  // made: a few hundred bytes declaring millions of rows would otherwise
  // cost the memory of the whole picture first.
  if (!runs && strideOf(*bitmap) * std::uint64_t(bitmap->height) > data.size() - bitmap->pixels) {
    return corrupt("truncated pixels");
  }
  auto out = PixelBuffer::create(int(bitmap->width), int(bitmap->height), PixelFormat::BGRA32);
  if (!out) return Error{Error::Kind::internal, "out of memory"};
  Status read = runs ? readRuns(data, *bitmap, *out) : readRows(data, *bitmap, *out);
  if (!read) return read.error();
  return out;
}

}  // namespace BmpFile
