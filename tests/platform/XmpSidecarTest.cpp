// Breed keywords in XMP sidecars, read back with the exiv2 tool as a photo
// manager reads them.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <regex>

#include "ChildProcess.h"
#include "TemporaryHome.h"
#include "XmpSidecar.h"

namespace fs = std::filesystem;

namespace {

std::string contents(const fs::path& file) { return readWholeFile(file); }

// `exiv2 -px SIDECAR`: one line per XMP property, "key type count value".
std::string exiv2Properties(const fs::path& sidecar) {
  // The tool's output lands beside the sidecar, inside the temporary home, and is removed once
  // read. The tests count the entries of that folder, so a leftover here would look like a stray
  // temporary file of the writer.
  fs::path out = sidecar.string() + ".exiv2.txt";
  ChildProcess::Options options;
  options.arguments = {"exiv2", "-px", sidecar.string()};
  options.standardOutput = out;
  auto ending = ChildProcess::run(options, 60);
  std::string text = readWholeFile(out);
  fs::remove(out);
  // If the tool did not exit by itself, the returned text is a message that holds none of the
  // property names the tests search for. Their positive checks then fail and print the cause.
  return ending.exited ? text : "exiv2 did not run: " + ending.describe();
}

// Two keywords in an unordered Bag, beside a rating, a title and a darktable attribute. The
// rewriting test starts from this text and expects its own keywords after Holiday and Beach.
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

// What photo managers write that is no keyword of ours: a rating, a title in
// two languages with an escaped "&", an ordered keyword list, GPS and a
// date as Exiv2 would rewrite them through Exif, and darktable's edits (a
// foreign namespace with an array of structs).
const char* kManagersSidecar = R"(<?xpacket begin="" id="W5M0MpCehiHzreSzNTczkc9d"?>
<x:xmpmeta xmlns:x="adobe:ns:meta/">
 <rdf:RDF xmlns:rdf="http://www.w3.org/1999/02/22-rdf-syntax-ns#">
  <rdf:Description rdf:about=""
    xmlns:xmp="http://ns.adobe.com/xap/1.0/"
    xmlns:dc="http://purl.org/dc/elements/1.1/"
    xmlns:exif="http://ns.adobe.com/exif/1.0/"
    xmlns:darktable="http://darktable.sf.net/"
    xmp:Rating="5"
    exif:GPSLatitude="52,31.2N"
    exif:DateTimeOriginal="2023-05-01T10:11:12+02:00"
    darktable:xmp_version="5">
   <dc:title><rdf:Alt><rdf:li xml:lang="x-default">Rex &amp; Bella</rdf:li><rdf:li xml:lang="de">Rex und Bella</rdf:li></rdf:Alt></dc:title>
   <dc:subject><rdf:Seq><rdf:li>Holiday</rdf:li><rdf:li>Beach</rdf:li></rdf:Seq></dc:subject>
   <darktable:history><rdf:Seq><rdf:li rdf:parseType="Resource"><darktable:operation>exposure</darktable:operation><darktable:enabled>1</darktable:enabled></rdf:li></rdf:Seq></darktable:history>
  </rdf:Description>
 </rdf:RDF>
</x:xmpmeta>
<?xpacket end="w"?>
)";

// Builds XMP with `depth` ex:a elements, one inside the other. The result is well-formed at any
// depth, so a refusal of a deep one is due to its depth alone. nested(0) gives an empty
// rdf:Description, and some cases insert their own properties just before its closing tag.
std::string nested(int depth) {
  std::string text = R"(<x:xmpmeta xmlns:x="adobe:ns:meta/"><rdf:RDF xmlns:rdf="http://www.w3.org/1999/02/22-rdf-syntax-ns#">)"
                     R"(<rdf:Description rdf:about="" xmlns:ex="http://example.com/ns/">)";
  for (int i = 0; i < depth; ++i) text += "<ex:a>";
  for (int i = 0; i < depth; ++i) text += "</ex:a>";
  return text + "</rdf:Description></rdf:RDF></x:xmpmeta>";
}

