#pragma once

#include <istream>
#include <optional>
#include <string>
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
};

// Each item in order: a file as it is (whatever it holds: a file named on
// purpose is tried, and fails on its own line); "-" as standard input; a
// folder walked depth-first in name order, taking the files whose content
// starts like a photo (JPEG, PNG, WebP, BMP, TIFF, HEIF), skipping names that
// start with a dot and every folder already walked (symbolic-link loops);
// anything else (missing, a FIFO, a device, an unreadable folder or file)
// an entry with its error.
std::vector<PhotoEntry> expandPhotoItems(const std::vector<std::string>& items);

// The names in a list file ("-": `standardInput`): NUL-separated when the
// text holds a NUL (find -print0), else one per line (a CR before the newline
// dropped). Empty names are skipped.
Result<std::vector<std::string>> readPhotoList(const std::string& file, std::istream& standardInput);

// Whether `head` (a file's first bytes, at least 12 when the file has them)
// starts like a photo of a supported format.
bool startsLikePhoto(std::string_view head);
