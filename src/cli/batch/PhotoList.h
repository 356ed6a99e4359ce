#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Result.h"

// What identify works through: the photos named on the command line or in a
// list, with every folder among them walked.
//
// Plain functions of the main thread; they read the file system and nothing else.

// One photo to identify, or an entry that could not be used (its own error
// line in the report).
struct PhotoEntry {
  std::string path;  // as given, or the folder as given joined with the names below it; "-" is standard input
  std::optional<std::string> error;
  std::string uri;  // the photo's key in reports (PhotoKey.h)
};

// Each item in order, with its key: a file as it is (whatever it holds: a file named on
// purpose is tried, and fails on its own line); "-" as standard input; a
// folder walked depth-first in name order, taking the files whose content
// starts like a photo (JPEG, PNG, WebP, BMP, TIFF, HEIF) and the empty files
// named like one (each fails on its own line), skipping names that
// start with a dot and every folder already walked (symbolic-link loops);
// anything else (missing, a FIFO, a device, an unreadable folder or file)
// an entry with its error. A file inside a folder that `written` says the
// program wrote itself (shown the file's first kHeadBytes bytes) is skipped:
// a rerun would take its own heat maps for the user's photos.
inline constexpr std::size_t kHeadBytes = 128;
std::vector<PhotoEntry> expandPhotoItems(const std::vector<std::string>& items,
                                         const std::function<bool(std::string_view head)>& written = {});

// The longest list of photos read (some two million paths).
inline constexpr std::size_t kLargestPhotoList = std::size_t{256} << 20;

// The names in a list: NUL-separated when the text holds a NUL (find
// -print0), else one per line (a CR before the newline dropped). Empty names
// are skipped.
std::vector<std::string> photoNamesIn(std::string_view list);

// The names in the list file `file` ("-": standard input), read within
// kLargestPhotoList.
Result<std::vector<std::string>> readPhotoList(const std::string& file);

// Whether `head` (a file's first bytes, at least 12 when the file has them)
// starts like a photo of a supported format.
bool startsLikePhoto(std::string_view head);
