#include "XmpSidecar.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exiv2/exiv2.hpp>
#include <mutex>
#include <random>

#include "XmpPacket.h"
#include "XmpRegions.h"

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

// The keyword lists we add to, by Exiv2's key and by XmpPacket's.
struct KeywordList {
  const char* key;
  const char* property;
};
constexpr KeywordList kSubject{"Xmp.dc.subject", "http://purl.org/dc/elements/1.1/ subject"};
constexpr KeywordList kHierarchy{"Xmp.lr.hierarchicalSubject", "http://ns.adobe.com/lightroom/1.0/ hierarchicalSubject"};
constexpr KeywordList kTags{"Xmp.digiKam.TagsList", "http://www.digikam.org/ns/1.0/ TagsList"};

// What the sidecar loses on purpose: earlier breeds' keywords in each list.
using Dropped = std::map<std::string, std::vector<std::string>>;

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

// The array `key` with `drop` taken out and `add` added where missing. An
// ordered list (rdf:Seq) stays one; a new list is a bag, as photo managers
// write keywords.
void updateList(Exiv2::XmpData& data, const std::string& key, const std::vector<std::string>& drop,
                const std::vector<std::string>& add) {
  auto list = items(data, key);
  std::erase_if(list, [&](const std::string& item) { return std::find(drop.begin(), drop.end(), item) != drop.end(); });
  for (const auto& item : add) {
    if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
  }
  Exiv2::TypeId type = Exiv2::xmpBag;
  auto found = data.findKey(Exiv2::XmpKey(key));
  if (found != data.end()) {
    if (found->typeId() == Exiv2::xmpSeq || found->typeId() == Exiv2::xmpAlt) type = found->typeId();
    data.erase(found);
  }
  Exiv2::Value::AutoPtr value = Exiv2::Value::create(type);
  for (const auto& item : list) value->read(item);
  data.add(Exiv2::XmpKey(key), value.get());
}

// Exiv2 gives an array the type its schema says (dc:subject is a bag), not
// the one the file has; the file's own stays, so an ordered list of keywords
// is still ordered after our write.
void keepContainers(Exiv2::XmpData& data, const XmpPacket::Properties& file) {
  for (auto& datum : data) {
    const Exiv2::TypeId type = datum.typeId();
    if (type != Exiv2::xmpBag && type != Exiv2::xmpSeq && type != Exiv2::xmpAlt) continue;
    const std::string name = datum.tagName();
    if (name.find_first_of("[/") != std::string::npos) continue;
    auto property = file.find(Exiv2::XmpProperties::ns(datum.groupName()) + " " + name);
    if (property == file.end()) continue;
    auto values = property->second.values.find("");
    if (values == property->second.values.end() || values->second.empty()) continue;
    const std::string& container = values->second.front();
    const Exiv2::TypeId wanted = container == "<rdf:Seq>"   ? Exiv2::xmpSeq
                                 : container == "<rdf:Bag>" ? Exiv2::xmpBag
                                 : container == "<rdf:Alt>" ? Exiv2::xmpAlt
                                                            : type;
    if (wanted == type) continue;
    Exiv2::Value::AutoPtr value = Exiv2::Value::create(wanted);
    for (long i = 0; i < datum.count(); ++i) value->read(datum.toString(i));
    datum.setValue(value.get());
  }
}

// Erasing first lets the new entry start afresh instead of inheriting the value type of the old
// one.
void setText(Exiv2::XmpData& data, const std::string& key, const std::string& value) {
  auto found = data.findKey(Exiv2::XmpKey(key));
  if (found != data.end()) data.erase(found);
  data[key] = value;
}

void setSequence(Exiv2::XmpData& data, const std::string& key, const std::vector<std::string>& list) {
  auto found = data.findKey(Exiv2::XmpKey(key));
  if (found != data.end()) data.erase(found);
  Exiv2::Value::AutoPtr value = Exiv2::Value::create(Exiv2::xmpSeq);
  for (const auto& item : list) value->read(item);
  data.add(Exiv2::XmpKey(key), value.get());
}

// Each breed once, in the dogs' order.
std::vector<std::string> breedsOf(const PhotoTags& tags) {
  std::vector<std::string> breeds;
  for (const auto& dog : tags.dogs) {
    if (std::find(breeds.begin(), breeds.end(), dog.tag.breed) == breeds.end()) breeds.push_back(dog.tag.breed);
  }
  return breeds;
}

