#include "TiffFile.h"

#include <tiffio.h>

#include <algorithm>
#include <cstring>
#include <mutex>

namespace {

struct Source {
  std::span<const std::uint8_t> data;
  toff_t at = 0;
};

tmsize_t readFrom(thandle_t handle, void* into, tmsize_t count) {
  auto* source = static_cast<Source*>(handle);
  if (count <= 0 || source->at >= source->data.size()) return 0;
  const auto n = std::min<toff_t>(toff_t(count), source->data.size() - source->at);
  std::memcpy(into, source->data.data() + source->at, n);
  source->at += n;
  return tmsize_t(n);
}
tmsize_t refuseWrite(thandle_t, void*, tmsize_t) { return 0; }
toff_t seekTo(thandle_t handle, toff_t offset, int whence) {
  auto* source = static_cast<Source*>(handle);
  const toff_t base = whence == SEEK_CUR ? source->at : whence == SEEK_END ? source->data.size() : 0;
  source->at = base + offset;
  return source->at;
}
int closeNothing(thandle_t) { return 0; }
toff_t sizeOf(thandle_t handle) { return static_cast<Source*>(handle)->data.size(); }
int mapNothing(thandle_t, void**, toff_t*) { return 0; }
void unmapNothing(thandle_t, void*, toff_t) {}

Error corrupt() { return {Error::Kind::invalidData, "corrupt or truncated picture"}; }

}  // namespace

namespace TiffFile {

Result<std::shared_ptr<PixelBuffer>> decode(std::span<const std::uint8_t> data) {
  // libtiff prints every complaint on stderr; the caller says once why a
  // photo cannot be read.
  static std::once_flag silenced;
  std::call_once(silenced, [] {
    TIFFSetErrorHandler(nullptr);
    TIFFSetWarningHandler(nullptr);
  });
  Source source{data};
  // "m": never map the caller's bytes as a file.
  TIFF* tiff = TIFFClientOpen("photo", "rm", &source, readFrom, refuseWrite, seekTo, closeNothing, sizeOf, mapNothing,
                              unmapNothing);
  if (!tiff) return corrupt();
  std::shared_ptr<PixelBuffer> buffer;
  char why[1024] = {};
  TIFFRGBAImage image{};
  bool decoded = false;
  if (TIFFRGBAImageOK(tiff, why) && TIFFRGBAImageBegin(&image, tiff, 1, why)) {
    // Stored order: the orientation tag is applied with the other formats'.
    image.req_orientation = ORIENTATION_TOPLEFT;
    image.orientation = ORIENTATION_TOPLEFT;
    if (image.width > 0 && image.height > 0 && image.width <= 0x7fffffff && image.height <= 0x7fffffff) {
      buffer = PixelBuffer::create(int(image.width), int(image.height), PixelFormat::BGRA32);
    }
    if (buffer) {
      // libtiff writes packed 32-bit pixels with no row padding; rows are
      // spread to the buffer's stride afterwards, from the last up.
      auto* raster = reinterpret_cast<std::uint32_t*>(buffer->baseAddress());
      decoded = TIFFRGBAImageGet(&image, raster, image.width, image.height) != 0;
    }
    TIFFRGBAImageEnd(&image);
  }
  TIFFClose(tiff);
  if (!buffer || !decoded) return corrupt();
  const std::size_t packed = std::size_t(buffer->width()) * 4;
  for (int y = buffer->height() - 1; y >= 0; --y) {
    std::uint8_t* row = buffer->row(y);
    std::memmove(row, buffer->baseAddress() + packed * std::size_t(y), packed);
    // TIFFGetR and friends: red in the lowest byte, then green, blue, alpha.
    for (std::size_t x = 0; x < packed; x += 4) {
      std::swap(row[x], row[x + 2]);
      row[x + 3] = 255;
    }
  }
  return buffer;
}

}  // namespace TiffFile
