// An existing sidecar as anything may have left it (another photo manager,
// a disk error, a copy cut short), merged with two dogs as identify --xmp
// writes them, in a photo turned by an orientation the input picks. Besides
// never crashing: a sidecar that is refused is left byte for byte as it
// was, and one that is written reads back through the XMP toolkit with
// every property it held before, each value as it was (the keyword lists
// keep their items in order, less earlier breeds of ours; the regions of
// other tools stay, in order, field for field, and the dogs' two follow
// them). The check reads with Exiv2 and expat directly, not with the code
// under test.

#include <expat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <exiv2/exiv2.hpp>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "FuzzTargets.h"
#include "XmpSidecar.h"

namespace fs = std::filesystem;

namespace {

void require(bool holds) {
  if (!holds) std::abort();
}

std::string contents(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool wellFormed(const std::string& text) {
  XML_Parser parser = XML_ParserCreate(nullptr);
  const bool parsed = XML_Parse(parser, text.data(), static_cast<int>(text.size()), XML_TRUE) == XML_STATUS_OK;
  XML_ParserFree(parser);
  return parsed;
}

const fs::path& folder() {
  static const fs::path made = [] {
    fs::path path = fs::temp_directory_path() / ("woofsy-fuzz-xmp-" + std::to_string(::getpid()));
    fs::create_directories(path);
    return path;
  }();
  return made;
}

std::vector<std::string> items(const Exiv2::Xmpdatum& datum) {
  std::vector<std::string> list;
  for (long i = 0; i < datum.count(); ++i) list.push_back(datum.toString(i));
  return list;
}

// By the key as written: a key whose path has a prefix only the file
// declared cannot be made again as an Exiv2::XmpKey.
Exiv2::XmpData::const_iterator find(const Exiv2::XmpData& data, const std::string& key) {
  return std::find_if(data.begin(), data.end(), [&](const Exiv2::Xmpdatum& datum) { return datum.key() == key; });
}

std::vector<std::string> items(const Exiv2::XmpData& data, const std::string& key) {
  auto found = find(data, key);
  return found == data.end() ? std::vector<std::string>() : items(*found);
}

const std::string kRegions = "Xmp.mwg-rs.Regions";
const std::string kList = kRegions + "/mwg-rs:RegionList[";

bool inRegions(const std::string& key) { return key == kRegions || key.rfind(kRegions + "/", 0) == 0; }

// Each region's fields, by their key below its item (the fields of one
// region in no order, as XMP gives them none), the regions in the list's
// order; `ours` picks Woofsy's (a woofsy: field in its extensions) or the
// others.
using Region = std::vector<std::pair<std::string, std::string>>;
std::vector<Region> regions(const Exiv2::XmpData& data, bool ours) {
  std::map<long, Region> byIndex;
  for (const auto& datum : data) {
    const std::string key = datum.key();
    if (key.rfind(kList, 0) != 0) continue;
    const auto close = key.find(']', kList.size());
    if (close == std::string::npos) continue;
    byIndex[std::stol(key.substr(kList.size(), close - kList.size()))].emplace_back(key.substr(close + 1),
                                                                                    datum.toString());
  }
  std::vector<Region> list;
  for (auto& [index, region] : byIndex) {
    const bool woofsy = std::any_of(region.begin(), region.end(), [](const auto& field) {
      return field.first.rfind("/mwg-rs:Extensions/woofsy:", 0) == 0;
    });
    std::stable_sort(region.begin(), region.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    if (woofsy == ours) list.push_back(std::move(region));
  }
  return list;
}

// An array's form, however Exiv2 holds it: an empty list read from a file
// is a sequence value, one written with structs in it a text of that type.
std::string form(const Exiv2::Xmpdatum& datum) {
  switch (datum.typeId()) {
    case Exiv2::xmpSeq: return "type=\"Seq\"";
    case Exiv2::xmpBag: return "type=\"Bag\"";
    case Exiv2::xmpAlt: return "type=\"Alt\"";
    default: return datum.toString();
  }
}

std::string field(const Region& region, const std::string& key) {
  auto found = std::find_if(region.begin(), region.end(), [&](const auto& f) { return f.first == key; });
  return found == region.end() ? "" : found->second;
}

}  // namespace

int fuzzXmpSidecar(const std::uint8_t* data, std::size_t size) {
  const std::string before(reinterpret_cast<const char*>(data), size);
  const fs::path photo = folder() / "rex.jpg";
  const fs::path sidecar = XmpSidecar::pathFor(photo);
  fs::remove(sidecar);
  std::ofstream(sidecar, std::ios::binary) << before;

  const int orientation = int(size % 8) + 1;
  const PhotoTags tags{{{{"Beagle", "beagle", 0.5}, {{90, 300, 540, 600}}},
                        {{"Mixed Breed", "whippet", 0.4}, {{1260, 400, 450, 500}}}},
                       1800, 1200, orientation};
  const bool written = static_cast<bool>(XmpSidecar::writeTags(photo, tags));
  const std::string after = contents(sidecar);
  require(std::distance(fs::directory_iterator(folder()), fs::directory_iterator()) == 1);
  if (!written) {
    require(after == before);
    return 0;
  }

  require(wellFormed(after));
  Exiv2::XmpData old, now;
  require(Exiv2::XmpParser::decode(old, before) == 0);
  require(Exiv2::XmpParser::decode(now, after) == 0);
  // The breeds of the earlier run, less those written again.
  std::vector<std::string> earlier = items(old, "Xmp.woofsy.breeds");
  earlier.push_back(items(old, "Xmp.woofsy.breed").empty() ? "" : items(old, "Xmp.woofsy.breed").front());
  std::erase_if(earlier, [](const std::string& breed) { return breed.empty() || breed == "Beagle" || breed == "Mixed Breed"; });
  const std::pair<std::string, std::string> lists[] = {
      {"Xmp.dc.subject", ""}, {"Xmp.lr.hierarchicalSubject", "Animals|Dog|"}, {"Xmp.digiKam.TagsList", "Animals/Dog/"}};

  // Other tools' regions as they were, then the two dogs'; the list's other
  // fields too, but for the dimensions where no other region was.
  const auto others = regions(old, false);
  require(regions(now, false) == others);
  const auto dogs = regions(now, true);
  require(dogs.size() == 2 && field(dogs[0], "/mwg-rs:Name") == "Beagle" && field(dogs[1], "/mwg-rs:Name") == "Mixed Breed");
  for (const auto& dog : dogs) {
    require(field(dog, "/mwg-rs:Type") == "Pet");
    for (const char* side : {"x", "y", "w", "h"}) {
      const double value = std::stod(field(dog, std::string("/mwg-rs:Area/stArea:") + side));
      require(value > 0 && value < 1);
    }
  }
  for (const auto& datum : old) {
    if (datum.groupName() == "woofsy") continue;
    if (inRegions(datum.key())) {
      if (datum.key().rfind(kList, 0) == 0) continue;
      if (datum.key() == kRegions + "/mwg-rs:RegionList") {
        auto list = find(now, datum.key());
        require(list != now.end() && form(*list) == form(datum));
        continue;
      }
      if (others.empty() && datum.key().rfind(kRegions + "/mwg-rs:AppliedToDimensions", 0) == 0) continue;
    }
    auto found = find(now, datum.key());
    require(found != now.end());
    auto list = std::find_if(std::begin(lists), std::end(lists), [&](const auto& l) { return l.first == datum.key(); });
    if (list == std::end(lists)) {
      require(found->toString() == datum.toString());
      continue;
    }
    auto kept = items(datum);
    for (const auto& breed : earlier) std::erase(kept, list->second + breed);
    const auto all = items(*found);
    auto at = all.begin();
    for (const auto& item : kept) {
      at = std::find(at, all.end(), item);
      require(at != all.end());
      ++at;
    }
  }
  return 0;
}

WOOFSY_FUZZ_MAIN(fuzzXmpSidecar)