std::string joined(const std::vector<std::string>& items, std::string (*form)(const std::string&)) {
  std::string text;
  for (const auto& item : items) text += (text.empty() ? "" : ", ") + form(item);
  return text;
}

std::string itself(const std::string& text) { return text; }

// Four decimals, so 0.87654 is written as 0.8765.
std::string confidenceText(double confidence) {
  char value[32];
  std::snprintf(value, sizeof value, "%.4f", confidence);
  return value;
}

bool isSubsequence(const std::vector<std::string>& part, const std::vector<std::string>& whole) {
  auto at = whole.begin();
  for (const auto& item : part) {
    at = std::find(at, whole.end(), item);
    if (at == whole.end()) return false;
    ++at;
  }
  return true;
}

// The first property of `before` that `after` does not say as it did, or
// none. Woofsy's own properties are replaced; the keyword lists keep what
// they held, in order, less `dropped`.
std::optional<std::string> changed(const XmpPacket::Properties& before, const XmpPacket::Properties& after,
                                   const Dropped& dropped) {
  const std::string ours = std::string(XmpSidecar::kNamespace) + " ";
  for (const auto& [key, property] : before) {
    if (key.rfind(ours, 0) == 0) continue;
    auto now = after.find(key);
    if (key == XmpRegions::kProperty) {
      if (auto what = XmpRegions::changed(property, now == after.end() ? nullptr : &now->second)) return what;
      continue;
    }
    if (now == after.end()) return property.name + " would be lost";
    auto drop = dropped.find(key);
    if (drop == dropped.end()) {
      if (now->second.values != property.values) return property.name + " would change";
      continue;
    }
    for (const auto& [path, values] : property.values) {
      auto written = now->second.values.find(path);
      std::vector<std::string> kept = values;
      std::erase_if(kept, [&](const std::string& value) {
        return std::find(drop->second.begin(), drop->second.end(), value) != drop->second.end();
      });
      if (written == now->second.values.end() || !isSubsequence(kept, written->second)) {
        return property.name + " would change";
      }
    }
  }
  return std::nullopt;
}

Error invalid(std::string why) { return {Error::Kind::invalidData, std::move(why)}; }

Status failed(const fs::path& sidecar, const std::string& why) {
  return Error{Error::Kind::writeFailed, sidecar.string() + ": " + why};
}

std::string reason() { return std::strerror(errno); }

bool writeAll(int descriptor, std::string_view bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t wrote = ::pwrite(descriptor, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote <= 0) return false;
    done += static_cast<std::size_t>(wrote);
  }
  return true;
}

// `bytes` as the whole content of the open file, flushed to the disk.
bool replaceContent(int descriptor, std::string_view bytes) {
  return writeAll(descriptor, bytes) && ::ftruncate(descriptor, static_cast<off_t>(bytes.size())) == 0 &&
         ::fsync(descriptor) == 0;
}

// A new file beside `sidecar`, ".NAME.xmp.XXXXXX", made with the mode any new
// file gets under the user's umask (mkstemp's would be 0600, and a sidecar
// made from it unreadable to the photo manager of a shared library).
Result<std::pair<fs::path, int>> temporaryBeside(const fs::path& sidecar) {
  const fs::path folder = sidecar.parent_path().empty() ? fs::path(".") : sidecar.parent_path();
  std::random_device device;
  for (int attempt = 0; attempt < 100; ++attempt) {
    char suffix[16];
    std::snprintf(suffix, sizeof suffix, ".%06x", static_cast<unsigned>(device()) & 0xffffffu);
    fs::path path = folder / ("." + sidecar.filename().string() + suffix);
    int descriptor = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
    if (descriptor >= 0) return std::pair{path, descriptor};
    if (errno != EEXIST) return failed(sidecar, "cannot be written (" + reason() + ")").error();
  }
  return failed(sidecar, "cannot be written (no free temporary name beside it)").error();
}

struct Descriptor {
  int fd = -1;
  ~Descriptor() {
    if (fd >= 0) ::close(fd);
  }
};

bool sameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_size == b.st_size &&
         a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec;
}

}  // namespace

