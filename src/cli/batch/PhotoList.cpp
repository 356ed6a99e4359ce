/*
 * Turns the items a user names into a flat list of photo entries, and reads such items from a
 * list. expandPhotoItems sorts items by what stat says they are and hands folders to walk, which
 * calls itself for the folders below and judges regular files by their first bytes. Both share one
 * set of device and inode pairs, so a folder reached twice, through a link or a second item, is
 * walked once. Failures become entries with an error text instead of ending the expansion, and
 * keys are filled in last.
 */
#include "PhotoList.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <utility>

#include "BoundedRead.h"
#include "PhotoKey.h"
#include "Result.h"
#include "TextCase.h"

namespace fs = std::filesystem;

namespace {

using FileId = std::pair<dev_t, ino_t>;

std::string why(int error) { return std::strerror(error); }

// The first kHeadBytes bytes of a regular file, or why it cannot be read.
Result<std::string> head(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return Error{Error::Kind::cannotOpen, "cannot be read: " + why(errno)};
  std::string bytes(kHeadBytes, '\0');
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // A file shorter than kHeadBytes ends the read early, which is no error here: a 5-byte file
  // gives 5 bytes, an empty one an empty string.
  bytes.resize(static_cast<std::size_t>(in.gcount()));
  return bytes;
}

// A name a photo of a supported format goes by, in any case.
bool namedLikePhoto(const std::string& name) {
  const std::string extension = asciiLowercase(fs::path(name).extension().string());
  for (const char* known : {".jpg", ".jpeg", ".jpe", ".png", ".webp", ".bmp", ".tif", ".tiff", ".heic", ".heif", ".hif",
                            ".avif"}) {
    if (extension == known) return true;
  }
  return false;
}

// A folder given as "photos/" must give "photos/a.jpg", not "photos//a.jpg".
std::string joined(const std::string& folder, const std::string& name) {
  return folder.ends_with('/') ? folder + name : folder + "/" + name;
}

using Written = std::function<bool(std::string_view head)>;

// The caller has already put `folder` into `visited`; walk inserts only the folders below it, each
// before it descends, so a link back to a parent finds that parent there and stops.
void walk(const std::string& folder, std::set<FileId>& visited, const Written& written,
          std::vector<PhotoEntry>& out) {
  std::error_code error;
  fs::directory_iterator entries(folder, error);
  if (error) {
    out.push_back({folder, "the folder cannot be read: " + error.message(), {}});
    return;
  }
  std::vector<std::string> names;
  for (auto it = entries; it != fs::directory_iterator(); it.increment(error)) {
    if (error) break;
    std::string name = it->path().filename().string();
    if (!name.starts_with('.')) names.push_back(std::move(name));
  }
  // Looked at after the loop too, since a failed increment may end the loop by turning the
  // iterator into the end one. The names read until then are still used.
  if (error) out.push_back({folder, "the folder cannot be read to its end: " + error.message(), {}});
  // A directory lists its names in no fixed order; sorting makes runs repeatable. The comparison
  // is by bytes, so "B.jpg" comes before "a.jpg".
  std::sort(names.begin(), names.end());
  for (const auto& name : names) {
    std::string path = joined(folder, name);
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) continue;  // a dangling link: nothing to identify
    if (S_ISDIR(status.st_mode)) {
      if (visited.insert({status.st_dev, status.st_ino}).second) walk(path, visited, written, out);
    } else if (S_ISREG(status.st_mode)) {
      auto bytes = head(path);
      if (!bytes) {
        out.push_back({path, bytes.error().message, {}});
      } else if (written && written(*bytes)) {
        // Asked before the content is judged, because a picture the program wrote starts like a
        // photo as well.
        continue;
      } else if (startsLikePhoto(*bytes) || (bytes->empty() && namedLikePhoto(name))) {
        // An empty file has no content to judge: by its name it was a photo
        // (a copy cut short, a download that failed), and it fails on its
        // own line like any photo that cannot be read.
        out.push_back({path, std::nullopt, {}});
      }
    }
    // FIFOs, sockets and devices inside a folder are no photos; skipped.
  }
}

}  // namespace

bool startsLikePhoto(std::string_view b) {
  // The offset check keeps substr from throwing on a short head; a magic that is cut off simply
  // compares unequal.
  auto at = [&](std::size_t offset, std::string_view magic) {
    return offset <= b.size() && b.substr(offset, magic.size()) == magic;
  };
  if (at(0, "\xFF\xD8\xFF")) return true;                    // JPEG
  if (at(0, "\x89PNG\r\n\x1A\n")) return true;               // PNG
  if (at(0, "RIFF") && at(8, "WEBP")) return true;           // WebP
  if (at(0, "BM") && b.size() >= 14) return true;            // BMP
  // The length is given because a plain literal would end at its NUL.
  if (at(0, std::string_view("II*\0", 4)) || at(0, std::string_view("MM\0*", 4))) return true;  // TIFF
  if (at(4, "ftyp")) {                                       // HEIF family
    for (std::string_view brand : {"heic", "heix", "heim", "heis", "hevc", "hevx", "mif1", "msf1", "avif"}) {
      if (at(8, brand)) return true;
    }
  }
  return false;
}

std::vector<PhotoEntry> expandPhotoItems(const std::vector<std::string>& items, const Written& written) {
  std::vector<PhotoEntry> out;
  std::set<FileId> visited;
  for (const auto& item : items) {
    // Tested before stat, so a file really called "-" has to be named "./-".
    if (item == "-") {
      out.push_back({item, std::nullopt, {}});
      continue;
    }
    struct stat status {};
    if (::stat(item.c_str(), &status) != 0) {
      out.push_back({item, "cannot be opened: " + why(errno), {}});
    } else if (S_ISDIR(status.st_mode)) {
      if (visited.insert({status.st_dev, status.st_ino}).second) walk(item, visited, written, out);
    } else if (S_ISREG(status.st_mode)) {
      out.push_back({item, std::nullopt, {}});
    } else {
      out.push_back({item, "not a photo file (a FIFO, socket or device)", {}});
    }
  }
  // One pass at the end gives failed entries and those added by walk their key too.
  for (auto& entry : out) entry.uri = fileUri(photoKey(entry.path));
  return out;
}

// With a NUL in the text, newlines and CRs belong to the names. Otherwise "a\r\n\nb" gives "a" and
// "b": the CR goes, and the empty line is dropped.
std::vector<std::string> photoNamesIn(std::string_view text) {
  const char separator = text.find('\0') != std::string_view::npos ? '\0' : '\n';
  std::vector<std::string> names;
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find(separator, start);
    if (end == std::string_view::npos) end = text.size();
    std::string name(text.substr(start, end - start));
    if (separator == '\n' && name.ends_with('\r')) name.pop_back();
    if (!name.empty()) names.push_back(std::move(name));
    start = end + 1;
  }
  return names;
}

Result<std::vector<std::string>> readPhotoList(const std::string& file) {
  const std::string what = "a list of photos";
  auto text = file == "-" ? readWholeStream(STDIN_FILENO, kLargestPhotoList, what)
                          : readWholeFile(file, kLargestPhotoList, what);
  if (!text) return text.error();
  return photoNamesIn(*text);
}
