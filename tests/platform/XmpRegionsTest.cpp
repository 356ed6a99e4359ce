// Every dog of a photo in its sidecar: the keywords of each breed and a Pet
// region for each dog, read back with the exiv2 tool as a photo manager
// reads them, beside the regions other tools wrote.

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <map>

#include "ChildProcess.h"
#include "Exiv2Reading.h"
#include "StillImage.h"
#include "TemporaryHome.h"
#include "XmpRegions.h"
#include "XmpSidecar.h"

namespace fs = std::filesystem;

namespace {

const std::string kList = "Xmp.mwg-rs.Regions/mwg-rs:RegionList";

// "Face Anna", "Pet Beagle": each region's type and name, in the list's order.
std::vector<std::string> regionsIn(const std::map<std::string, std::string>& values) {
  std::vector<std::string> regions;
  for (int i = 1; values.count(kList + "[" + std::to_string(i) + "]"); ++i) {
    const std::string item = kList + "[" + std::to_string(i) + "]";
    auto type = values.find(item + "/mwg-rs:Type"), name = values.find(item + "/mwg-rs:Name");
    regions.push_back((type == values.end() ? "?" : type->second) + " " + (name == values.end() ? "?" : name->second));
  }
  return regions;
}

double number(const std::map<std::string, std::string>& values, const std::string& key) {
  auto found = values.find(key);
  return found == values.end() ? -1 : std::stod(found->second);
}

PhotoTags::Dog dog(const std::string& breed, const std::string& identifier, std::optional<std::array<int, 4>> box) {
  return {{breed, identifier, 0.9}, box};
}

// A sidecar of people's faces by another tool, in an ordered list, with
// Woofsy's region of an earlier run between them and the keywords of it.
const char* kFacesAndAnEarlierDog = R"(<?xpacket begin="" id="W5M0MpCehiHzreSzNTczkc9d"?>
<x:xmpmeta xmlns:x="adobe:ns:meta/">
 <rdf:RDF xmlns:rdf="http://www.w3.org/1999/02/22-rdf-syntax-ns#">
  <rdf:Description rdf:about=""
    xmlns:dc="http://purl.org/dc/elements/1.1/"
    xmlns:mwg-rs="http://www.metadataworkinggroup.com/schemas/regions/"
    xmlns:stArea="http://ns.adobe.com/xmp/sType/Area#"
    xmlns:stDim="http://ns.adobe.com/xap/1.0/sType/Dimensions#"
    xmlns:woofsy="https://woofsy.app/xmp/1.0/"
    woofsy:breed="Beagle">
   <dc:subject><rdf:Bag><rdf:li>Holiday</rdf:li><rdf:li>Dog</rdf:li><rdf:li>Beagle</rdf:li></rdf:Bag></dc:subject>
   <woofsy:breeds><rdf:Seq><rdf:li>Beagle</rdf:li></rdf:Seq></woofsy:breeds>
   <mwg-rs:Regions rdf:parseType="Resource">
    <mwg-rs:AppliedToDimensions stDim:w="3000" stDim:h="2000" stDim:unit="pixel"/>
    <mwg-rs:RegionList>
     <rdf:Seq>
      <rdf:li rdf:parseType="Resource">
       <mwg-rs:Name>Anna</mwg-rs:Name>
       <mwg-rs:Type>Face</mwg-rs:Type>
       <mwg-rs:Area stArea:x="0.5" stArea:y="0.25" stArea:w="0.1" stArea:h="0.15" stArea:unit="normalized"/>
      </rdf:li>
      <rdf:li rdf:parseType="Resource">
       <mwg-rs:Name>Beagle</mwg-rs:Name>
       <mwg-rs:Type>Pet</mwg-rs:Type>
       <mwg-rs:Area stArea:x="0.2" stArea:y="0.6" stArea:w="0.3" stArea:h="0.5" stArea:unit="normalized"/>
       <mwg-rs:Extensions woofsy:identifier="beagle" woofsy:confidence="0.8000"/>
      </rdf:li>
      <rdf:li rdf:parseType="Resource">
       <mwg-rs:Name>Bob</mwg-rs:Name>
       <mwg-rs:Type>Face</mwg-rs:Type>
       <mwg-rs:Area stArea:x="0.75" stArea:y="0.3" stArea:w="0.08" stArea:h="0.12" stArea:unit="normalized"/>
      </rdf:li>
     </rdf:Seq>
    </mwg-rs:RegionList>
   </mwg-rs:Regions>
  </rdf:Description>
 </rdf:RDF>
</x:xmpmeta>
<?xpacket end="w"?>
)";

