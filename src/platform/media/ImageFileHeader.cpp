/*
 * Recognises a picture format by its first bytes and reads size, orientation and signs of damage
 * from the header without decoding pixels. ImageFileHeader::read() calls sniff() and then the
 * reader for that format; JPEG, PNG, WebP and TIFF orientation all ends up in the same small TIFF
 * reader. A header that cannot be used is an error, while a file that seems cut short still yields
 * a header with damage set. That matters for callers passing only the start of a file, as
 * ImageFile::read does: damage may then just mean the rest was not supplied.
 */
#include "ImageFileHeader.h"

#include <algorithm>
#include <cstring>

namespace {

using Bytes = std::span<const std::uint8_t>;

// False when the text would run past the end, so callers may probe beyond short data. strlen stops
// at a zero byte, so signatures containing one need separate byte checks, as TiffReader::open()
// does for "MM".
bool startsWith(Bytes data, std::size_t at, const char* text) {
  std::size_t n = std::strlen(text);
  return at + n <= data.size() && std::memcmp(data.data() + at, text, n) == 0;
}

// These readers do not check bounds; each caller must have made sure the bytes exist.
std::uint32_t be16(Bytes d, std::size_t at) { return (d[at] << 8) | d[at + 1]; }
std::uint32_t be32(Bytes d, std::size_t at) {
  return (std::uint32_t(d[at]) << 24) | (d[at + 1] << 16) | (d[at + 2] << 8) | d[at + 3];
}
std::uint32_t le16(Bytes d, std::size_t at) { return d[at] | (d[at + 1] << 8); }
std::uint32_t le24(Bytes d, std::size_t at) { return d[at] | (d[at + 1] << 8) | (d[at + 2] << 16); }
std::uint32_t le32(Bytes d, std::size_t at) {
  return d[at] | (d[at + 1] << 8) | (d[at + 2] << 16) | (std::uint32_t(d[at + 3]) << 24);
}

// Every header fault is the content's: the file opened, but is no photo we can read.
Error fail(const char* why) { return Error{Error::Kind::invalidData, why}; }

// A minimal reader of TIFF structure: byte order, first directory, entries.
struct TiffReader {
  Bytes data;
  bool little = true;

  // Must succeed before tag() is used: it sets the byte order and guarantees the 8 bytes that hold
  // the directory offset.
  bool open() {
    if (data.size() < 8) return false;
    if (startsWith(data, 0, "II*")) little = true;
    else if (startsWith(data, 0, "MM") && data[2] == 0 && data[3] == 42) little = false;
    else return false;
    return little ? data[3] == 0 : true;
  }
  std::uint32_t u16(std::size_t at) const { return little ? le16(data, at) : be16(data, at); }
  std::uint32_t u32(std::size_t at) const { return little ? le32(data, at) : be32(data, at); }

