#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "PhotoList.h"
#include "Result.h"

// Where identify --heatmap puts a photo's heat map, and which files there it
// may replace: only heat maps it wrote itself for the same photo, so a
// user's own rex.png beside rex.jpg is never touched. Plain functions of any
// thread.
namespace HeatMapFile {

// "DIR/rex-1f2e3d4c5b6a.png": the photo's name without its extension, and 12
// hexadecimal digits of a hash of its key (PhotoKey.h). Every run, shard and
// resume names a photo's heat map alike; photos of one name in different
// folders get their own. A photo on standard input: "DIR/standard-input.png".
std::string pathFor(const std::string& folder, const PhotoEntry& photo);

// `png` with text chunks that mark it as the heat map of the photo `uri`.
std::vector<std::uint8_t> marked(const std::vector<std::uint8_t>& png, const std::string& uri);

// Whether a file starting with `head` (its first kHeadBytes bytes, or all of
// a shorter file) is a heat map identify wrote.
bool isMarked(std::string_view head);

// Done when nothing is at `path`, or a heat map marked for the photo `uri`;
// otherwise an error naming the file, which is then left alone.
Status mayReplace(const std::filesystem::path& path, const std::string& uri);

}  // namespace HeatMapFile
