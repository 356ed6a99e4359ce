/*
 * Turns the bytes of an XMP packet into a map of properties with a streaming expat parse. Expat's
 * callbacks drive a stack with one Frame per open element: a start works out where the element
 * sits and records its attributes, text gathers in the innermost frame, and an end pops that frame
 * and records its text. Frames inside a property inherit its key, path and array item from their
 * parent, so values find their place without a tree being built. The first refusal is remembered
 * and stops the parser, and no properties are returned then.
 */
#include "XmpPacket.h"

#include <expat.h>

#include <algorithm>
#include <memory>
#include <optional>

namespace {

constexpr char kSeparator = '\x01';  // no XML character, so no URI or name holds it
constexpr std::string_view kRdf = "http://www.w3.org/1999/02/22-rdf-syntax-ns#";
constexpr std::string_view kMeta = "adobe:ns:meta/";

struct Name {
  std::string uri, local, written;  // written: "prefix:local" as in the file
  std::string key() const { return uri + " " + local; }
  bool isRdf(std::string_view name) const { return uri == kRdf && local == name; }
};

// Expat hands names over as "URI\1local\1prefix" (a name without a
// namespace is just "local").
Name nameOf(const XML_Char* raw) {
  std::string_view text(raw);
  Name name;
  auto first = text.find(kSeparator);
  if (first == std::string_view::npos) {
    name.local = name.written = std::string(text);
    return name;
  }
  name.uri = std::string(text.substr(0, first));
  auto second = text.find(kSeparator, first + 1);
  name.local = std::string(text.substr(first + 1, second == std::string_view::npos ? second : second - first - 1));
  std::string prefix = second == std::string_view::npos ? "" : std::string(text.substr(second + 1));
  name.written = prefix.empty() ? name.local : prefix + ":" + name.local;
  return name;
}

// The place of an element decides how its attributes are read: as properties on a description, as
// values inside a property, and not at all on the two wrappers.
enum class Place { meta, rdf, description, property };

struct Frame {
  Place place;
  std::string property;  // the key in Properties, inside a property
  std::string path;      // the field names below the property
  bool leaf = false;     // an element whose text is a value
  // Set by the start of a child; whitespace in this element is then layout and not a value.
  bool children = false;
  // Inside an item of an outermost array: that array's path, the item's
  // number and the path the item's own values start from.
  std::string itemArray;
  std::optional<std::size_t> item;
  std::string itemBase;
  // Set once an attribute was recorded as a value, so that an empty element written only with
  // attributes does not yield an empty text as well.
  bool attributes = false;
  std::string text;

  Frame(Place place, std::string property, std::string path, bool leaf = false)
      : place(place), property(std::move(property)), path(std::move(path)), leaf(leaf) {}
};

class Reader {
 public:
  Reader() : parser_(XML_ParserCreateNS(nullptr, kSeparator)) {
    if (!parser_) return;
    // Without triplets expat leaves the prefix out, and Name::written could not show it.
    XML_SetReturnNSTriplet(parser_, 1);
    // Expat keeps this address for the callbacks, so a Reader must stay where it was built;
    // copying is deleted.
    XML_SetUserData(parser_, this);
    XML_SetElementHandler(parser_, &Reader::onStart, &Reader::onEnd);
    XML_SetCharacterDataHandler(parser_, &Reader::onText);
    XML_SetStartDoctypeDeclHandler(parser_, &Reader::onDoctype);
  }
  ~Reader() {
    if (parser_) XML_ParserFree(parser_);
  }
  Reader(const Reader&) = delete;
  Reader& operator=(const Reader&) = delete;

