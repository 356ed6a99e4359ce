#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "Result.h"

// What an XMP sidecar says, read with expat (the XML parser the XMP toolkit
// itself is built on) but apart from the toolkit, which accepts a packet cut
// short or with a stray "&" and drops what it could not read. A sidecar is
// only ever changed after it reads here completely, and after the packet
// written back still says everything it said (XmpSidecar).
//
// A plain function of its input; usable from any thread.
namespace XmpPacket {

// XMP nests a handful of levels (a struct in an array in a property); a
// sidecar nested deeper was not written by a photo manager, and the XMP
// toolkit walks its tree recursively.
inline constexpr int kMaximumDepth = 64;

// One top-level property (an attribute or a child element of a top-level
// rdf:Description) and everything inside it. Values are kept by their path
// of field names below the property ("" for the property's own values and
// array items, "exif:Fields" for a struct's field, "xml:lang" for a
// language qualifier), each in document order; the arrays it holds are
// kept among the values as "<rdf:Seq>", "<rdf:Bag>" or "<rdf:Alt>".
// Formatting (attribute or element form, prefixes, whitespace between
// elements, the order of different fields) is what no photo manager reads,
// so none of it is kept.
struct Property {
  using Values = std::map<std::string, std::vector<std::string>>;
  std::string name;  // as written: "xmp:Rating"
  Values values;
  // The same values once more, item by item, for the outermost arrays in
  // the property (the regions of mwg-rs:Regions' RegionList, whatever lies
  // between): by the array's path, each item's values by their path below
  // the item ("" for its own text). `values` mixes the items' fields, so
  // only here can one region be told from another.
  std::map<std::string, std::vector<Values>> items;
  bool operator==(const Property&) const = default;
};

// By namespace URI and local name ("http://ns.adobe.com/xap/1.0/ Rating"),
// whatever prefix the file chose. Content outside the rdf:Description
// elements (a typed node, text beside them) is kept as a property too, so
// it cannot be lost unnoticed.
using Properties = std::map<std::string, Property>;

// The properties of `bytes`, or why it is no complete XMP packet: not
// well-formed XML (cut short, an unescaped "&"; with the line), nested
// deeper than kMaximumDepth, a document type declaration (XMP has none, and
// entities defined there could expand without end), or no x:xmpmeta /
// rdf:RDF at its root. One line, without the file's name.
Result<Properties> read(std::string_view bytes);

}  // namespace XmpPacket
