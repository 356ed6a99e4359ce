#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "Result.h"

// Which files a chooser shows: a name for people ("Photos") and the file
// name extensions that belong to it, without the dot and in lower case.
// No extensions means every file.
struct FileTypeFilter {
  std::string name;
  std::vector<std::string> extensions;

  // Named in the user's language.
  static FileTypeFilter allFiles();
  // Whether `file`'s extension is one of ours, ignoring case.
  bool matches(const std::filesystem::path& file) const;
  // The patterns a desktop file dialog takes: "*.jpg", "*.JPG", ...
  std::vector<std::string> patterns() const;
};

// One entry of a folder as a chooser lists it.
struct FolderEntry {
  std::string name;
  std::filesystem::path path;
  bool isFolder = false;
  std::uintmax_t size = 0;  // files only

  friend bool operator==(const FolderEntry&, const FolderEntry&) = default;
};

// The entries of `folder` a person wants to choose from: folders first, then
// the files `filter` lets through, each group sorted by name ignoring case.
// Hidden entries (names starting with ".") are left out, and so are entries
// whose target cannot be reached (broken links, links that loop): they
// cannot be opened anyway. Links to folders count as folders.
// When the folder itself cannot be read, the error says so in words a
// person understands (kind cannotOpen). Any thread; reads the disk.
Result<std::vector<FolderEntry>> listFolder(const std::filesystem::path& folder, const FileTypeFilter& filter);

// "12 bytes", "812 KB", "2.4 MB", "1.1 GB": a size as a file list shows it.
std::string formattedFileSize(std::uintmax_t bytes);
