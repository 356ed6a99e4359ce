/*
 * Merges a dog breed into the XMP sidecar of a photo. writeBreed() copies the present sidecar to a
 * temporary file, edits the metadata there through Exiv2 and renames the result over the sidecar.
 * The breed stored by the previous run is what tells which keywords to take out, so it has to be
 * read before the new one is set. Exiv2 is set up on first use, and its calls run under one
 * process-wide mutex.
 */
#include "XmpSidecar.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exiv2/exiv2.hpp>
#include <fstream>
#include <mutex>

namespace fs = std::filesystem;

namespace {

// A function-local static is built on first use, and C++ makes that construction thread-safe.
std::mutex& toolkit() {
  static std::mutex mutex;
  return mutex;
}

// Once per process, under toolkit().
void prepare() {
  // A plain bool is enough because the caller holds the lock. The namespace has to be registered
  // before a key with its prefix is built, since Exiv2 throws on an unknown prefix. If a step
  // throws, done stays false and the next call tries again.
  static bool done = false;
  if (done) return;
  Exiv2::LogMsg::setLevel(Exiv2::LogMsg::mute);
  Exiv2::XmpParser::initialize();
  Exiv2::XmpProperties::registerNs(XmpSidecar::kNamespace, XmpSidecar::kPrefix);
  done = true;
}

// The two keyword trees differ in their separator, and removal compares whole strings, so writing
// and dropping must both go through these helpers.
std::string hierarchical(const std::string& breed) { return "Animals|Dog|" + breed; }
std::string digiKamTag(const std::string& breed) { return "Animals/Dog/" + breed; }

// A missing key gives an empty list, so callers needn't tell it from an empty bag.
std::vector<std::string> items(const Exiv2::XmpData& data, const std::string& key) {
  std::vector<std::string> list;
  auto found = data.findKey(Exiv2::XmpKey(key));
  if (found == data.end()) return list;
  for (long i = 0; i < found->count(); ++i) list.push_back(found->toString(i));
  return list;
}

std::string text(const Exiv2::XmpData& data, const std::string& key) {
  auto found = data.findKey(Exiv2::XmpKey(key));
  return found == data.end() ? std::string() : found->toString();
}

// Replaces the bag `key` with `list` minus `drop`, plus `add` where missing.
void updateBag(Exiv2::XmpData& data, const std::string& key, const std::vector<std::string>& drop,
               const std::vector<std::string>& add) {
  // With "Dog", "Beagle", "Park" in the bag, dropping "Beagle" and adding "Dog" and "Poodle" gives
  // "Dog", "Park", "Poodle": other keywords keep their order and nothing is added twice.
  auto list = items(data, key);
  std::erase_if(list, [&](const std::string& item) { return std::find(drop.begin(), drop.end(), item) != drop.end(); });
  for (const auto& item : add) {
    if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
  }
  // The old entry must go first, because add() appends a further entry instead of replacing one
  // with the same key.
  auto found = data.findKey(Exiv2::XmpKey(key));
  if (found != data.end()) data.erase(found);
  Exiv2::Value::AutoPtr value = Exiv2::Value::create(Exiv2::xmpBag);
  // For an array value each read() appends one item. add() then stores a clone, so value keeps
  // ownership of its own object.
  for (const auto& item : list) value->read(item);
  data.add(Exiv2::XmpKey(key), value.get());
}

// Erasing first lets the new entry start afresh instead of inheriting the value type of the old
// one.
void setText(Exiv2::XmpData& data, const std::string& key, const std::string& value) {
  auto found = data.findKey(Exiv2::XmpKey(key));
  if (found != data.end()) data.erase(found);
  data[key] = value;
}

// Four decimals, so 0.87654 is written as 0.8765.
std::string confidenceText(double confidence) {
  char value[32];
  std::snprintf(value, sizeof value, "%.4f", confidence);
  return value;
}

Status failed(const fs::path& sidecar, const std::string& why) {
  return Error{Error::Kind::writeFailed, sidecar.string() + ": " + why};
}

}  // namespace

