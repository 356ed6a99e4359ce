#include "HeatMapFile.h"

#include <sys/stat.h>
#include <zlib.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <optional>
#include <string_view>

#include "Shard.h"

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kSignature("\x89PNG\r\n\x1A\n", 8);
constexpr const char* kSoftwareKey = "Software";
constexpr const char* kSoftware = "woofsy-cli identify --heatmap";
constexpr const char* kSourceKey = "Source";
// Our marks sit right after the header chunk; this much of a file holds them.
constexpr std::size_t kMarksWithin = 64 << 10;

std::uint32_t bigEndian(const std::uint8_t* bytes) {
  return std::uint32_t{bytes[0]} << 24 | std::uint32_t{bytes[1]} << 16 | std::uint32_t{bytes[2]} << 8 | bytes[3];
}

void appendBigEndian(std::vector<std::uint8_t>& out, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(value >> shift));
}

// A tEXt chunk: keyword, NUL, text (PNG wants Latin-1; the URI is ASCII).
void appendTextChunk(std::vector<std::uint8_t>& out, const std::string& key, const std::string& text) {
  std::vector<std::uint8_t> body = {'t', 'E', 'X', 't'};
  body.insert(body.end(), key.begin(), key.end());
  body.push_back(0);
  body.insert(body.end(), text.begin(), text.end());
  appendBigEndian(out, static_cast<std::uint32_t>(body.size() - 4));
  out.insert(out.end(), body.begin(), body.end());
  appendBigEndian(out, static_cast<std::uint32_t>(::crc32(0, body.data(), static_cast<uInt>(body.size()))));
}

// The text of the tEXt chunk `key` among the chunks of `png` before the
// image data; none when there is none or the file is no PNG.
std::optional<std::string> textChunk(const std::vector<std::uint8_t>& png, const std::string& key) {
  if (png.size() < kSignature.size() ||
      std::string_view(reinterpret_cast<const char*>(png.data()), kSignature.size()) != kSignature) {
    return std::nullopt;
  }
  std::size_t at = kSignature.size();
  while (at + 12 <= png.size()) {
    const std::uint32_t length = bigEndian(&png[at]);
    const std::string_view type(reinterpret_cast<const char*>(&png[at + 4]), 4);
    if (type == "IDAT" || length > png.size() - at - 12) return std::nullopt;
    if (type == "tEXt") {
      std::string_view body(reinterpret_cast<const char*>(&png[at + 8]), length);
      const auto nul = body.find('\0');
      if (nul != std::string_view::npos && body.substr(0, nul) == key) return std::string(body.substr(nul + 1));
    }
    at += 12 + length;
  }
  return std::nullopt;
}

}  // namespace

namespace HeatMapFile {

std::string pathFor(const std::string& folder, const PhotoEntry& photo) {
  std::string name = "standard-input";
  if (photo.path != "-") {
    char digits[17];
    std::snprintf(digits, sizeof digits, "%016llx", static_cast<unsigned long long>(Shard::hash(photo.uri)));
    name = fs::path(photo.path).stem().string() + "-" + std::string(digits, 12);
  }
  return (fs::path(folder) / (name + ".png")).string();
}

std::vector<std::uint8_t> marked(const std::vector<std::uint8_t>& png, const std::string& uri) {
  // Signature, then the header chunk (length, type, 13 bytes, CRC).
  constexpr std::size_t kAfterHeader = 8 + 4 + 4 + 13 + 4;
  if (png.size() < kAfterHeader) return png;
  std::vector<std::uint8_t> out(png.begin(), png.begin() + kAfterHeader);
  appendTextChunk(out, kSoftwareKey, kSoftware);
  appendTextChunk(out, kSourceKey, uri);
  out.insert(out.end(), png.begin() + kAfterHeader, png.end());
  return out;
}

bool isMarked(std::string_view head) {
  // The mark follows the header chunk: 8 bytes of signature and 25 of the
  // header, then a text chunk of 12 bytes of frame around its text.
  static_assert(8 + 25 + 12 + std::char_traits<char>::length(kSoftwareKey) + 1 +
                    std::char_traits<char>::length(kSoftware) <=
                kHeadBytes);
  return textChunk(std::vector<std::uint8_t>(head.begin(), head.end()), kSoftwareKey) == kSoftware;
}

Status mayReplace(const fs::path& path, const std::string& uri) {
  struct stat status {};
  if (::lstat(path.c_str(), &status) != 0) {
    if (errno == ENOENT) return Done{};
    return Error{Error::Kind::cannotOpen, path.string() + ": cannot be checked: " + std::strerror(errno)};
  }
  const auto refuse = [&](const std::string& why) {
    return Error{Error::Kind::writeFailed, path.string() + " " + why + "; left alone, no heat map written"};
  };
  if (!S_ISREG(status.st_mode)) return refuse("exists and is not a regular file");
  std::ifstream in(path, std::ios::binary);
  std::vector<std::uint8_t> head(kMarksWithin);
  in.read(reinterpret_cast<char*>(head.data()), static_cast<std::streamsize>(head.size()));
  head.resize(static_cast<std::size_t>(in.gcount()));
  if (textChunk(head, kSoftwareKey) != kSoftware) return refuse("exists and is not a heat map Woofsy wrote");
  if (textChunk(head, kSourceKey) != uri) return refuse("is the heat map of another photo");
  return Done{};
}

}  // namespace HeatMapFile
