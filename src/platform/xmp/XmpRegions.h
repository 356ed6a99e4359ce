#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "Result.h"
#include "XmpPacket.h"
#include "XmpSidecar.h"

namespace Exiv2 {
class XmpData;
}

// The dogs of a photo as MWG regions (mwg-rs:Regions, the regions schema of
// the Metadata Working Group that digiKam, Lightroom, ExifTool and Immich
// read): each dog one region of mwg-rs:Type "Pet", named by its breed, its
// mwg-rs:Area the box's centre and size as fractions of the photo. MWG
// regions refer to the photo as stored, before its EXIF orientation turns it
// upright (digiKam turns its faces back the same way before it writes them),
// and mwg-rs:AppliedToDimensions gives that stored size in pixels.
//
// A region is Woofsy's when its mwg-rs:Extensions (the schema's place for
// properties of other namespaces) holds a woofsy: field; Woofsy writes
// woofsy:identifier and woofsy:confidence there. Only those are ever replaced
// or removed: the regions of other tools (people's faces) stay as they were,
// in their order, before Woofsy's. So does an existing AppliedToDimensions
// while another tool's region is in the list, since their areas were given
// against it; without one it is Woofsy's to set.
//
// Used by XmpSidecar under its lock on the XMP toolkit.
namespace XmpRegions {

inline constexpr const char* kNamespace = "http://www.metadataworkinggroup.com/schemas/regions/";
// The property in XmpPacket's terms.
inline constexpr const char* kProperty = "http://www.metadataworkinggroup.com/schemas/regions/ Regions";

// Centre and size, each 0 to 1 of the photo as stored.
struct Area {
  double x = 0, y = 0, w = 0, h = 0;
};

struct Region {
  std::string name;        // the breed's display name, or "Mixed Breed"
  std::string identifier;  // the likeliest label
  double confidence = 0;
  Area area;
};

// The regions of the dogs of `tags` that have a box, in their order.
std::vector<Region> of(const PhotoTags& tags);

// The photo of `tags` as stored, width and height: orientations 5 to 8
// turn it a quarter.
std::pair<int, int> storedSize(const PhotoTags& tags);

// A line for each region of `tags`, for a dry run.
std::vector<std::string> describe(const PhotoTags& tags);

// `box` (x, y, width, height in pixels of the photo upright, `width` x
// `height`) in the photo as stored, which `orientation` (the EXIF value, 1
// to 8) turns upright. The box is first cut to the photo.
Area storedArea(const std::array<int, 4>& box, int width, int height, int orientation);

// A number as regions give it: at most six decimals, no trailing zeros.
std::string decimal(double value);

// Replaces Woofsy's regions in `data` with `regions`, after every region of
// another tool; the photo as stored is `storedWidth` x `storedHeight`. No
// regions and none of Woofsy's before leaves `data` as it was; a list left
// with no region at all goes, with AppliedToDimensions. An error (one line)
// when the regions are written with another prefix than mwg-rs, which the
// toolkit cannot add to; Exiv2 errors are thrown as they come.
Status replace(Exiv2::XmpData& data, const std::vector<Region>& regions, int storedWidth, int storedHeight);

// What the mwg-rs:Regions property `before` said that `after` (none: the
// property is gone) no longer says, less Woofsy's own regions (and
// AppliedToDimensions where no other region was): "mwg-rs:Regions would
// change", or none.
std::optional<std::string> changed(const XmpPacket::Property& before, const XmpPacket::Property* after);

}  // namespace XmpRegions