std::string onlyAnEarlierDog() {
  std::string text = kFacesAndAnEarlierDog;
  for (const char* face : {"Anna", "Bob"}) {
    const auto name = text.find(std::string("<mwg-rs:Name>") + face);
    const auto start = text.rfind("<rdf:li rdf:parseType", name), end = text.find("</rdf:li>", name) + 9;
    text.erase(start, end - start);
  }
  return text;
}

}  // namespace

class XmpRegionsTest : public ::testing::Test {
 protected:
  void SetUp() override { std::ofstream(photo, std::ios::binary) << "a photo that must stay exactly so"; }
  Status write(const PhotoTags& tags) { return XmpSidecar::writeTags(photo, tags); }

  TemporaryHome home;
  fs::path photo = home.path() / "pair.jpg";
  fs::path sidecar = home.path() / "pair.jpg.xmp";
};

TEST_F(XmpRegionsTest, TwoDogsGiveBothBreedsTheirKeywordsAndEachDogAPetRegionWhereItStands) {
  PhotoTags tags{{dog("Dalmatian", "dalmatian", {{90, 300, 540, 600}}), dog("Rottweiler", "rottweiler", {{1260, 400, 450, 500}})},
                 1800, 1200, 1};
  ASSERT_TRUE(write(tags));
  const auto values = exiv2Values(sidecar);
  EXPECT_EQ(values.at("Xmp.dc.subject"), "Dog, Dalmatian, Rottweiler") << describeValues(values);
  EXPECT_EQ(values.at("Xmp.lr.hierarchicalSubject"), "Animals|Dog|Dalmatian, Animals|Dog|Rottweiler");
  EXPECT_EQ(values.at("Xmp.digiKam.TagsList"), "Animals/Dog/Dalmatian, Animals/Dog/Rottweiler");
  EXPECT_EQ(values.at("Xmp.woofsy.breed"), "Dalmatian") << "the first, largest dog names the photo";
  EXPECT_EQ(values.at("Xmp.woofsy.breeds"), "Dalmatian, Rottweiler");
  EXPECT_EQ(values.at("Xmp.mwg-rs.Regions/mwg-rs:AppliedToDimensions/stDim:w"), "1800");
  EXPECT_EQ(values.at("Xmp.mwg-rs.Regions/mwg-rs:AppliedToDimensions/stDim:h"), "1200");
  EXPECT_EQ(values.at("Xmp.mwg-rs.Regions/mwg-rs:AppliedToDimensions/stDim:unit"), "pixel");
  ASSERT_EQ(regionsIn(values), (std::vector<std::string>{"Pet Dalmatian", "Pet Rottweiler"})) << describeValues(values);
  // The centre and size of each box, as fractions of the photo.
  const std::array<double, 4> expected[] = {{0.2, 0.5, 0.3, 0.5}, {0.825, 0.541667, 0.25, 0.416667}};
  for (int i = 0; i < 2; ++i) {
    const std::string area = kList + "[" + std::to_string(i + 1) + "]/mwg-rs:Area/stArea:";
    EXPECT_NEAR(number(values, area + "x"), expected[i][0], 1e-6) << area;
    EXPECT_NEAR(number(values, area + "y"), expected[i][1], 1e-6) << area;
    EXPECT_NEAR(number(values, area + "w"), expected[i][2], 1e-6) << area;
    EXPECT_NEAR(number(values, area + "h"), expected[i][3], 1e-6) << area;
    EXPECT_EQ(values.at(area + "unit"), "normalized");
  }
  EXPECT_EQ(values.at(kList + "[2]/mwg-rs:Extensions/woofsy:identifier"), "rottweiler");
  EXPECT_EQ(readWholeFile(photo), "a photo that must stay exactly so");
}

