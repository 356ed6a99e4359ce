/*
 * Streams a PNG held in memory into a smaller BGRA picture by summing the pixels of each block and
 * dividing once the block is complete. decode() owns libpng's structures and the Work that
 * decodeRows() fills; addRow() accumulates samples and emitRow() writes their means. An error
 * raised while rows are read jumps back to decodeRows(), which returns false, and decode() then
 * frees the structures and reports the failure.
 */
#include "ReducedPng.h"

#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstring>
#include <vector>

namespace {

struct Source {
  std::span<const std::uint8_t> data;
  std::size_t at = 0;
};

void readFromMemory(png_structp png, png_bytep into, png_size_t count) {
  auto* source = static_cast<Source*>(png_get_io_ptr(png));
  // `at` never passes the end, so the subtraction cannot wrap, and png_error does not return, so
  // the copy never runs short.
  if (source->data.size() - source->at < count) png_error(png, "truncated");
  std::memcpy(into, source->data.data() + source->at, count);
  source->at += count;
}

void quiet(png_structp, png_const_charp) {}

// libpng requires that an error handler not return; the message is dropped and only the failure
// reaches decode().
void fail(png_structp png, png_const_charp) { png_longjmp(png, 1); }

// Everything the decoding keeps, outside decodeRows, whose frame libpng's
// longjmp leaves: nothing there needs a destructor.
struct Work {
  unsigned reduction = 1;
  std::uint32_t width = 0, height = 0;
  std::uint32_t outWidth = 0, outHeight = 0;
  bool interlaced = false;
  std::vector<std::uint8_t> row;     // one row of the picture, BGR
  std::vector<std::uint32_t> sums;   // per output pixel and channel: one band of rows, or all (interlaced)
  std::shared_ptr<PixelBuffer> out;
};

// The number of picture pixels in output pixel (x, y)'s block.
std::uint32_t blockArea(const Work& work, std::uint32_t x, std::uint32_t y) {
  // Edge blocks are smaller: at width 10 and reduction 4, output column 2 covers 10 - 8 = 2
  // columns.
  const std::uint32_t w = std::min(work.reduction, work.width - x * work.reduction);
  const std::uint32_t h = std::min(work.reduction, work.height - y * work.reduction);
  return w * h;
}

void emitRow(Work& work, std::uint32_t outY, const std::uint32_t* sums) {
  std::uint8_t* target = work.out->row(static_cast<int>(outY));
  for (std::uint32_t x = 0; x < work.outWidth; ++x) {
    const std::uint32_t area = blockArea(work, x, outY);
    // Adding half the area rounds to nearest: a sum of 10 over 4 pixels gives (10 + 2) / 4 = 3.
    for (int c = 0; c < 3; ++c) target[x * 4 + c] = static_cast<std::uint8_t>((sums[x * 3 + c] + area / 2) / area);
    target[x * 4 + 3] = 255;
  }
}

// Adds `count` BGR pixels, the picture's at columns first, first + step, ...,
// into `sums` (one output row's).
void addRow(const Work& work, const std::uint8_t* pixels, std::uint32_t count, std::uint32_t first, std::uint32_t step,
            std::uint32_t* sums) {
  for (std::uint32_t i = 0; i < count; ++i) {
    // With reduction 4, first 4 and step 8, the second pixel is column 12, so block 3, whose sums
    // start at index 9.
    std::uint32_t* sum = sums + (first + i * step) / work.reduction * 3;
    sum[0] += pixels[i * 3];
    sum[1] += pixels[i * 3 + 1];
    sum[2] += pixels[i * 3 + 2];
  }
}

bool decodeRows(png_structp png, png_infop info, Work& work) {
  // Must come before the first libpng read, since every later png_error, libpng's or ours, lands
  // here.
  if (setjmp(png_jmpbuf(png))) return false;
  png_read_info(png, info);
  png_uint_32 width = 0, height = 0;
  int depth = 0, colour = 0, interlace = 0;
  png_get_IHDR(png, info, &width, &height, &depth, &colour, &interlace, nullptr, nullptr);
  // These bring every colour type to 8-bit BGR. They must be requested before
  // png_read_update_info, which works out the row layout that the check and the row allocation
  // below rely on.
  png_set_strip_16(png);
  png_set_strip_alpha(png);
  png_set_palette_to_rgb(png);
  png_set_expand_gray_1_2_4_to_8(png);
  png_set_gray_to_rgb(png);
  png_set_bgr(png);
  png_read_update_info(png, info);
  if (png_get_channels(png, info) != 3 || png_get_bit_depth(png, info) != 8) png_error(png, "unexpected layout");
  work.width = width;
  work.height = height;
  work.interlaced = interlace == PNG_INTERLACE_ADAM7;
  work.outWidth = (width + work.reduction - 1) / work.reduction;
  work.outHeight = (height + work.reduction - 1) / work.reduction;
  work.out = PixelBuffer::create(static_cast<int>(work.outWidth), static_cast<int>(work.outHeight), PixelFormat::BGRA32);
  if (!work.out) png_error(png, "out of memory");
  // A full-width row also holds any row of an interlaced pass, as those are never wider.
  work.row.resize(png_get_rowbytes(png, info));
  // Rows in order need sums for one band only; interlaced passes return to the same block later,
  // so every output row keeps its sums.
  work.sums.assign(std::size_t(work.outWidth) * 3 * (work.interlaced ? work.outHeight : 1), 0);

  if (!work.interlaced) {
    for (std::uint32_t y = 0; y < height; ++y) {
      png_read_row(png, work.row.data(), nullptr);
      addRow(work, work.row.data(), width, 0, 1, work.sums.data());
      // The last band may be short: height 10 with reduction 4 emits after rows 3, 7 and 9.
      // Clearing the sums keeps one band out of the next.
      if ((y + 1) % work.reduction == 0 || y + 1 == height) {
        emitRow(work, y / work.reduction, work.sums.data());
        std::fill(work.sums.begin(), work.sums.end(), 0u);
      }
    }
  } else {
    // Without libpng's interlace handling each pass comes as a small
    // picture of its own; its pixels go to their places' blocks.
    for (int pass = 0; pass < 7; ++pass) {
      const std::uint32_t columns = PNG_PASS_COLS(width, pass), rows = PNG_PASS_ROWS(height, pass);
      // libpng delivers no rows for an empty pass, such as the second one of a picture 4 pixels
      // wide; reading here would take a row belonging to a later pass.
      if (columns == 0 || rows == 0) continue;
      for (std::uint32_t passRow = 0; passRow < rows; ++passRow) {
        png_read_row(png, work.row.data(), nullptr);
        const std::uint32_t y = PNG_ROW_FROM_PASS_ROW(passRow, pass);
        addRow(work, work.row.data(), columns, PNG_COL_FROM_PASS_COL(0, pass), 1u << PNG_PASS_COL_SHIFT(pass),
               work.sums.data() + std::size_t(y / work.reduction) * work.outWidth * 3);
      }
    }
    // No block is sure to be complete until the last pass has been added.
    for (std::uint32_t y = 0; y < work.outHeight; ++y) {
      emitRow(work, y, work.sums.data() + std::size_t(y) * work.outWidth * 3);
    }
  }
  return true;
}

}  // namespace

