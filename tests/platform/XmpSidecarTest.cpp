// Breed keywords in XMP sidecars, read back with the exiv2 tool as a photo
// manager reads them.

#include <gtest/gtest.h>

#include <fstream>

#include "ChildProcess.h"
#include "TemporaryHome.h"
#include "XmpSidecar.h"

namespace fs = std::filesystem;

namespace {

std::string contents(const fs::path& file) { return readWholeFile(file); }

// `exiv2 -px SIDECAR`: one line per XMP property, "key type count value".
std::string exiv2Properties(const fs::path& sidecar) {
  // The listing goes to a file beside the sidecar, which is removed again before returning. The
  // tests that count the files in the folder rely on that.
  fs::path out = sidecar.string() + ".exiv2.txt";
  ChildProcess::Options options;
  options.arguments = {"exiv2", "-px", sidecar.string()};
  options.standardOutput = out;
  auto ending = ChildProcess::run(options, 60);
  std::string text = readWholeFile(out);
  fs::remove(out);
  // A failed run comes back as text too, so the searches in the tests fail and print the reason
  // instead of an empty listing.
  return ending.exited ? text : "exiv2 did not run: " + ending.describe();
}

// A sidecar as other programs leave it, with two keywords, a title, a rating and a darktable
// field. The test that starts from it looks for these again after the breed has been written three
// times.
const char* kOtherTools = R"(<?xpacket begin="" id="W5M0MpCehiHzreSzNTczkc9d"?>
<x:xmpmeta xmlns:x="adobe:ns:meta/">
 <rdf:RDF xmlns:rdf="http://www.w3.org/1999/02/22-rdf-syntax-ns#">
  <rdf:Description rdf:about=""
    xmlns:xmp="http://ns.adobe.com/xap/1.0/"
    xmlns:dc="http://purl.org/dc/elements/1.1/"
    xmlns:darktable="http://darktable.sf.net/"
    xmp:Rating="4"
    darktable:xmp_version="5">
   <dc:subject><rdf:Bag><rdf:li>Holiday</rdf:li><rdf:li>Beach</rdf:li></rdf:Bag></dc:subject>
   <dc:title><rdf:Alt><rdf:li xml:lang="x-default">Rex at the sea</rdf:li></rdf:Alt></dc:title>
  </rdf:Description>
 </rdf:RDF>
</x:xmpmeta>
<?xpacket end="w"?>
)";

}  // namespace

class XmpSidecarTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The temporary stream is closed at the end of the statement, so the bytes are on disk before
    // the test body starts.
    std::ofstream(photo, std::ios::binary) << "not really a jpeg, and it must stay exactly so";
  }
  // Must stay first: members are initialised in the order of their declaration, and both paths
  // below are built from it.
  TemporaryHome home;
  fs::path photo = home.path() / "rex.jpg";
  // The suffix is added to the full photo name, so rex.jpg and a rex.png beside it would not share
  // a sidecar.
  fs::path sidecar = home.path() / "rex.jpg.xmp";
};

TEST_F(XmpSidecarTest, WritesTheBreedAsKeywordsPhotoManagersRead) {
  ASSERT_TRUE(XmpSidecar::writeBreed(photo, {"Beagle", "beagle", 0.8183}));
  EXPECT_EQ(XmpSidecar::pathFor(photo), sidecar);
  std::string properties = exiv2Properties(sidecar);
  EXPECT_NE(properties.find("Xmp.dc.subject"), std::string::npos) << properties;
  // exiv2 prints the entries of a list joined by a comma and a space, so this checks that the two
  // keywords are neighbours and in this order.
  EXPECT_NE(properties.find("Dog, Beagle"), std::string::npos) << properties;
  // The same hierarchy is written twice, once split by bars and once by slashes.
  EXPECT_NE(properties.find("Animals|Dog|Beagle"), std::string::npos) << properties;
  EXPECT_NE(properties.find("Animals/Dog/Beagle"), std::string::npos) << properties;
  EXPECT_NE(properties.find("Xmp.woofsy.confidence"), std::string::npos) << properties;
  EXPECT_NE(properties.find("0.8183"), std::string::npos) << properties;
  EXPECT_EQ(contents(photo), "not really a jpeg, and it must stay exactly so");
  // The photo and its sidecar; a third entry would be a leftover of the writing.
  EXPECT_EQ(std::distance(fs::directory_iterator(home.path()), fs::directory_iterator()), 2) << "no temporary file left";
}

TEST_F(XmpSidecarTest, AnExistingSidecarKeepsEveryOtherFieldAndOneBreed) {
  std::ofstream(sidecar, std::ios::binary) << kOtherTools;
  ASSERT_TRUE(XmpSidecar::writeBreed(photo, {"Beagle", "beagle", 0.6}));
  // Run again with another answer: the earlier breed goes, nothing piles up.
  ASSERT_TRUE(XmpSidecar::writeBreed(photo, {"Harrier", "harrier", 0.7}));
  // The same answer once more, to check that a repeated write succeeds and leaves the keywords as
  // they were.
  ASSERT_TRUE(XmpSidecar::writeBreed(photo, {"Harrier", "harrier", 0.7}));
  std::string properties = exiv2Properties(sidecar);
  // The keywords that were there come first and keep their order, with the new pair directly
  // behind them.
  EXPECT_NE(properties.find("Holiday, Beach, Dog, Harrier"), std::string::npos) << properties;
  // Searches the whole listing, so the old breed must be gone from the hierarchies and the other
  // breed fields as well as from the plain keywords.
  EXPECT_EQ(properties.find("Beagle"), std::string::npos) << properties;
  EXPECT_NE(properties.find("Xmp.xmp.Rating"), std::string::npos) << properties;
  EXPECT_NE(properties.find("Xmp.darktable.xmp_version"), std::string::npos) << properties;
  EXPECT_NE(properties.find("Rex at the sea"), std::string::npos) << properties;
  EXPECT_NE(properties.find("Animals|Dog|Harrier"), std::string::npos) << properties;
}

TEST_F(XmpSidecarTest, ASidecarThatIsNotXmpIsLeftAlone) {
  const std::string notes = "my own notes about rex, not XMP at all\n";
  std::ofstream(sidecar, std::ios::binary) << notes;
  auto written = XmpSidecar::writeBreed(photo, {"Beagle", "beagle", 0.9});
  ASSERT_FALSE(written);
  // The message has to tell the user that the file was not touched, and the next check compares
  // its content to prove it.
  EXPECT_NE(written.error().message.find("left alone"), std::string::npos) << written.error().message;
  EXPECT_EQ(contents(sidecar), notes);

  fs::remove(sidecar);
  // A folder cannot be read or replaced like a file, so the write must fail without leaving
  // anything behind.
  fs::create_directory(sidecar);
  EXPECT_FALSE(XmpSidecar::writeBreed(photo, {"Beagle", "beagle", 0.9})) << "a folder in its place";
  // The photo and the folder.
  EXPECT_EQ(std::distance(fs::directory_iterator(home.path()), fs::directory_iterator()), 2) << "no temporary file left";
}