// Run after run, Woofsy's regions and keywords give way to the new answer;
// the faces another tool put before and after them stay as they were, in
// their order and with the dimensions their areas were given against.
TEST_F(XmpRegionsTest, ARerunReplacesWoofsysRegionsAndKeywordsAndLeavesTheFacesAsTheyWere) {
  std::ofstream(sidecar, std::ios::binary) << kFacesAndAnEarlierDog;
  const auto before = exiv2Values(sidecar);
  ASSERT_TRUE(write({{dog("Harrier", "harrier", {{0, 0, 600, 400}}), dog("Mixed Breed", "whippet", {{900, 600, 300, 300}})},
                     1200, 1800, 6}));
  ASSERT_TRUE(write({{dog("Harrier", "harrier", {{0, 0, 600, 400}})}, 1200, 1800, 6}));

  const auto values = exiv2Values(sidecar);
  ASSERT_EQ(regionsIn(values), (std::vector<std::string>{"Face Anna", "Face Bob", "Pet Harrier"})) << describeValues(values);
  for (const char* field : {"mwg-rs:Type", "mwg-rs:Name", "mwg-rs:Area/stArea:x", "mwg-rs:Area/stArea:y",
                            "mwg-rs:Area/stArea:w", "mwg-rs:Area/stArea:h", "mwg-rs:Area/stArea:unit"}) {
    EXPECT_EQ(values.at(kList + "[1]/" + field), before.at(kList + "[1]/" + field)) << field;
    EXPECT_EQ(values.at(kList + "[2]/" + field), before.at(kList + "[3]/" + field)) << "Bob moves up: " << field;
  }
  EXPECT_EQ(values.count(kList + "[2]/mwg-rs:Extensions"), 0u);
  EXPECT_EQ(values.at(kList), "type=\"Seq\"") << "the ordered list stays one";
  EXPECT_EQ(values.at("Xmp.mwg-rs.Regions/mwg-rs:AppliedToDimensions/stDim:w"), "3000") << "the faces' dimensions";
  EXPECT_EQ(values.at("Xmp.dc.subject"), "Holiday, Dog, Harrier") << describeValues(values);
  EXPECT_EQ(values.at("Xmp.woofsy.breeds"), "Harrier");
}

// Which regions a sidecar holds after a write, for the shapes of photo and
// sidecar that matter.
TEST_F(XmpRegionsTest, EachDogWithABoxIsOneRegionAndNoOtherRegionIsWritten) {
  struct Case {
    const char* name;
    std::optional<std::string> existing;
    PhotoTags tags;
    std::vector<std::string> regions;
    std::string keywords;
    bool regionsProperty;  // mwg-rs:Regions in the sidecar at all
  };
  const Case cases[] = {
      {"one dog", std::nullopt, {{dog("Beagle", "beagle", {{10, 10, 100, 80}})}, 400, 300, 1}, {"Pet Beagle"},
       "Dog, Beagle", true},
      {"a dog known without its place", std::nullopt, {{dog("Beagle", "beagle", std::nullopt)}, 400, 300, 1}, {},
       "Dog, Beagle", false},
      // A mixed dog is filed as one, under no breed it only may be.
      {"a mixed dog and a second of the same breed as the first", std::nullopt,
       {{dog("Mixed Breed", "whippet", {{0, 0, 50, 50}}), dog("Beagle", "beagle", {{100, 0, 50, 50}}),
         dog("Beagle", "beagle", {{200, 0, 50, 50}})},
        400, 300, 1},
       {"Pet Mixed Breed", "Pet Beagle", "Pet Beagle"}, "Dog, Mixed Breed, Beagle", true},
      {"no place where Woofsy's and others' regions were", kFacesAndAnEarlierDog,
       {{dog("Beagle", "beagle", std::nullopt)}, 400, 300, 1}, {"Face Anna", "Face Bob"}, "Holiday, Dog, Beagle", true},
      {"no place where only Woofsy's region was", onlyAnEarlierDog(), {{dog("Harrier", "harrier", std::nullopt)}, 400, 300, 1},
       {}, "Holiday, Dog, Harrier", false},
  };
  for (const auto& each : cases) {
    SCOPED_TRACE(each.name);
    fs::remove(sidecar);
    if (each.existing) std::ofstream(sidecar, std::ios::binary) << *each.existing;
    auto written = write(each.tags);
    ASSERT_TRUE(written) << written.error().message;
    const auto values = exiv2Values(sidecar);
    EXPECT_EQ(regionsIn(values), each.regions) << describeValues(values);
    EXPECT_EQ(values.count("Xmp.mwg-rs.Regions"), each.regionsProperty ? 1u : 0u) << describeValues(values);
    EXPECT_EQ(values.at("Xmp.dc.subject"), each.keywords);
  }
}

