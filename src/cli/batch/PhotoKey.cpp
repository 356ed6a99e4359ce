#include "PhotoKey.h"

#include <cstdlib>
#include <filesystem>
#include <memory>

namespace {

constexpr std::string_view kScheme = "file://";

bool keptAsIs(unsigned char byte) {
  if ((byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') || (byte >= '0' && byte <= '9')) return true;
  // The percent sign is not in this list, so a literal one becomes %25 and decoding stays
  // unambiguous.
  return std::string_view("-._~/!$&'()*+,;=:@").find(static_cast<char>(byte)) != std::string_view::npos;
}

int hexValue(char digit) {
  if (digit >= '0' && digit <= '9') return digit - '0';
  if (digit >= 'A' && digit <= 'F') return digit - 'A' + 10;
  if (digit >= 'a' && digit <= 'f') return digit - 'a' + 10;
  return -1;
}

}  // namespace

std::string photoKey(const std::string& path) {
  if (path == "-") return path;
  // realpath follows symbolic links, so different routes to one file give one key. Where it fails,
  // as for a missing file, the path is made absolute and tidied as text alone, with links
  // unresolved.
  std::unique_ptr<char, decltype(&std::free)> resolved(::realpath(path.c_str(), nullptr), &std::free);
  if (resolved) return resolved.get();
  std::error_code error;
  auto absolute = std::filesystem::absolute(path, error);
  return (error ? std::filesystem::path(path) : absolute).lexically_normal().string();
}

std::string fileUri(std::string_view absolutePath) {
  if (absolutePath == "-") return "-";
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string uri(kScheme);
  // Unsigned, since a negative byte would index kDigits out of range. A space, 0x20, becomes %20.
  for (unsigned char byte : absolutePath) {
    if (keptAsIs(byte)) {
      uri += static_cast<char>(byte);
    } else {
      uri += '%';
      uri += kDigits[byte >> 4];
      uri += kDigits[byte & 15];
    }
  }
  return uri;
}

std::optional<std::string> pathOfFileUri(std::string_view uri) {
  if (uri == "-") return "-";
  // A slash must follow the scheme directly, so a URI with a host name is refused.
  if (!uri.starts_with(kScheme) || !uri.substr(kScheme.size()).starts_with('/')) return std::nullopt;
  std::string path;
  for (std::size_t i = kScheme.size(); i < uri.size(); ++i) {
    if (uri[i] != '%') {
      path += uri[i];
      continue;
    }
    // Both digits must be present: a URI ending in "%4" is refused, while "%20" decodes as 2 * 16
    // + 0 = 32, a space.
    if (i + 2 >= uri.size()) return std::nullopt;
    const int high = hexValue(uri[i + 1]);
    const int low = hexValue(uri[i + 2]);
    if (high < 0 || low < 0) return std::nullopt;
    path += static_cast<char>(high * 16 + low);
    i += 2;
  }
  return path;
}
