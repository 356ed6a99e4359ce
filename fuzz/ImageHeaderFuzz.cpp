// The photo header reader: formats, sizes, EXIF orientation and the
// plausibility of a file's size for the picture it declares.

#include <span>
#include <string>

#include "FuzzTargets.h"
#include "ImageFileHeader.h"

int fuzzImageHeader(const std::uint8_t* data, std::size_t size) {
  std::span<const std::uint8_t> bytes(data, size);
  if (auto header = ImageFileHeader::read(bytes)) {
    static_cast<void>(header->implausibleFor(size));
  }
  static_cast<void>(ImageFileHeader::sniff(bytes));
  static_cast<void>(exifOrientation(bytes));
  return 0;
}

WOOFSY_FUZZ_MAIN(fuzzImageHeader)