// One sidecar that must be refused. `bytes` is both what is written to disk and what must still be
// there afterwards; `name` labels the case in a failure.
struct HostileSidecar {
  const char* name;
  std::string bytes;
  std::string why;  // the error after "PATH: "
};

}  // namespace

// GoogleTest makes a new fixture object for each test, so each starts in its own home holding just
// the photo. `home` must stay declared before the two paths, because their initialisers call
// home.path() and members are initialised in order of declaration.
class XmpSidecarTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::ofstream(photo, std::ios::binary) << "not really a jpeg, and it must stay exactly so";
  }
  TemporaryHome home;
  fs::path photo = home.path() / "rex.jpg";
  // The suffix goes after the full file name, extension included: rex.jpg gives rex.jpg.xmp, not
  // rex.xmp.
  fs::path sidecar = home.path() / "rex.jpg.xmp";
};

TEST_F(XmpSidecarTest, WritesTheBreedAsKeywordsPhotoManagersRead) {
  ASSERT_TRUE(XmpSidecar::writeBreed(photo, {"Beagle", "beagle", 0.8183}));
  EXPECT_EQ(XmpSidecar::pathFor(photo), sidecar);
  std::string properties = exiv2Properties(sidecar);
  EXPECT_NE(properties.find("Xmp.dc.subject"), std::string::npos) << properties;
  // exiv2 prints the items of a list joined by ", ", so this matches two separate flat keywords.
  // The next two searches look for the same breed as one hierarchical keyword, once with "|" and
  // once with "/" between the levels.
  EXPECT_NE(properties.find("Dog, Beagle"), std::string::npos) << properties;
  EXPECT_NE(properties.find("Animals|Dog|Beagle"), std::string::npos) << properties;
  EXPECT_NE(properties.find("Animals/Dog/Beagle"), std::string::npos) << properties;
  EXPECT_NE(properties.find("Xmp.woofsy.confidence"), std::string::npos) << properties;
  EXPECT_NE(properties.find("0.8183"), std::string::npos) << properties;
  EXPECT_EQ(contents(photo), "not really a jpeg, and it must stay exactly so");
  // The two entries are the photo and its sidecar; exiv2Properties has already removed its own
  // output.
  EXPECT_EQ(std::distance(fs::directory_iterator(home.path()), fs::directory_iterator()), 2) << "no temporary file left";
}

TEST_F(XmpSidecarTest, AnExistingSidecarKeepsEveryOtherFieldAndOneBreed) {
  // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
  // file before writeBreed opens it.
  std::ofstream(sidecar, std::ios::binary) << kOtherTools;
  ASSERT_TRUE(XmpSidecar::writeBreed(photo, {"Beagle", "beagle", 0.6}));
  // Run again with another answer: the earlier breed goes, nothing piles up.
  ASSERT_TRUE(XmpSidecar::writeBreed(photo, {"Harrier", "harrier", 0.7}));
  ASSERT_TRUE(XmpSidecar::writeBreed(photo, {"Harrier", "harrier", 0.7}));
  std::string properties = exiv2Properties(sidecar);
  EXPECT_NE(properties.find("Holiday, Beach, Dog, Harrier"), std::string::npos) << properties;
  // The search runs over the whole listing, so the earlier breed must be gone from the
  // hierarchical keywords too, not just from dc:subject.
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
  EXPECT_NE(written.error().message.find("left alone"), std::string::npos) << written.error().message;
  EXPECT_EQ(contents(sidecar), notes);

  // Second case: the sidecar's path is taken by a folder. It still counts as an entry, so photo
  // plus folder make the two expected below.
  fs::remove(sidecar);
  fs::create_directory(sidecar);
  EXPECT_FALSE(XmpSidecar::writeBreed(photo, {"Beagle", "beagle", 0.9})) << "a folder in its place";
  EXPECT_EQ(std::distance(fs::directory_iterator(home.path()), fs::directory_iterator()), 2) << "no temporary file left";
}

