#include "FolderListing.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

#include "Localized.h"
#include "TextCase.h"

namespace fs = std::filesystem;

namespace {

std::string uppercased(std::string text) {
  // toupper() is undefined for most negative values, and a plain char can be negative, hence the
  // unsigned char.
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
  return text;
}

// The folder's own name, for messages; the root has none.
std::string displayName(const fs::path& folder) {
  fs::path normal = folder.lexically_normal();
  std::string name = normal.has_filename() ? normal.filename().string() : normal.parent_path().filename().string();
  return name.empty() ? folder.string() : name;
}

Error cannotList(const fs::path& folder, const std::error_code& error) {
  // Shown in the chooser as it is: in the user's language.
  const std::string name = displayName(folder);
  if (error == std::errc::permission_denied || error == std::errc::operation_not_permitted) {
    return {Error::Kind::cannotOpen,
            withArguments(localized("FileChooserViewController",
                                    "You don\u2019t have permission to see the contents of \u201C%1\u201D."),
                          {name})};
  }
  if (error == std::errc::no_such_file_or_directory) {
    return {Error::Kind::cannotOpen,
            withArguments(localized("FileChooserViewController", "The folder \u201C%1\u201D no longer exists."), {name})};
  }
  if (error == std::errc::not_a_directory) {
    return {Error::Kind::cannotOpen,
            withArguments(localized("FileChooserViewController", "\u201C%1\u201D is not a folder."), {name})};
  }
  return {Error::Kind::cannotOpen,
          withArguments(localized("FileChooserViewController", "The contents of \u201C%1\u201D could not be read (%2)."),
                        {name, error.message()})};
}

}  // namespace

FileTypeFilter FileTypeFilter::allFiles() { return {localized("FileChooserViewController", "All Files"), {}}; }

bool FileTypeFilter::matches(const fs::path& file) const {
  if (extensions.empty()) return true;
  std::string extension = file.extension().string();
  // Covers both no extension and a bare trailing dot, where extension() gives ".".
  if (extension.size() < 2) return false;
  // Extensions in the filter must be lowercase and without the dot: "IMG.JPG" is looked up as
  // "jpg".
  extension = asciiLowercase(extension.substr(1));
  return std::find(extensions.begin(), extensions.end(), extension) != extensions.end();
}

std::vector<std::string> FileTypeFilter::patterns() const {
  if (extensions.empty()) return {"*"};
  std::vector<std::string> all;
  for (const auto& extension : extensions) {
    // "jpg" gives "*.jpg" and "*.JPG".
    all.push_back("*." + extension);
    all.push_back("*." + uppercased(extension));
  }
  return all;
}

Result<std::vector<FolderEntry>> listFolder(const fs::path& folder, const FileTypeFilter& filter) {
  std::error_code error;
  fs::directory_iterator it(folder, error);
  if (error) return cannotList(folder, error);
  std::vector<FolderEntry> entries;
  for (const fs::directory_iterator end; it != end;) {
    std::string name = it->path().filename().string();
    bool hidden = name.empty() || name.front() == '.';
    // stat() follows links; a link that loops or points nowhere fails here
    // and is left out rather than offered as something that cannot open.
    // One call gives both the kind and the size: folders can hold thousands
    // of photos.
    struct stat info {};
    if (hidden || ::stat(it->path().c_str(), &info) != 0) {
      // left out
    } else if (S_ISDIR(info.st_mode)) {
      entries.push_back({name, it->path(), true, 0});
    } else if (S_ISREG(info.st_mode) && filter.matches(it->path())) {
      entries.push_back({name, it->path(), false, static_cast<std::uintmax_t>(info.st_size)});
    }
    it.increment(error);
    // A failure midway gives up the entries read so far rather than pass off a partial list as
    // whole.
    if (error) return cannotList(folder, error);
  }
  // Sorted by a key made once per entry, not once per comparison.
  std::vector<std::pair<std::string, std::size_t>> keys;
  keys.reserve(entries.size());
  for (std::size_t i = 0; i < entries.size(); ++i) {
    // The leading digit puts folders before files: folder "Zoo" gets "0zoo" and file "Apple" gets
    // "1apple", so "Zoo" comes first.
    keys.push_back({std::string(entries[i].isFolder ? "0" : "1") + asciiLowercase(entries[i].name), i});
  }
  std::sort(keys.begin(), keys.end(), [&entries](const auto& a, const auto& b) {
    // Names that differ only in case still get a fixed order.
    return a.first != b.first ? a.first < b.first : entries[a.second].name < entries[b.second].name;
  });
  std::vector<FolderEntry> sorted;
  sorted.reserve(entries.size());
  // Moved only after sorting, since the comparison reads names from entries.
  for (const auto& key : keys) sorted.push_back(std::move(entries[key.second]));
  return sorted;
}

std::string formattedFileSize(std::uintmax_t bytes) {
  if (bytes < 1000) {
    return withArguments(bytes == 1 ? localized("FileChooserViewController", "%1 byte")
                                    : localized("FileChooserViewController", "%1 bytes"),
                         {std::to_string(bytes)});
  }
  const char* units[] = {"KB", "MB", "GB", "TB"};
  double value = static_cast<double>(bytes) / 1000.0;
  int unit = 0;
  while (value >= 999.5 && unit < 3) {
    value /= 1000.0;
    ++unit;
  }
  char text[32];
  if (value < 9.95) {
    // One decimal, written as the user's language writes it ("1,5 MB").
    long tenths = std::lround(value * 10);
    return withArguments(localized("FileChooserViewController", "%1.%2 %3"),
                         {std::to_string(tenths / 10), std::to_string(tenths % 10), units[unit]});
  }
  std::snprintf(text, sizeof text, "%.0f %s", value, units[unit]);
  return text;
}