  // The value of a SHORT or LONG entry of the first directory.
  std::optional<std::uint32_t> tag(std::uint32_t wanted) const {
    std::uint32_t ifd = u32(4);
    // An offset below 8 would point into the TIFF header itself. The sum is done in 64 bits so
    // that a huge offset cannot wrap past the check.
    if (ifd < 8 || std::uint64_t(ifd) + 2 > data.size()) return std::nullopt;
    std::uint32_t count = u16(ifd);
    for (std::uint32_t i = 0; i < count; ++i) {
      // Entries are 12 bytes each, after a 2-byte count: with the directory at 8, entry 1 starts
      // at 22. A count larger than the data ends the search at the first entry that does not fit.
      std::size_t entry = ifd + 2 + std::size_t(i) * 12;
      if (entry + 12 > data.size()) return std::nullopt;
      if (u16(entry) != wanted) continue;
      std::uint32_t type = u16(entry + 2);
      if (type == 3) return u16(entry + 8);  // SHORT, left-justified in the value field
      if (type == 4) return u32(entry + 8);  // LONG
      return std::nullopt;
    }
    return std::nullopt;
  }
};

// A missing or out-of-range value counts as upright, so a bad orientation never makes a picture
// unreadable.
CGImagePropertyOrientation fromTag(std::optional<std::uint32_t> value) {
  if (value && *value >= 1 && *value <= 8) return static_cast<CGImagePropertyOrientation>(*value);
  return CGImagePropertyOrientation::up;
}

// EXIF payloads are TIFF data, usually behind an "Exif\0\0" prefix.
CGImagePropertyOrientation exifPayloadOrientation(Bytes payload) {
  // Six bytes are skipped: the four letters and the two bytes after them. A payload without the
  // prefix is read as TIFF directly.
  if (startsWith(payload, 0, "Exif") && payload.size() >= 6) payload = payload.subspan(6);
  return exifOrientation(payload);
}

Result<ImageFileHeader> readJpeg(Bytes d) {
  ImageFileHeader header;
  header.format = ImageFileFormat::jpeg;
  bool haveSize = false;
  bool haveExif = false;
  // Starts after the two-byte start-of-image marker that sniff() has already matched.
  std::size_t pos = 2;
  while (true) {
    if (pos + 1 >= d.size()) return fail("truncated JPEG header");
    if (d[pos] != 0xFF) return fail("corrupt JPEG header");
    std::uint8_t marker = d[pos + 1];
    if (marker == 0xFF) {  // fill byte
      ++pos;
      continue;
    }
    // These markers stand alone with no length field, so reading one would misplace every later
    // segment.
    if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
      pos += 2;
      continue;
    }
    if (marker == 0xD9) return fail("JPEG without image data");
    if (pos + 4 > d.size()) return fail("truncated JPEG header");
    // The length counts its own two bytes but not the marker. A length of 17 gives a 15-byte
    // segment, and the next marker is 19 bytes after this one.
    std::size_t length = be16(d, pos + 2);
    if (length < 2 || pos + 2 + length > d.size()) return fail("truncated JPEG header");
    Bytes segment = d.subspan(pos + 4, length - 2);
    // C4, C8 and CC lie in the frame range but are not frame headers (Huffman tables, a reserved
    // code, arithmetic conditioning). With those out, C9 and above are the arithmetic-coded
    // frames.
    bool startOfFrame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
    if (startOfFrame && !haveSize) {
      if (segment.size() < 5) return fail("corrupt JPEG frame header");
      header.arithmeticCoded = marker >= 0xC9;
      // Byte 0 is the sample precision; height comes before width. Bytes 07 80 read as 1920.
      header.height = be16(segment, 1);
      header.width = be16(segment, 3);
      haveSize = true;
    } else if (marker == 0xE1 && !haveExif && startsWith(segment, 0, "Exif")) {
      header.orientation = exifPayloadOrientation(segment);
      haveExif = true;
    } else if (marker == 0xDA) {
      if (!haveSize || header.width == 0 || header.height == 0) return fail("corrupt JPEG frame header");
      // Entropy-coded data escapes every 0xFF, so an end-of-image marker after
      // the first scan can only be the real one: without it the file was cut.
      static constexpr std::uint8_t kEnd[] = {0xFF, 0xD9};
      auto scan = d.subspan(pos + 2 + length);
      if (std::search(scan.begin(), scan.end(), std::begin(kEnd), std::end(kEnd)) == scan.end()) {
        header.damage = "truncated JPEG (no end-of-image marker)";
      }
      return header;
    }
    pos += 2 + length;
  }
}

Result<ImageFileHeader> readPng(Bytes d) {
  ImageFileHeader header;
  header.format = ImageFileFormat::png;
  // 33 bytes are the 8-byte signature plus the whole IHDR chunk: length 4, type 4, data 13,
  // checksum 4.
  if (d.size() < 33 || !startsWith(d, 12, "IHDR")) return fail("truncated PNG header");
  header.width = be32(d, 16);
  header.height = be32(d, 20);
  if (header.width == 0 || header.height == 0) return fail("corrupt PNG header");
  bool ended = false;
  for (std::size_t pos = 8; pos + 8 <= d.size();) {
    std::uint64_t length = be32(d, pos);
    // A chunk takes 12 bytes besides its data, so IHDR at 8 with length 13 leads to 33. A chunk
    // running past the data ends the walk with ended still false, which becomes damage and not an
    // error.
    if (pos + 12 + length > d.size()) break;
    if (startsWith(d, pos + 4, "eXIf")) header.orientation = exifOrientation(d.subspan(pos + 8, length));
    if (startsWith(d, pos + 4, "IEND")) {
      ended = true;
      break;
    }
    pos += 12 + length;
  }
  if (!ended) header.damage = "truncated PNG (no end chunk)";
  return header;
}

