// An existing sidecar as anything may have left it (another photo manager,
// a disk error, a copy cut short), merged with a breed as identify --xmp
// writes it. Besides never crashing: a sidecar that is refused is left byte
// for byte as it was, and one that is written reads back through the XMP
// toolkit with every property it held before, each value as it was (the
// keyword lists keep their items in order, less an earlier breed of ours).
// The check reads with Exiv2 and expat directly, not with the code under
// test.

#include <expat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <exiv2/exiv2.hpp>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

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

}  // namespace

int fuzzXmpSidecar(const std::uint8_t* data, std::size_t size) {
  const std::string before(reinterpret_cast<const char*>(data), size);
  const fs::path photo = folder() / "rex.jpg";
  const fs::path sidecar = XmpSidecar::pathFor(photo);
  fs::remove(sidecar);
  std::ofstream(sidecar, std::ios::binary) << before;

  const bool written = static_cast<bool>(XmpSidecar::writeBreed(photo, {"Beagle", "beagle", 0.5}));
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
  auto earlier = old.findKey(Exiv2::XmpKey("Xmp.woofsy.breed"));
  const std::string breed = earlier == old.end() ? "" : earlier->toString();
  const std::pair<std::string, std::string> lists[] = {
      {"Xmp.dc.subject", breed}, {"Xmp.lr.hierarchicalSubject", "Animals|Dog|" + breed},
      {"Xmp.digiKam.TagsList", "Animals/Dog/" + breed}};
  for (const auto& datum : old) {
    if (datum.groupName() == "woofsy") continue;
    auto found = now.findKey(Exiv2::XmpKey(datum.key()));
    require(found != now.end());
    auto list = std::find_if(std::begin(lists), std::end(lists), [&](const auto& l) { return l.first == datum.key(); });
    if (list == std::end(lists)) {
      require(found->toString() == datum.toString());
      continue;
    }
    auto kept = items(datum);
    if (!breed.empty() && breed != "Beagle") std::erase(kept, list->second);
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