// MWG regions are given in the photo as stored, which its EXIF orientation
// turns upright: a box found in the upright picture goes back to where the
// stored pixels have it, for each of the eight orientations.
TEST(XmpRegionArea, ABoxInTheUprightPhotoIsGivenWhereThePhotoAsStoredHasIt) {
  // Stored 300 x 200, a patch at x 30 to 90, y 20 to 120.
  auto stored = PixelBuffer::create(300, 200, PixelFormat::BGRA32);
  ASSERT_TRUE(stored);
  for (int y = 0; y < 200; ++y) std::memset(stored->row(y), 0, 300 * 4);
  for (int y = 20; y < 120; ++y) std::memset(stored->row(y) + 30 * 4, 255, 60 * 4);
  const XmpRegions::Area expected{0.2, 0.35, 0.2, 0.5};
  for (int orientation = 1; orientation <= 8; ++orientation) {
    SCOPED_TRACE("orientation " + std::to_string(orientation));
    StillImage image(stored, CGImagePropertyOrientation(orientation));
    const int width = int(image.size().width), height = int(image.size().height);
    auto upright = PixelBuffer::create(width, height, PixelFormat::BGRA32);
    ASSERT_TRUE(upright && image.draw(*upright));
    int left = width, top = height, right = 0, bottom = 0;
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        if (upright->row(y)[x * 4] < 128) continue;
        left = std::min(left, x), top = std::min(top, y), right = std::max(right, x + 1), bottom = std::max(bottom, y + 1);
      }
    }
    const auto area = XmpRegions::storedArea({left, top, right - left, bottom - top}, width, height, orientation);
    EXPECT_NEAR(area.x, expected.x, 1e-9);
    EXPECT_NEAR(area.y, expected.y, 1e-9);
    EXPECT_NEAR(area.w, expected.w, 1e-9);
    EXPECT_NEAR(area.h, expected.h, 1e-9);
  }
  // A box past the photo's edge (its size rounded up while decoding small)
  // is cut to the photo.
  const auto edge = XmpRegions::storedArea({300, 100, 104, 100}, 400, 200, 1);
  EXPECT_DOUBLE_EQ(edge.x + edge.w / 2, 1.0);
  EXPECT_DOUBLE_EQ(edge.h, 0.5);
}

TEST_F(XmpRegionsTest, ARotatedPhotosRegionsApplyToItsStoredSize) {
  // Upright 1200 x 1800, stored 1800 x 1200 and turned a quarter clockwise.
  ASSERT_TRUE(write({{dog("Beagle", "beagle", {{0, 0, 600, 450}})}, 1200, 1800, 6}));
  const auto values = exiv2Values(sidecar);
  EXPECT_EQ(values.at("Xmp.mwg-rs.Regions/mwg-rs:AppliedToDimensions/stDim:w"), "1800");
  EXPECT_EQ(values.at("Xmp.mwg-rs.Regions/mwg-rs:AppliedToDimensions/stDim:h"), "1200");
  // The upright top-left corner is the stored picture's bottom-left.
  EXPECT_NEAR(number(values, kList + "[1]/mwg-rs:Area/stArea:x"), 0.125, 1e-6) << describeValues(values);
  EXPECT_NEAR(number(values, kList + "[1]/mwg-rs:Area/stArea:y"), 0.75, 1e-6);
  EXPECT_NEAR(number(values, kList + "[1]/mwg-rs:Area/stArea:w"), 0.25, 1e-6);
  EXPECT_NEAR(number(values, kList + "[1]/mwg-rs:Area/stArea:h"), 0.5, 1e-6);
}

// Whatever Woofsy cannot add its regions to, or would lose of other tools'
// regions on the way, leaves the sidecar as it was.
TEST_F(XmpRegionsTest, RegionsThatCannotBeKeptOrAddedToAreLeftByteForByteWithAnError) {
  std::string otherPrefix = kFacesAndAnEarlierDog;
  for (std::size_t at; (at = otherPrefix.find("mwg-rs")) != std::string::npos;) otherPrefix.replace(at, 6, "mwgrs");
  // The toolkit drops an empty item of a list inside a region.
  std::string emptyItem = kFacesAndAnEarlierDog;
  emptyItem.insert(emptyItem.find("<mwg-rs:Name>Anna"),
                   "<mwg-rs:Description><rdf:Bag><rdf:li>x</rdf:li><rdf:li></rdf:li></rdf:Bag></mwg-rs:Description>");
  const struct {
    const char* name;
    std::string bytes;
    std::string why;
  } cases[] = {
      {"regions with another prefix", otherPrefix,
       "holds mwg-rs:Regions written with another prefix than mwg-rs, which the XMP toolkit cannot add to"},
      {"a face the toolkit would change", emptyItem, "holds XMP the XMP toolkit cannot keep: mwg-rs:Regions would change"},
  };
  for (const auto& each : cases) {
    SCOPED_TRACE(each.name);
    std::ofstream(sidecar, std::ios::binary | std::ios::trunc) << each.bytes;
    auto written = write({{dog("Harrier", "harrier", {{0, 0, 60, 40}})}, 400, 300, 1});
    ASSERT_FALSE(written);
    EXPECT_EQ(written.error().message, sidecar.string() + ": " + each.why + "; left alone");
    EXPECT_EQ(readWholeFile(sidecar), each.bytes);
  }
}