Result<ImageFileHeader> readWebp(Bytes d) {
  ImageFileHeader header;
  header.format = ImageFileFormat::webp;
  if (d.size() < 30) return fail("truncated WebP header");
  // The RIFF size leaves out the first 8 bytes. Anything in the data beyond the declared size is
  // ignored.
  std::uint64_t declared = std::uint64_t(le32(d, 4)) + 8;
  if (declared > d.size()) {
    header.damage = "truncated WebP file";
    declared = d.size();
  }
  bool haveSize = false;
  for (std::size_t pos = 12; pos + 8 <= declared;) {
    std::uint64_t length = le32(d, pos + 4);
    if (pos + 8 + length > declared) {
      header.damage = "truncated WebP file";
      // The chunk is cut to what is present, so a size near its start can still be read. The loop
      // condition keeps this subtraction from going below zero.
      length = declared - pos - 8;
    }
    Bytes chunk = d.subspan(pos + 8, length);
    if (!haveSize && startsWith(d, pos, "VP8X") && chunk.size() >= 10) {
      // The canvas size is stored minus one in 24 bits. Because the first size found wins, a VP8X
      // chunk ahead of the image data decides.
      header.width = std::uint64_t(le24(chunk, 4)) + 1;
      header.height = std::uint64_t(le24(chunk, 7)) + 1;
      haveSize = true;
    } else if (!haveSize && startsWith(d, pos, "VP8 ") && chunk.size() >= 10) {
      if (chunk[3] != 0x9D || chunk[4] != 0x01 || chunk[5] != 0x2A) return fail("corrupt WebP frame");
      // The low 14 bits are the size; the upper two are a scaling hint and are masked off.
      header.width = le16(chunk, 6) & 0x3FFF;
      header.height = le16(chunk, 8) & 0x3FFF;
      haveSize = true;
    } else if (!haveSize && startsWith(d, pos, "VP8L") && chunk.size() >= 5) {
      if (chunk[0] != 0x2F) return fail("corrupt WebP frame");
      // Width and height, each minus one, are packed as 14 bits apiece from the lowest bit up: 639
      // in the low 14 bits means a width of 640.
      std::uint32_t bits = le32(chunk, 1);
      header.width = (bits & 0x3FFF) + 1;
      header.height = ((bits >> 14) & 0x3FFF) + 1;
      haveSize = true;
    } else if (startsWith(d, pos, "EXIF")) {
      header.orientation = exifPayloadOrientation(chunk);
    }
    // Chunks are padded to an even length: 5 data bytes advance 8 + 5 + 1 = 14.
    pos += 8 + length + (length & 1);
  }
  if (!haveSize || header.width == 0 || header.height == 0) return fail("corrupt WebP header");
  return header;
}

Result<ImageFileHeader> readBmp(Bytes d) {
  ImageFileHeader header;
  header.format = ImageFileFormat::bmp;
  if (d.size() < 26) return fail("truncated BMP header");
  std::uint32_t infoSize = le32(d, 14);
  // The 12-byte header is the old form with 16-bit width and height.
  if (infoSize == 12) {
    header.width = le16(d, 18);
    header.height = le16(d, 20);
  } else {
    if (d.size() < 30) return fail("truncated BMP header");
    auto width = static_cast<std::int32_t>(le32(d, 18));
    auto height = static_cast<std::int32_t>(le32(d, 22));
    // A negative width becomes 0 and is refused below. A negative height marks rows stored
    // top-down, so its magnitude is used; widening first lets even the lowest 32-bit value be
    // negated.
    header.width = width < 0 ? 0 : std::uint64_t(width);
    header.height = height < 0 ? std::uint64_t(-std::int64_t(height)) : std::uint64_t(height);
    std::uint32_t bitsPerPixel = le16(d, 28);
    std::uint32_t compression = d.size() >= 34 ? le32(d, 30) : 0;
    header.bmpCompression = compression;
    // Uncompressed pixel rows have a known size: a file shorter than that was cut.
    if (compression == 0 && bitsPerPixel >= 1 && bitsPerPixel <= 32) {
      // Rows are padded to 4 bytes: 5 pixels of 24 bits are 120 bits, which gives 16 bytes.
      std::uint64_t row = (header.width * bitsPerPixel + 31) / 32 * 4;
      // Capping the offset at the data size keeps the subtraction below from wrapping. Dividing by
      // row, and not multiplying by height, avoids overflow: 1000 bytes left at 16 per row hold 62
      // rows.
      std::uint64_t offset = std::min<std::uint64_t>(le32(d, 10), d.size());
      if (row != 0 && header.height > (d.size() - offset) / row) header.damage = "truncated BMP file";
    }
  }
  if (header.width == 0 || header.height == 0) return fail("corrupt BMP header");
  return header;
}