namespace XmpSidecar {

fs::path pathFor(const fs::path& photo) { return fs::path(photo.string() + ".xmp"); }

std::vector<std::string> describe(const BreedTag& tag) {
  return {"dc:subject: Dog, " + tag.breed, "lr:hierarchicalSubject: " + hierarchical(tag.breed),
          "digiKam:TagsList: " + digiKamTag(tag.breed), "woofsy:confidence: " + confidenceText(tag.confidence)};
}

Status writeBreed(const fs::path& photo, const BreedTag& tag) {
  const fs::path sidecar = pathFor(photo);
  struct stat status {};
  // lstat() doesn't follow symbolic links, so a link at this path counts as not a regular file and
  // is refused rather than replaced.
  const bool exists = ::lstat(sidecar.c_str(), &status) == 0;
  if (exists && !S_ISREG(status.st_mode)) return failed(sidecar, "exists and is not a regular file; left alone");

  // The earlier sidecar's bytes go into a temporary file beside it, which is
  // edited and then moved over it.
  std::string pattern = (sidecar.parent_path().empty() ? fs::path(".") : sidecar.parent_path()).string() + "/." +
                        sidecar.filename().string() + ".XXXXXX";
  // mkstemp() overwrites the six X characters in place, so it needs a writable, null-terminated
  // buffer. The name is in the sidecar's own directory because rename() can't cross file systems.
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  int descriptor = ::mkstemp(name.data());
  if (descriptor < 0) return failed(sidecar, std::string("cannot be written: ") + std::strerror(errno));
  ::close(descriptor);
  const fs::path temporary(name.data());
  // Removes the temporary file on every return before the rename, and also when an exception
  // leaves the function.
  struct Cleanup {
    fs::path path;
    ~Cleanup() {
      if (!path.empty()) ::unlink(path.c_str());
    }
  } cleanup{temporary};
  if (exists) {
    std::error_code error;
    fs::copy_file(sidecar, temporary, fs::copy_options::overwrite_existing, error);
    if (error) return failed(sidecar, "cannot be read: " + error.message());
  }

  std::lock_guard lock(toolkit());
  try {
    prepare();
    // An existing file is opened by its content, which is how a sidecar in some other format is
    // detected below.
    auto image = exists ? Exiv2::ImageFactory::open(temporary.string())
                        : Exiv2::ImageFactory::create(Exiv2::ImageType::xmp, temporary.string());
    if (!image.get() || image->imageType() != Exiv2::ImageType::xmp) {
      return failed(sidecar, "is not an XMP sidecar; left alone");
    }
    image->readMetadata();
    Exiv2::XmpData data = image->xmpData();
    const std::string prefix = std::string("Xmp.") + kPrefix + ".";
    const std::string earlier = text(data, prefix + "breed");
    std::vector<std::string> dropSubject, dropHierarchy, dropTags;
    // When the breed is unchanged nothing is dropped, so its keywords keep their places in the
    // bags. "Dog" is not dropped either, as every breed shares it.
    if (!earlier.empty() && earlier != tag.breed) {
      dropSubject = {earlier};
      dropHierarchy = {hierarchical(earlier)};
      dropTags = {digiKamTag(earlier)};
    }
    updateBag(data, "Xmp.dc.subject", dropSubject, {"Dog", tag.breed});
    updateBag(data, "Xmp.lr.hierarchicalSubject", dropHierarchy, {hierarchical(tag.breed)});
    updateBag(data, "Xmp.digiKam.TagsList", dropTags, {digiKamTag(tag.breed)});
    setText(data, prefix + "breed", tag.breed);
    setText(data, prefix + "identifier", tag.identifier);
    setText(data, prefix + "confidence", confidenceText(tag.confidence));
    // data is a copy, so the edits reach the file only through this call and the write after it.
    image->setXmpData(data);
    image->writeMetadata();
  } catch (const Exiv2::AnyError& error) {
    return failed(sidecar, exists ? std::string("is not a readable XMP sidecar (") + error.what() + "); left alone"
                                  : std::string("cannot be written: ") + error.what());
  }
  // rename() replaces the target in one step, so a reader finds either the old sidecar or the new
  // one, not a partial file.
  if (::rename(temporary.c_str(), sidecar.c_str()) != 0) {
    return failed(sidecar, std::string("cannot be put in place: ") + std::strerror(errno));
  }
  // The temporary name no longer exists, so the cleanup has nothing left to remove.
  cleanup.path.clear();
  return Done{};
}

}  // namespace XmpSidecar