TEST_F(XmpSidecarTest, ASidecarThatDoesNotReadCompletelyIsLeftByteForByteWithAnError) {
  const std::string managers = kManagersSidecar;
  std::string unescaped = managers;
  unescaped.replace(unescaped.find("&amp;"), 5, "&");
  const HostileSidecar cases[] = {
      {"an unescaped &", unescaped, "is not well-formed XML (line 13: not well-formed (invalid token)); left alone"},
      {"cut short", managers.substr(0, managers.find("<dc:subject>") + 20),
       "is not well-formed XML (line 14: unclosed token); left alone"},
      {"nested 20,000 deep", nested(20000), "nests elements deeper than 64 levels; left alone"},
      {"not XMP", "<notes><p>Rex likes the beach</p></notes>\n",
       "is not XMP (its root is notes, not x:xmpmeta); left alone"},
      {"plain text", "my own notes about rex, not XMP at all\n",
       "is not well-formed XML (line 1: syntax error); left alone"},
      {"empty", "", "is empty; left alone"},
      {"an entity that expands", "<!DOCTYPE x [<!ENTITY a \"aaaaaaaa\">]>" + nested(1),
       "holds a document type declaration, which XMP never has; left alone"},
      {"two values of one property", nested(0).insert(nested(0).find("</rdf:Description>"), "<ex:a>1</ex:a><ex:a>2</ex:a>"),
       "is XMP the XMP toolkit cannot read; left alone"},
      // Exiv2 reads an empty keyword and drops it on the way back.
      {"a value the toolkit drops",
       nested(0).insert(nested(0).find("</rdf:Description>"),
                        "<ex:list><rdf:Bag><rdf:li>Beach</rdf:li><rdf:li></rdf:li></rdf:Bag></ex:list>"),
       "holds XMP the XMP toolkit cannot keep: ex:list would change; left alone"},
  };
  for (const auto& hostile : cases) {
    SCOPED_TRACE(hostile.name);
    // The cases share one path, so each must replace the bytes of the one before.
    std::ofstream(sidecar, std::ios::binary | std::ios::trunc) << hostile.bytes;
    auto written = XmpSidecar::writeBreed(photo, {"Beagle", "beagle", 0.9});
    ASSERT_FALSE(written);
    // The message is compared as a whole, path and line number included, so a change of wording in
    // the writer has to be made here too.
    EXPECT_EQ(written.error().message, sidecar.string() + ": " + hostile.why);
    EXPECT_EQ(contents(sidecar), hostile.bytes);
    EXPECT_EQ(std::distance(fs::directory_iterator(home.path()), fs::directory_iterator()), 2) << "no temporary file left";
  }
}

TEST_F(XmpSidecarTest, EveryValueOfOtherToolsStaysAsItWasBesideOurKeywords) {
  std::ofstream(sidecar, std::ios::binary) << kManagersSidecar;
  ASSERT_TRUE(XmpSidecar::writeBreed(photo, {"Beagle", "beagle", 0.6}));
  // The raw text is needed here because the exiv2 tool shows values after its own conversion,
  // which would hide a rewritten date or position.
  const std::string written = contents(sidecar);
  // The values as they were written, not as Exiv2 would convert them.
  EXPECT_NE(written.find(R"(exif:GPSLatitude="52,31.2N")"), std::string::npos) << written;
  EXPECT_NE(written.find(R"(exif:DateTimeOriginal="2023-05-01T10:11:12+02:00")"), std::string::npos) << written;
  std::string properties = exiv2Properties(sidecar);
  // The runs of spaces are the tool's own column padding and must match its output exactly. The
  // number is a length for text, 1 for "5" and 8 for "exposure" below, but a count of items for a
  // list, 4 for the keywords.
  EXPECT_NE(properties.find("Xmp.xmp.Rating                               XmpText     1  5"), std::string::npos)
      << properties;
  // (The exiv2 tool calls any dc:subject a bag, whatever the file holds.)
  EXPECT_NE(properties.find("Xmp.dc.subject                               XmpBag      4  Holiday, Beach, Dog, Beagle"),
            std::string::npos)
      << "ours last: " << properties;
  // Checked in the raw file, with any white space allowed between the two tags, so the writer may
  // indent as it likes.
  EXPECT_TRUE(std::regex_search(written, std::regex(R"(<dc:subject>\s*<rdf:Seq>)"))) << "the ordered list stays one";
  // The file holds "&amp;"; the tool prints it decoded. A writer that escaped it twice would show
  // "&amp;" here and fail.
  EXPECT_NE(properties.find(R"(lang="x-default" Rex & Bella, lang="de" Rex und Bella)"), std::string::npos) << properties;
  EXPECT_NE(properties.find("Xmp.darktable.history[1]/darktable:operation XmpText     8  exposure"), std::string::npos)
      << properties;
  EXPECT_NE(properties.find("Xmp.darktable.xmp_version"), std::string::npos) << properties;
  EXPECT_NE(properties.find("Animals|Dog|Beagle"), std::string::npos) << properties;
}