Result<ImageFileHeader> readTiff(Bytes d) {
  ImageFileHeader header;
  header.format = ImageFileFormat::tiff;
  TiffReader tiff{d};
  if (!tiff.open()) return fail("corrupt TIFF header");
  // 256 and 257 are TIFF's width and length tags, and 274 is orientation.
  auto width = tiff.tag(256);
  auto height = tiff.tag(257);
  if (!width || !height || *width == 0 || *height == 0) return fail("corrupt TIFF header");
  header.width = *width;
  header.height = *height;
  header.orientation = fromTag(tiff.tag(274));
  return header;
}

bool isHeif(Bytes d) {
  if (d.size() < 12 || !startsWith(d, 4, "ftyp")) return false;
  std::uint64_t boxSize = std::min<std::uint64_t>(be32(d, 0), d.size());
  static const char* const kBrands[] = {"heic", "heix", "heim", "heis", "hevc", "hevx", "mif1", "msf1"};
  // The major brand is at 8 and the compatible brands start at 16, four bytes each; one match is
  // enough. The capped box size keeps the scan inside both the box and the data.
  for (std::size_t at = 8; at + 4 <= boxSize; at += 4) {
    if (at == 12) continue;  // minor version, not a brand
    for (const char* brand : kBrands) {
      if (startsWith(d, at, brand)) return true;
    }
  }
  return false;
}

}  // namespace

CGImagePropertyOrientation exifOrientation(std::span<const std::uint8_t> tiff) {
  TiffReader reader{tiff};
  if (!reader.open()) return CGImagePropertyOrientation::up;
  return fromTag(reader.tag(274));
}

// Looks at signatures only. A match does not promise a usable header: "MM" alone is taken as TIFF
// here, and readTiff() may still refuse it.
std::optional<ImageFileFormat> ImageFileHeader::sniff(std::span<const std::uint8_t> d) {
  if (d.size() >= 3 && d[0] == 0xFF && d[1] == 0xD8 && d[2] == 0xFF) return ImageFileFormat::jpeg;
  if (startsWith(d, 0, "\x89PNG\r\n\x1a\n")) return ImageFileFormat::png;
  if (startsWith(d, 0, "RIFF") && startsWith(d, 8, "WEBP")) return ImageFileFormat::webp;
  if (startsWith(d, 0, "BM")) return ImageFileFormat::bmp;
  if (startsWith(d, 0, "II*") || startsWith(d, 0, "MM")) return ImageFileFormat::tiff;
  if (isHeif(d)) return ImageFileFormat::heif;
  return std::nullopt;
}

Result<ImageFileHeader> ImageFileHeader::read(std::span<const std::uint8_t> d) {
  auto format = sniff(d);
  if (!format) return fail(kUnknownFormat);
  switch (*format) {
    case ImageFileFormat::jpeg: return readJpeg(d);
    case ImageFileFormat::png: return readPng(d);
    case ImageFileFormat::webp: return readWebp(d);
    case ImageFileFormat::bmp: return readBmp(d);
    case ImageFileFormat::tiff: return readTiff(d);
    // HEIF is recognised but not parsed, so its header has only the format filled in.
    case ImageFileFormat::heif: break;
  }
  ImageFileHeader header;
  header.format = ImageFileFormat::heif;
  return header;
}

// Gives a reason when the file is too small for the size it declares, or nothing when it is
// plausible or its format has no rule here. fileBytes should be the size of the whole file.
std::optional<std::string> ImageFileHeader::implausibleFor(std::uint64_t fileBytes) const {
  const std::uint64_t pixels = width * height;
  bool plausible = true;
  switch (format) {
    case ImageFileFormat::jpeg:
      // Huffman coding spends at least one bit on every 8 x 8 block of the
      // first component in its first scan, progressive or not. Arithmetic
      // coding can spend less, so it is left to the pixel limit.
      if (!arithmeticCoded) plausible = fileBytes * 8 >= ((width + 7) / 8) * ((height + 7) / 8);
      break;
    case ImageFileFormat::png:
      // Each row is a filter byte and at least one bit per pixel, and
      // deflate shrinks nothing by more than 1032 to 1.
      plausible = fileBytes * 1032 >= height * (1 + (width + 7) / 8);
      break;
    case ImageFileFormat::bmp:
      // A run-length pair names at most 255 pixels in two bytes.
      if (bmpCompression == 1 || bmpCompression == 2) plausible = fileBytes * 128 >= pixels;
      break;
    default:
      break;
  }
  if (plausible) return std::nullopt;
  return "corrupt picture (its " + std::to_string(fileBytes) + " bytes cannot hold the " + std::to_string(width) +
         " x " + std::to_string(height) + " pixels it declares)";
}
