/*
 * Turns the boxes of tagged dogs into mwg-rs regions, puts them into a sidecar's Exiv2 data and
 * checks that a rewrite kept what others wrote. of() converts each box to fractions of the stored
 * picture, describe() shows the result as text, and replace() takes the region tree apart, drops
 * the app's earlier regions and builds it again with the new ones last. changed() compares the
 * property before and after as XmpPacket read it, so it relies on URI paths where replace() relies
 * on Exiv2 keys. In both forms a region counts as the app's own when it has an extension field in
 * the app's namespace.
 */
#include "XmpRegions.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <exiv2/exiv2.hpp>
#include <map>

#include "XmpSidecar.h"

namespace {

// Exiv2's keys. A region's fields are keys below its item, "…RegionList[2]/mwg-rs:Name".
const std::string kRoot = "Xmp.mwg-rs.Regions";
const std::string kList = kRoot + "/mwg-rs:RegionList";
const std::string kDimensions = kRoot + "/mwg-rs:AppliedToDimensions";
const std::string kOurField = std::string("/mwg-rs:Extensions/") + XmpSidecar::kPrefix + ":";

// The character after the base must be a slash, so "RegionList" covers "RegionList/x" but neither
// "RegionListOther" nor "RegionList[1]". Indexed items therefore need their own test in replace().
bool under(const std::string& path, const std::string& base) {
  return path == base || (path.size() > base.size() && path.compare(0, base.size(), base) == 0 &&
                          path[base.size()] == '/');
}

// The toolkit builds a struct or an array only when it is added before its
// fields; a field alone fails ("Indexing applied to non-array").
void addStruct(Exiv2::XmpData& data, const std::string& key) {
  Exiv2::XmpTextValue value;
  value.setXmpStruct();
  data.add(Exiv2::XmpKey(key), &value);
}

void addBag(Exiv2::XmpData& data, const std::string& key) {
  Exiv2::XmpTextValue value;
  value.setXmpArrayType(Exiv2::XmpValue::xaBag);
  data.add(Exiv2::XmpKey(key), &value);
}

void addText(Exiv2::XmpData& data, const std::string& key, const std::string& text) {
  Exiv2::XmpTextValue value(text);
  data.add(Exiv2::XmpKey(key), &value);
}

// `item` is the full key with its index, and the list must already exist. Each struct is added
// before the fields inside it.
void addRegion(Exiv2::XmpData& data, const std::string& item, const XmpRegions::Region& region) {
  using XmpRegions::decimal;
  addStruct(data, item);
  addStruct(data, item + "/mwg-rs:Area");
  addText(data, item + "/mwg-rs:Area/stArea:x", decimal(region.area.x));
  addText(data, item + "/mwg-rs:Area/stArea:y", decimal(region.area.y));
  addText(data, item + "/mwg-rs:Area/stArea:w", decimal(region.area.w));
  addText(data, item + "/mwg-rs:Area/stArea:h", decimal(region.area.h));
  addText(data, item + "/mwg-rs:Area/stArea:unit", "normalized");
  addText(data, item + "/mwg-rs:Type", "Pet");
  addText(data, item + "/mwg-rs:Name", region.name);
  addStruct(data, item + "/mwg-rs:Extensions");
  const std::string ours = item + "/mwg-rs:Extensions/" + XmpSidecar::kPrefix + ":";
  // The fields with this prefix are also the mark by which a later replace() or changed() knows
  // the region as the app's own.
  addText(data, ours + "identifier", region.identifier);
  char confidence[32];
  std::snprintf(confidence, sizeof confidence, "%.4f", region.confidence);
  addText(data, ours + "confidence", confidence);
}

// XmpPacket's paths inside mwg-rs:Regions.
const std::string kNs = XmpRegions::kNamespace;
// Reader puts a slash before each field name and joins URI and local name with a space; these must
// match that form exactly. They carry no index, unlike Exiv2's keys.
const std::string kListPath = "/" + kNs + " RegionList";
const std::string kDimensionsPath = "/" + kNs + " AppliedToDimensions";
const std::string kOurPath = "/" + kNs + " Extensions/" + XmpSidecar::kNamespace + " ";

// Expects paths relative to the item, as in Property::items. One field in the app's namespace
// under Extensions is enough.
bool isOurs(const XmpPacket::Property::Values& item) {
  return std::any_of(item.begin(), item.end(), [](const auto& value) { return value.first.rfind(kOurPath, 0) == 0; });
}

// Keeps the list's order; without a RegionList the result is empty.
std::vector<XmpPacket::Property::Values> othersRegions(const XmpPacket::Property& property) {
  std::vector<XmpPacket::Property::Values> regions;
  auto list = property.items.find(kListPath);
  if (list == property.items.end()) return regions;
  for (const auto& item : list->second) {
    if (!isOurs(item)) regions.push_back(item);
  }
  return regions;
}

// Both lists are walked forwards: {a, c} is found in {a, b, c}, but {c, a} is not. Moving past
// each match means a repeated entry needs its own partner, so {a, a} is not in {a}.
bool isSubsequence(const std::vector<std::string>& part, const std::vector<std::string>& whole) {
  auto at = whole.begin();
  for (const auto& item : part) {
    at = std::find(at, whole.end(), item);
    if (at == whole.end()) return false;
    ++at;
  }
  return true;
}

}  // namespace