TEST_F(XmpSidecarTest, AReadOnlySidecarIsLeftAloneAndSaysSo) {
  std::ofstream(sidecar, std::ios::binary) << kManagersSidecar;
  // The folder itself stays writable, so a writer could still swap in a new file by renaming. The
  // read-only mode has to be respected all the same, and since the content is valid XMP, the mode
  // is the one reason to refuse.
  ASSERT_EQ(::chmod(sidecar.c_str(), 0444), 0);
  auto written = XmpSidecar::writeBreed(photo, {"Beagle", "beagle", 0.9});
  ASSERT_FALSE(written);
  EXPECT_EQ(written.error().message, sidecar.string() + ": is read-only; left alone");
  EXPECT_EQ(contents(sidecar), kManagersSidecar);
}

TEST_F(XmpSidecarTest, AnExistingSidecarIsWrittenInPlaceSoItsHardLinksAndModeStay) {
  std::ofstream(sidecar, std::ios::binary) << kManagersSidecar;
  // chmod is not filtered by the umask, so the mode is exactly 0664. Under the common umask 022 a
  // newly created file would get 0644, which makes a replaced sidecar show up below.
  ASSERT_EQ(::chmod(sidecar.c_str(), 0664), 0);
  const fs::path other = home.path() / "other-library-rex.jpg.xmp";
  ASSERT_EQ(::link(sidecar.c_str(), other.c_str()), 0);
  struct stat before {};
  ASSERT_EQ(::stat(sidecar.c_str(), &before), 0);

  ASSERT_TRUE(XmpSidecar::writeBreed(photo, {"Beagle", "beagle", 0.9}));
  struct stat after {};
  ASSERT_EQ(::stat(sidecar.c_str(), &after), 0);
  // The same inode means the file was rewritten and not replaced by a rename, which would have
  // left the other link with the old text.
  EXPECT_EQ(after.st_ino, before.st_ino);
  EXPECT_EQ(after.st_nlink, 2u);
  // The mask drops the file type bits of st_mode and keeps the permissions with the setuid, setgid
  // and sticky bits.
  EXPECT_EQ(after.st_mode & 07777, 0664u);
  EXPECT_NE(contents(other).find("Animals|Dog|Beagle"), std::string::npos) << "the other link sees the new sidecar";
  // Three entries here: the photo, the sidecar and its second link.
  EXPECT_EQ(std::distance(fs::directory_iterator(home.path()), fs::directory_iterator()), 3) << "no temporary file left";
}

TEST_F(XmpSidecarTest, ANewSidecarGetsTheModeOfAnyNewFileUnderTheUmask) {
  for (mode_t umask : {mode_t{022}, mode_t{027}}) {
    // Each round has to create the sidecar, since an existing one keeps its mode. Removing a file
    // that is not there, as in the first round, is no error.
    fs::remove(sidecar);
    // The umask belongs to the whole process, so it is put back before the first assertion: a
    // failing ASSERT returns at once and would leave it changed for later tests. The loop variable
    // hides the function's name, hence the "::".
    const mode_t previous = ::umask(umask);
    auto written = XmpSidecar::writeBreed(photo, {"Beagle", "beagle", 0.9});
    ::umask(previous);
    ASSERT_TRUE(written) << written.error().message;
    struct stat status {};
    ASSERT_EQ(::stat(sidecar.c_str(), &status), 0);
    // 0666 without 022 is 0644, and without 027 it is 0640. A sidecar left with the 0600 that
    // mkstemp gives its files would fail in both rounds.
    EXPECT_EQ(status.st_mode & 07777, 0666u & ~umask) << "umask " << std::oct << umask;
  }
}