  Result<XmpPacket::Properties> read(std::string_view bytes) {
    if (!parser_) return Error{Error::Kind::internal, "out of memory"};
    if (std::all_of(bytes.begin(), bytes.end(), [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; })) {
      return Error{Error::Kind::invalidData, "is empty"};
    }
    // XML_Parse takes its length as an int, so the input goes in pieces of 1 MiB. 2.5 MiB takes
    // three calls, and only the third has `last` set, which makes expat report a document that was
    // cut short.
    constexpr std::size_t kChunk = 1 << 20;
    for (std::size_t at = 0; at < bytes.size() || at == 0; at += kChunk) {
      const std::size_t length = std::min(kChunk, bytes.size() - at);
      const bool last = at + length >= bytes.size();
      if (XML_Parse(parser_, bytes.data() + at, static_cast<int>(length), last) != XML_STATUS_OK) {
        // After stop() expat itself reports only that parsing was aborted, so the remembered
        // reason goes first.
        if (problem_) return Error{Error::Kind::invalidData, *problem_};
        return Error{Error::Kind::invalidData, "is not well-formed XML (line " +
                                                   std::to_string(XML_GetCurrentLineNumber(parser_)) + ": " +
                                                   XML_ErrorString(XML_GetErrorCode(parser_)) + ")"};
      }
      if (last) break;
    }
    if (!sawRdf_) return Error{Error::Kind::invalidData, "is not XMP (no rdf:RDF in x:xmpmeta)"};
    // Moves the result out, and expat has seen its final piece, so a Reader serves one read.
    return std::move(properties_);
  }

 private:
  void stop(std::string why) {
    // Expat may still deliver a callback after being stopped; a later reason must not replace the
    // first.
    if (!problem_) problem_ = std::move(why);
    XML_StopParser(parser_, XML_FALSE);
  }

  // A value at `path` of the frame's property, and of its item.
  void record(const Frame& frame, const std::string& path, std::string value) {
    auto& property = properties_[frame.property];
    // Paths inside an item begin with itemBase, so cutting its length leaves the path below the
    // item. This copy comes before the next line, which moves the value away.
    if (frame.item) property.items[frame.itemArray][*frame.item][path.substr(frame.itemBase.size())].push_back(value);
    property.values[path].push_back(std::move(value));
  }
  void record(const Frame& frame, std::string value) { record(frame, frame.path, std::move(value)); }

  // A top-level property starts: kept under its name, whatever its place.
  Frame property(const Name& name) {
    // A property met again, perhaps in a second rdf:Description, adds to the same entry, and its
    // name takes the latest spelling.
    auto& entry = properties_[name.key()];
    entry.name = name.written;
    entry.values[""];  // a property with no value at all is still there
    return Frame{Place::property, name.key(), "", true};
  }

  void addAttributes(Frame& frame, const XML_Char** attributes) {
    for (int i = 0; attributes[i]; i += 2) {
      const Name name = nameOf(attributes[i]);
      if (frame.place == Place::description) {
        // rdf:about names the resource, the same for every packet.
        if (name.uri == kRdf) continue;
        // Called only to create the entry; an attribute has no frame of its own, so the returned
        // one is dropped.
        property(name);
        properties_[name.key()].values[""].push_back(attributes[i + 1]);
      } else if (frame.place == Place::property) {
        // rdf:parseType and rdf:nodeID are forms of writing; rdf:resource
        // is a value.
        if (name.uri == kRdf && name.local != "resource") continue;
        frame.attributes = true;
        // Builds the same path as start() does for a child element, so a struct field reads alike
        // in both forms. An rdf:resource value belongs to the element itself and adds no step.
        const std::string path = name.uri == kRdf ? frame.path : frame.path + "/" + name.key();
        record(frame, path, attributes[i + 1]);
      }
    }
  }