namespace ReducedPng {

// `reduction` must not be zero here, while decode() raises zero to 1. For 1000 x 1000 at reduction
// 4, not interlaced, this is 16000 + 3000 + 250000 bytes plus 1 MiB; interlaced, the sums grow
// from 3000 to 750000.
std::uint64_t workingBytes(std::uint64_t width, std::uint64_t height, unsigned reduction, bool interlaced) {
  const std::uint64_t outWidth = (width + reduction - 1) / reduction, outHeight = (height + reduction - 1) / reduction;
  // Two rows of 16-bit RGBA (libpng's and ours), the sums, the result.
  return width * 16 + outWidth * 12 * (interlaced ? outHeight : 1) + outWidth * outHeight * 4 + (std::uint64_t{1} << 20);
}

Result<std::shared_ptr<PixelBuffer>> decode(std::span<const std::uint8_t> data, unsigned reduction) {
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, fail, quiet);
  if (!png) return Error{Error::Kind::internal, "out of memory"};
  png_infop info = png_create_info_struct(png);
  Source source{data};
  Work work;
  work.reduction = std::max(1u, reduction);
  bool decoded = false;
  if (info) {
    png_set_read_fn(png, &source, readFromMemory);
    decoded = decodeRows(png, info, work);
  }
  // Remembered first because png_destroy_read_struct sets `info` to null.
  const bool made = info != nullptr;
  png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
  if (!made) return Error{Error::Kind::internal, "out of memory"};
  if (!decoded) return Error{Error::Kind::invalidData, "corrupt or truncated picture"};
  return std::move(work.out);
}

}  // namespace ReducedPng