namespace XmpSidecar {

fs::path pathFor(const fs::path& photo) { return fs::path(photo.string() + ".xmp"); }

std::vector<std::string> describe(const PhotoTags& tags) {
  const auto breeds = breedsOf(tags);
  std::vector<std::string> lines = {"dc:subject: Dog, " + joined(breeds, itself),
                                    "lr:hierarchicalSubject: " + joined(breeds, hierarchical),
                                    "digiKam:TagsList: " + joined(breeds, digiKamTag)};
  if (!tags.dogs.empty()) lines.push_back("woofsy:confidence: " + confidenceText(tags.dogs.front().tag.confidence));
  for (auto& line : XmpRegions::describe(tags)) lines.push_back(std::move(line));
  return lines;
}

Result<std::string> merged(const std::optional<std::string>& existing, const PhotoTags& tags) {
  if (tags.dogs.empty()) return Error{Error::Kind::internal, "there is no dog to write"};
  for (const auto& dog : tags.dogs) {
    if (dog.box && (tags.width <= 0 || tags.height <= 0)) {
      return Error{Error::Kind::internal, "a dog has a box in a photo of unknown size"};
    }
  }
  std::optional<XmpPacket::Properties> before;
  if (existing) {
    auto read = XmpPacket::read(*existing);
    if (!read) return read.error();
    before = std::move(*read);
  }
  Dropped dropped = {{kSubject.property, {}}, {kHierarchy.property, {}}, {kTags.property, {}}};
  std::string packet;
  {
    std::lock_guard lock(toolkit());
    try {
      prepare();
      // Straight through the toolkit's parser: Exiv2's sidecar image would
      // also convert the XMP to Exif and back, which rewrites values such as
      // exif:GPSLatitude ("52,31.2N" comes back "52,31.2000000N").
      Exiv2::XmpData data;
      if (existing && Exiv2::XmpParser::decode(data, *existing) != 0) {
        return invalid("is XMP the XMP toolkit cannot read");
      }
      if (before) keepContainers(data, *before);
      // The breeds of an earlier run: every dog's (woofsy:breeds), or the
      // one breed a sidecar of an earlier version names.
      const std::string prefix = std::string("Xmp.") + kPrefix + ".";
      const auto breeds = breedsOf(tags);
      std::vector<std::string> earlier = items(data, prefix + "breeds");
      earlier.push_back(text(data, prefix + "breed"));
      for (const auto& breed : earlier) {
        if (breed.empty() || std::find(breeds.begin(), breeds.end(), breed) != breeds.end()) continue;
        dropped[kSubject.property].push_back(breed);
        dropped[kHierarchy.property].push_back(hierarchical(breed));
        dropped[kTags.property].push_back(digiKamTag(breed));
      }
      std::vector<std::string> subjects = {"Dog"}, hierarchy, tagsList, everyDog;
      for (const auto& breed : breeds) {
        subjects.push_back(breed);
        hierarchy.push_back(hierarchical(breed));
        tagsList.push_back(digiKamTag(breed));
      }
      for (const auto& dog : tags.dogs) everyDog.push_back(dog.tag.breed);
      updateList(data, kSubject.key, dropped[kSubject.property], subjects);
      updateList(data, kHierarchy.key, dropped[kHierarchy.property], hierarchy);
      updateList(data, kTags.key, dropped[kTags.property], tagsList);
      const BreedTag& first = tags.dogs.front().tag;
      setText(data, prefix + "breed", first.breed);
      setText(data, prefix + "identifier", first.identifier);
      setText(data, prefix + "confidence", confidenceText(first.confidence));
      setSequence(data, prefix + "breeds", everyDog);
      const auto [width, height] = XmpRegions::storedSize(tags);
      if (auto replaced = XmpRegions::replace(data, XmpRegions::of(tags), width, height); !replaced) {
        return replaced.error();
      }
      if (Exiv2::XmpParser::encode(packet, data, Exiv2::XmpParser::omitPacketWrapper |
                                                     Exiv2::XmpParser::useCompactFormat) != 0) {
        return invalid("holds XMP the XMP toolkit cannot write back");
      }
    } catch (const Exiv2::AnyError& error) {
      return invalid(std::string("is XMP the XMP toolkit cannot read (") + error.what() + ")");
    }
  }
  packet = "<?xpacket begin=\"\xef\xbb\xbf\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>\n" + packet + "<?xpacket end=\"w\"?>\n";

  // What is written must read back whole and still say all the old packet
  // said: the toolkit drops or rewrites what it does not understand.
  auto after = XmpPacket::read(packet);
  if (!after) return Error{Error::Kind::internal, "the XMP toolkit wrote a packet that " + after.error().message};
  if (before) {
    if (auto what = changed(*before, *after, dropped)) return invalid("holds XMP the XMP toolkit cannot keep: " + *what);
  }
  return packet;
}

Status writeTags(const fs::path& photo, const PhotoTags& tags) {
  const fs::path sidecar = pathFor(photo);
  struct stat found {};
  const bool exists = ::lstat(sidecar.c_str(), &found) == 0;
  if (!exists && errno != ENOENT) return failed(sidecar, "cannot be read (" + reason() + "); left alone");
  if (exists && !S_ISREG(found.st_mode)) return failed(sidecar, "exists and is not a regular file; left alone");

  std::optional<std::string> existing;
  if (exists) {
    // Root may write any file, but a sidecar without write permission was
    // made so by someone who wants it kept as it is.
    if ((found.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 || ::access(sidecar.c_str(), W_OK) != 0) {
      return failed(sidecar, errno == EROFS ? "is on a read-only file system; left alone" : "is read-only; left alone");
    }
    Descriptor in{::open(sidecar.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC)};
    struct stat opened {};
    if (in.fd < 0 || ::fstat(in.fd, &opened) != 0) return failed(sidecar, "cannot be read (" + reason() + "); left alone");
    if (!sameFile(opened, found)) return failed(sidecar, "changed while it was read; left alone");
    if (static_cast<std::uint64_t>(opened.st_size) > kMaximumBytes) {
      return failed(sidecar, "is larger than " + std::to_string(kMaximumBytes >> 20) + " MiB, which no sidecar is; "
                             "left alone");
    }
    existing.emplace(static_cast<std::size_t>(opened.st_size), '\0');
    std::size_t done = 0;
    while (done < existing->size()) {
      ssize_t got = ::read(in.fd, existing->data() + done, existing->size() - done);
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) return failed(sidecar, "cannot be read (" + (got < 0 ? reason() : "it shrank") + "); left alone");
      done += static_cast<std::size_t>(got);
    }
  }

  auto packet = merged(existing, tags);
  if (!packet) {
    return Error{packet.error().kind == Error::Kind::internal ? Error::Kind::writeFailed : packet.error().kind,
                 sidecar.string() + ": " + packet.error().message + (exists ? "; left alone" : "")};
  }

  // The new packet goes whole to the disk first, beside the sidecar; only
  // then does it go into place.
  auto temporary = temporaryBeside(sidecar);
  if (!temporary) return temporary.error();
  struct Cleanup {
    fs::path path;
    ~Cleanup() {
      if (!path.empty()) ::unlink(path.c_str());
    }
  } cleanup{temporary->first};
  {
    Descriptor out{temporary->second};
    if (!replaceContent(out.fd, *packet)) return failed(sidecar, "cannot be written (" + reason() + ")");
  }

  if (!exists) {
    // Never over a sidecar another program made meanwhile.
    if (::renameat2(AT_FDCWD, temporary->first.c_str(), AT_FDCWD, sidecar.c_str(), RENAME_NOREPLACE) == 0) {
      cleanup.path.clear();
      return Done{};
    }
    if (errno == EEXIST) return failed(sidecar, "appeared while it was written; left alone");
    // A file system without RENAME_NOREPLACE can still link.
    if (errno != EINVAL || ::link(temporary->first.c_str(), sidecar.c_str()) != 0) {
      return failed(sidecar, "cannot be written (" + reason() + ")");
    }
    return Done{};
  }

  // An existing sidecar is written over in place, not replaced by the new
  // file: its hard links (a library kept in two folders), owner, mode and
  // extended attributes stay. Should the process die during the copy, the
  // temporary file holds the complete new sidecar.
  Descriptor target{::open(sidecar.c_str(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC)};
  struct stat opened {};
  if (target.fd < 0 || ::fstat(target.fd, &opened) != 0) return failed(sidecar, "cannot be written (" + reason() + ")");
  if (!sameFile(opened, found)) return failed(sidecar, "changed while it was read; left alone");
  if (replaceContent(target.fd, *packet)) return Done{};
  const std::string why = reason();
  if (replaceContent(target.fd, *existing)) return failed(sidecar, "cannot be written (" + why + "); left as it was");
  cleanup.path.clear();
  return failed(sidecar, "cannot be written (" + why + ") and was left part-written; the new sidecar is " +
                             temporary->first.string());
}

}  // namespace XmpSidecar