namespace XmpRegions {

std::vector<Region> of(const PhotoTags& tags) {
  std::vector<Region> regions;
  for (const auto& dog : tags.dogs) {
    // A dog without a box has no place in the picture and gives no region.
    if (!dog.box) continue;
    regions.push_back({dog.tag.breed, dog.tag.identifier, dog.tag.confidence,
                       storedArea(*dog.box, tags.width, tags.height, tags.orientation)});
  }
  return regions;
}

std::pair<int, int> storedSize(const PhotoTags& tags) {
  // The tags hold the upright size. Orientations 5 to 8 include a quarter turn, so an upright 3024
  // x 4032 with orientation 6 is stored as 4032 x 3024.
  const bool quarter = tags.orientation >= 5 && tags.orientation <= 8;
  return quarter ? std::pair{tags.height, tags.width} : std::pair{tags.width, tags.height};
}

std::vector<std::string> describe(const PhotoTags& tags) {
  const auto [width, height] = storedSize(tags);
  std::vector<std::string> lines;
  for (const auto& region : of(tags)) {
    lines.push_back("mwg-rs:Regions: Pet \"" + region.name + "\" at x " + decimal(region.area.x) + ", y " +
                    decimal(region.area.y) + ", w " + decimal(region.area.w) + ", h " + decimal(region.area.h) +
                    " of the photo as stored, " + std::to_string(width) + " x " + std::to_string(height) + " pixels");
  }
  return lines;
}

// Takes a box of left, top, width and height in upright pixels and returns the centre and size as
// fractions of the stored picture.
Area storedArea(const std::array<int, 4>& box, int width, int height, int orientation) {
  // At least 1, so that a missing size cannot lead to a division by zero.
  const double w = std::max(width, 1), h = std::max(height, 1);
  // The edges are cut at the picture's border before the centre is taken, so a box reaching
  // outside gets the centre of its visible part. Adding as doubles keeps large integers from
  // overflowing.
  const double left = std::clamp<double>(box[0], 0, w), right = std::clamp<double>(double(box[0]) + box[2], 0, w);
  const double top = std::clamp<double>(box[1], 0, h), bottom = std::clamp<double>(double(box[1]) + box[3], 0, h);
  // Upright, then back to the stored picture: the inverse of each EXIF
  // orientation's turn (6: the stored top row is the upright right side).
  const double p = (left + right) / 2 / w, q = (top + bottom) / 2 / h;
  // Upright 3000 x 4000 with box {300, 1000, 600, 1000} gives p 0.2, q 0.375, across 0.2 and down
  // 0.25. Orientation 6 turns that into x 0.375, y 0.8, w 0.25, h 0.2.
  const double across = (right - left) / w, down = (bottom - top) / h;
  switch (orientation) {
    case 2: return {1 - p, q, across, down};
    case 3: return {1 - p, 1 - q, across, down};
    case 4: return {p, 1 - q, across, down};
    case 5: return {q, p, down, across};
    case 6: return {q, 1 - p, down, across};
    case 7: return {1 - q, 1 - p, down, across};
    case 8: return {1 - q, p, down, across};
    // Orientation 1, and any number outside 1 to 8, leaves the picture as it is.
    default: return {p, q, across, down};
  }
}

std::string decimal(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.6f", std::max(value, 0.0));
  std::string result = text;
  // Stripping stops at the decimal point at the latest, so 0.25 gives "0.25", and 10 gives "10."
  // and then "10". Negative input was already raised to 0.
  result.erase(result.find_last_not_of('0') + 1);
  if (result.back() == '.') result.pop_back();
  return result;
}

Status replace(Exiv2::XmpData& data, const std::vector<Region>& regions, int storedWidth, int storedHeight) {
  // What the sidecar holds now, each part in its order.
  std::optional<Exiv2::Xmpdatum> root, list;
  std::vector<Exiv2::Xmpdatum> dimensions, fields;
  struct Item {
    std::vector<std::pair<std::string, Exiv2::Xmpdatum>> entries;  // by the key after "RegionList[N]"
    bool ours = false;
  };
  // Ordered by number, so item 10 follows item 9 where sorting by key text would put it before
  // item 2.
  std::map<long, Item> items;
  bool otherPrefix = false;
  for (const auto& datum : data) {
    const std::string key = datum.key();
    if (!under(key, kRoot)) continue;
    if (key == kRoot) {
      root = datum;
    } else if (key.compare(kRoot.size(), 8, "/mwg-rs:") != 0) {
      // Only remembered here; it becomes an error only if there is something to change.
      otherPrefix = true;
    } else if (key == kList) {
      list = datum;
    } else if (key.rfind(kList + "[", 0) == 0) {
      long index = 0;
      const char* digits = key.data() + kList.size() + 1;
      auto [end, error] = std::from_chars(digits, key.data() + key.size(), index);
      // For "RegionList[12]/mwg-rs:Name" the index is 12 and `end` stands on the bracket, so
      // `rest` becomes "/mwg-rs:Name". For the item's own entry `rest` is empty.
      if (error != std::errc() || end == key.data() + key.size() || *end != ']') {
        otherPrefix = true;
        continue;
      }
      Item& item = items[index];
      std::string rest(end + 1);
      // A single field of ours marks the whole item, whichever of its entries comes first.
      item.ours |= rest.rfind(kOurField, 0) == 0;
      item.entries.emplace_back(std::move(rest), datum);
    } else if (under(key, kDimensions)) {
      dimensions.push_back(datum);
    } else {
      fields.push_back(datum);
    }
  }
  const bool hadOurs = std::any_of(items.begin(), items.end(), [](const auto& item) { return item.second.ours; });
  // Nothing to add and nothing to remove: `data` stays untouched, whatever prefix it uses.
  if (regions.empty() && !hadOurs) return Done{};
  // Checked before the first erase, so this error leaves `data` as it was.
  if (otherPrefix) {
    return Error{Error::Kind::unsupported,
                 "holds mwg-rs:Regions written with another prefix than mwg-rs, which the XMP toolkit cannot add to"};
  }

  for (auto at = data.begin(); at != data.end();) {
    if (under(at->key(), kRoot)) {
      at = data.erase(at);
    } else {
      ++at;
    }
  }
  std::vector<const Item*> others;
  for (const auto& [index, item] : items) {
    if (!item.ours) others.push_back(&item);
  }
  const bool anyRegion = !others.empty() || !regions.empty();
  if (!anyRegion && fields.empty()) return Done{};  // it held only Woofsy's regions

  // Parents first, as the toolkit builds them.
  if (root) {
    data.add(*root);
  } else {
    addStruct(data, kRoot);
  }
  if (!others.empty() && !dimensions.empty()) {
    // The areas of other regions were given against these dimensions, so they stay as long as such
    // a region does.
    for (const auto& datum : dimensions) data.add(datum);
  } else if (anyRegion) {
    addStruct(data, kDimensions);
    addText(data, kDimensions + "/stDim:w", std::to_string(storedWidth));
    addText(data, kDimensions + "/stDim:h", std::to_string(storedHeight));
    addText(data, kDimensions + "/stDim:unit", "pixel");
  }
  for (const auto& datum : fields) data.add(datum);
  if (!anyRegion) return Done{};
  if (list) {
    // Adding the old entry again keeps the list's own array form.
    data.add(*list);
  } else {
    addBag(data, kList);
  }
  // Items numbered from 1 without a gap, each before its fields.
  std::size_t number = 0;
  for (const Item* item : others) {
    const std::string base = kList + "[" + std::to_string(++number) + "]";
    for (const auto& [rest, datum] : item->entries) {
      // An item that keeps its number goes back as it was, without a new key. If item 2 of three
      // was ours, item 1 takes this way and item 3 is renumbered to 2.
      if (base + rest == datum.key()) {
        data.add(datum);
        continue;
      }
      try {
        data.add(Exiv2::XmpKey(base + rest), &datum.value());
      } catch (const Exiv2::AnyError& error) {
        // A field in a namespace the toolkit knows only by the file's own
        // prefix cannot be given a new number.
        return Error{Error::Kind::unsupported, std::string("holds an mwg-rs:Regions the XMP toolkit cannot renumber (") +
                                                   error.what() + ")"};
      }
    }
  }
  // New regions continue the count after the others, so two kept items make the first new one
  // number 3.
  for (const auto& region : regions) addRegion(data, kList + "[" + std::to_string(++number) + "]", region);
  return Done{};
}

// Returns nothing when all that others wrote is still there, otherwise one line saying what
// happened. A null `after` means the property is gone.
std::optional<std::string> changed(const XmpPacket::Property& before, const XmpPacket::Property* after) {
  const auto others = othersRegions(before);
  // AppliedToDimensions is Woofsy's to set where no other region was given
  // against it.
  auto kept = [&](const std::string& path) {
    // Paths in the list are left out because `values` mixes the fields of all regions there, ours
    // included; the regions are compared one by one further down.
    return !under(path, kListPath) && (!others.empty() || !under(path, kDimensionsPath));
  };
  if (!after) {
    const bool onlyOurs = others.empty() && std::all_of(before.values.begin(), before.values.end(), [&](const auto& v) {
                            // A path may be present with no values, as Reader creates "" for each
                            // property; losing that loses nothing.
                            return !kept(v.first) || v.second.empty();
                          });
    return onlyOurs ? std::nullopt : std::optional(before.name + " would be lost");
  }
  for (const auto& [path, values] : before.values) {
    if (!kept(path)) continue;
    auto now = after->values.find(path);
    // The values must match in number and order. Paths found only in `after` are not looked at, so
    // additions pass.
    if (now == after->values.end() || now->second != values) return before.name + " would change";
  }
  // Our regions are filtered out on both sides, so others may get new numbers but must keep their
  // content and order.
  if (othersRegions(*after) != others) return before.name + " would change";
  if (!others.empty()) {
    // The list's own form (a bag or a sequence) and anything beside its items.
    auto list = before.values.find(kListPath);
    auto now = after->values.find(kListPath);
    // A rewrite may add entries here but not drop or reorder them. A list turned from rdf:Seq into
    // rdf:Bag fails, because its "<rdf:Seq>" entry is no longer found.
    if (list != before.values.end() && (now == after->values.end() || !isSubsequence(list->second, now->second))) {
      return before.name + " would change";
    }
  }
  return std::nullopt;
}

}  // namespace XmpRegions