  void start(const XML_Char* raw, const XML_Char** attributes) {
    // Counts the open elements from the root: with 64 open, the next one is refused.
    if (frames_.size() >= std::size_t(XmpPacket::kMaximumDepth)) {
      return stop("nests elements deeper than " + std::to_string(XmpPacket::kMaximumDepth) + " levels");
    }
    const Name name = nameOf(raw);
    Frame frame{Place::meta, "", ""};
    if (frames_.empty()) {
      if (name.uri == kMeta && (name.local == "xmpmeta" || name.local == "xapmeta")) {
        frame.place = Place::meta;
      } else if (name.isRdf("RDF")) {
        frame.place = Place::rdf;
        sawRdf_ = true;
      } else {
        return stop("is not XMP (its root is " + name.written + ", not x:xmpmeta)");
      }
    } else {
      // Valid only until the push_back at the end, which may move the frames.
      Frame& parent = frames_.back();
      parent.children = true;
      if (parent.place == Place::meta && name.isRdf("RDF")) {
        frame.place = Place::rdf;
        sawRdf_ = true;
      } else if (parent.place == Place::rdf && name.isRdf("Description")) {
        frame.place = Place::description;
      } else if (parent.place != Place::property) {
        // A property element, or anything else the toolkit might drop.
        frame = property(name);
      } else {
        // RDF elements add nothing to the inherited path, so the text of an rdf:li in an rdf:Bag
        // directly inside dc:subject is recorded at "", the property's own path.
        frame = Frame{Place::property, parent.property, parent.path};
        frame.itemArray = parent.itemArray;
        frame.item = parent.item;
        frame.itemBase = parent.itemBase;
        if (name.uri != kRdf) {
          frame.path += "/" + name.key();
          frame.leaf = true;
        } else if (name.local == "Seq" || name.local == "Bag" || name.local == "Alt") {
          record(frame, "<rdf:" + name.local + ">");
        } else {
          frame.leaf = name.local == "li" || name.local == "value";
          if (name.local == "li" && !frame.item) {
            auto& items = properties_[frame.property].items[frame.path];
            frame.itemArray = frame.itemBase = frame.path;
            // The index is the size before the new item is added, so the first is 0. An rdf:li of
            // a nested array finds `item` already set and stays part of the outer item.
            frame.item = items.size();
            // Must exist before addAttributes runs, because record() indexes this vector, for
            // instance for an xml:lang on the rdf:li.
            items.emplace_back();
          }
        }
      }
    }
    addAttributes(frame, attributes);
    frames_.push_back(std::move(frame));
  }

  void end() {
    // Expat still reports the end of an empty element whose start was refused. For a refused root
    // no frame was pushed.
    if (frames_.empty()) return;
    Frame frame = std::move(frames_.back());
    frames_.pop_back();
    if (frame.place == Place::property) {
      // A value's text; a struct written as attributes has none.
      const bool blank = frame.text.find_first_not_of(" \t\r\n") == std::string::npos;
      // An empty element without recorded attributes gives the value "", while one with them gives
      // none. Text of a leaf is kept exactly, spaces included.
      if (frame.leaf && !frame.children && (!frame.text.empty() || !frame.attributes)) {
        record(frame, std::move(frame.text));
      } else if (!blank) {
        record(frame, std::move(frame.text));  // beside elements, where it has no place
      }
    } else if (frame.text.find_first_not_of(" \t\r\n") != std::string::npos) {
      // Name::key() always contains a space, so the key "text" cannot collide with a real
      // property.
      properties_["text"].name = "text outside the properties";
      properties_["text"].values[""].push_back(frame.text);
    }
  }

  static void onStart(void* self, const XML_Char* name, const XML_Char** attributes) {
    static_cast<Reader*>(self)->start(name, attributes);
  }
  static void onEnd(void* self, const XML_Char*) { static_cast<Reader*>(self)->end(); }
  static void onText(void* self, const XML_Char* text, int length) {
    auto& frames = static_cast<Reader*>(self)->frames_;
    // Expat may deliver one run of text in several calls, so it is gathered until the end tag.
    if (!frames.empty()) frames.back().text.append(text, static_cast<std::size_t>(length));
  }
  static void onDoctype(void* self, const XML_Char*, const XML_Char*, const XML_Char*, int) {
    // Stops at the start of the declaration, before an entity defined in it could be expanded.
    static_cast<Reader*>(self)->stop("holds a document type declaration, which XMP never has");
  }

  XML_Parser parser_;
  std::vector<Frame> frames_;
  XmpPacket::Properties properties_;
  std::optional<std::string> problem_;
  bool sawRdf_ = false;
};

}  // namespace

namespace XmpPacket {

Result<Properties> read(std::string_view bytes) {
  Reader reader;
  return reader.read(bytes);
}

}  // namespace XmpPacket
