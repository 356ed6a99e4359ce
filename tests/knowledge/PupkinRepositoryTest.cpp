/*
 * Checks breed lookups against property list tables that are written fresh into a temporary
 * resource folder. XML tables are put together from plist and entry, binary ones from small
 * builders that lay out objects, offsets and trailer byte by byte. A test writes a table through
 * TableFolder, asks a PupkinRepository about it, and compares the answer and often the console
 * lines as well. Two kinds of failure are kept apart: a readable table without the key prints
 * FAIL, while an unusable table or entry gives none in silence.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "ConsoleCapture.h"
#include "PupkinRepository.h"
#include "TemporaryHome.h"

namespace fs = std::filesystem;

namespace {

// Holds all eight keys that PupkinDetails reads, so each text can be checked against its own
// field.
const char* kFullEntry = R"(
    <key>Name</key><string>Beagle</string>
    <key>Description</key><string>A merry hound.</string>
    <key>Personality</key><string>Friendly, curious</string>
    <key>Height</key><string>33-41 cm</string>
    <key>Weight</key><string>9-11 kg</string>
    <key>Origin Country</key><string>England</string>
    <key>Litter Size</key><string>6</string>
    <key>Life Span</key><string>12-15 years</string>)";

// The members go in as raw XML inside the root dict, so they must already be escaped and well
// formed. An empty string gives a valid table with no breeds.
std::string plist(const std::string& rootMembers) {
  return R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
<dict>)" + rootMembers +
         "\n</dict>\n</plist>\n";
}

// Nothing is escaped here either. The leading line break lets entries be joined with a plain +.
std::string entry(const std::string& key, const std::string& members) {
  return "\n  <key>" + key + "</key>\n  <dict>" + members + "\n  </dict>";
}

// A resource folder holding BreedInfos.plist with `contents`.
class TableFolder {
 public:
  explicit TableFolder(const fs::path& under) : path_(under / "resources") { fs::create_directories(path_); }
  void write(const std::string& contents) const {
    // The temporary stream closes at the end of this statement, so the whole table is on disk
    // before the next lookup. Truncation drops whatever an earlier write left.
    std::ofstream(path_ / "BreedInfos.plist", std::ios::binary | std::ios::trunc) << contents;
  }
  // Works before any table has been written, since the folder itself exists from construction on.
  PupkinRepository repository() const { return PupkinRepository(Bundle(path_)); }

 private:
  fs::path path_;
};

}  // namespace

class PupkinRepositoryTest : public ::testing::Test {
 protected:
  // Must stay declared before folder, whose initializer calls home.path(); members are built in
  // declaration order.
  TemporaryHome home;
  TableFolder folder{home.path()};
  ConsoleCapture console;
};

TEST_F(PupkinRepositoryTest, LooksEntriesUpAsTheTableHoldsThem) {
  // The table stores the accent as e plus U+0301 and the lookup asks with U+00E9. The bytes differ
  // but the texts are canonically equivalent, so both must reach the same entry.
  const std::string decomposedKey = "bichon_frise\xCC\x81";  // e + combining acute
  const std::string composedKey = "bichon_fris\xC3\xA9";     // precomposed é
  folder.write(plist(
      entry("beagle", kFullEntry) +
      entry("no_personality", "<key>Name</key><string>Nope</string><key>Height</key><string>1 m</string>") +
      entry("old_origin", "<key>Name</key><string>Old</string><key>Origin</key><string>France</string>") +
      entry("numeric_height", "<key>Name</key><string>Num</string><key>Height</key><integer>40</integer>") +
      entry("with_list", "<key>Name</key><string>L</string><key>Colours</key><array><string>red</string></array>") +
      entry("extra_key", "<key>Name</key><string>Extra</string><key>Rank</key><string>3</string>") +
      entry(decomposedKey, "<key>Name</key><string>Bichon</string>") +
      "\n  <key>not_a_dict</key><string>Pug</string>"));
  auto repository = folder.repository();

  // A key that is not in the table prints FAIL, and case and trailing blanks count: "Beagle" and
  // "beagle " are absent although "beagle" is there. A key that is present but unusable gives none
  // quietly: its value is no dictionary, or one member is not text, even a member that is never
  // read, such as Colours. An extra text member such as Rank is harmless.
  struct Case {
    std::string identifier;
    std::optional<std::string> name;  // none: the lookup gives none
    bool printsFail;
  };
  const std::vector<Case> cases = {
      {"no_personality", "Nope", false},
      {"old_origin", "Old", false},
      {"extra_key", "Extra", false},
      {composedKey, "Bichon", false},
      {"Beagle", std::nullopt, true},
      {"beagle ", std::nullopt, true},
      {"numeric_height", std::nullopt, false},
      {"with_list", std::nullopt, false},
      {"not_a_dict", std::nullopt, false},
      {"", std::nullopt, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.identifier);
    // A fresh capture for each case keeps one lookup's FAIL from being counted for the next.
    ConsoleCapture lines;
    auto details = repository.details(c.identifier);
    EXPECT_EQ(details ? std::optional(details->name) : std::nullopt, c.name);
    EXPECT_EQ(lines.lines(), c.printsFail ? std::vector<std::string>{"FAIL"} : std::vector<std::string>{});
  }

  auto beagle = repository.details("beagle");
  ASSERT_TRUE(beagle);
  EXPECT_EQ(beagle->name, "Beagle");
  EXPECT_EQ(beagle->description, "A merry hound.");
  EXPECT_EQ(beagle->personality, "Friendly, curious");
  EXPECT_EQ(beagle->height, "33-41 cm");
  EXPECT_EQ(beagle->weight, "9-11 kg");
  EXPECT_EQ(beagle->origin, "England");
  EXPECT_EQ(beagle->litterSize, "6");
  EXPECT_EQ(beagle->lifeSpan, "12-15 years");
  auto withoutPersonality = repository.details("no_personality");
  EXPECT_EQ(withoutPersonality->personality, "");
  EXPECT_EQ(withoutPersonality->height, "1 m");
  // The origin is filled from Origin Country alone, so the text under Origin is not picked up.
  EXPECT_EQ(repository.details("old_origin")->origin, "");
}

// The table is readable and merely lacks the keys, so each of the two lookups prints its own FAIL.
TEST_F(PupkinRepositoryTest, AnEmptyTableFailsEveryLookupAloud) {
  folder.write(plist(""));
  auto repository = folder.repository();
  EXPECT_FALSE(repository.details("beagle"));
  EXPECT_FALSE(repository.details("pug"));
  EXPECT_EQ(console.lines(), (std::vector<std::string>{"FAIL", "FAIL"}));
}

TEST_F(PupkinRepositoryTest, AMissingOrUnreadableTableGivesNoneSilently) {
  auto repository = folder.repository();
  EXPECT_FALSE(repository.details("beagle")) << "no table at all";
  // In turn: text in no property list format, an empty file, a valid list whose root is an array,
  // and XML that breaks off after a key.
  for (const std::string contents :
       {"not a property list", "", R"(<?xml version="1.0"?><plist version="1.0"><array/></plist>)",
        R"(<?xml version="1.0"?><plist version="1.0"><dict><key>beagle</key>)"}) {
    SCOPED_TRACE(contents);
    folder.write(contents);
    EXPECT_FALSE(repository.details("beagle"));
  }
  EXPECT_TRUE(console.lines().empty());
}

// One repository serves all the steps, so a table cached at construction or at the first lookup
// would fail here. It is even created before the table exists.
TEST_F(PupkinRepositoryTest, EveryLookupSeesTheTableAsItIsNow) {
  auto repository = folder.repository();
  folder.write(plist(entry("beagle", "<key>Name</key><string>Beagle</string>")));
  EXPECT_EQ(repository.details("beagle")->name, "Beagle");
  folder.write(plist(entry("beagle", "<key>Name</key><string>Beagle, revised</string>")));
  EXPECT_EQ(repository.details("beagle")->name, "Beagle, revised");
  fs::remove(home.path() / "resources" / "BreedInfos.plist");
  EXPECT_FALSE(repository.details("beagle"));
  EXPECT_TRUE(console.lines().empty());
}

TEST_F(PupkinRepositoryTest, ListsItsBreedsAndNamesThemQuietlyWhereItCan) {
  folder.write(plist(entry("beagle", kFullEntry) + entry("nameless", "<key>Height</key><string>1 m</string>")));
  auto repository = folder.repository();
  EXPECT_EQ(repository.identifiers(), (std::vector<std::string>{"beagle", "nameless"}));
  EXPECT_TRUE(repository.contains("beagle"));
  EXPECT_FALSE(repository.contains("Beagle"));
  EXPECT_TRUE(console.lines().empty()) << "asking whether a breed is there is no failed lookup";
  EXPECT_EQ(repository.displayName("beagle"), "Beagle");
  EXPECT_EQ(repository.displayName("nameless"), "nameless") << "an empty name is no name to show";
  EXPECT_EQ(repository.displayName("harrier"), "harrier");

  // The same repository that just listed two breeds must now report none, so no earlier result may
  // be kept.
  folder.write("not a table");
  EXPECT_TRUE(repository.identifiers().empty());
  EXPECT_FALSE(repository.contains("beagle"));
}

// The constructor drops unknown keys such as Colour and turns absent ones into empty texts. The
// encoded form writes those empty texts out in a fixed key order, which is why decoding it gives
// back an equal value, while an object with only Name is refused for the seven keys it lacks.
TEST(PupkinDetails, MissingKeysBecomeEmptyAndTheEncodedFormNeedsAllEight) {
  PupkinDetails details({{"Name", "Pug"}, {"Life Span", "13 years"}, {"Colour", "fawn"}});
  EXPECT_EQ(details.name, "Pug");
  EXPECT_EQ(details.lifeSpan, "13 years");
  EXPECT_EQ(details.description, "");

  EXPECT_EQ(details.encoded(),
            R"({"Name":"Pug","Description":"","Personality":"","Height":"","Weight":"","Origin Country":"",)"
            R"("Litter Size":"","Life Span":"13 years"})");
  EXPECT_EQ(PupkinDetails::decode(details.encoded()), details);
  EXPECT_FALSE(PupkinDetails::decode(R"({"Name":"Pug"})"));
  EXPECT_FALSE(PupkinDetails::decode("[]"));
}

namespace {

using Bytes = std::string;

// Writes the most significant byte first: value 0x0102 with size 2 gives 01 02. The size may be at
// most 8, or the shift would exceed the width of the value.
void putBigEndian(Bytes& out, std::uint64_t value, int size) {
  for (int i = size - 1; i >= 0; --i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// A binary property list of `objects` (object 0 is the root), with 4-byte
// offsets and references, as the format allows.
Bytes binaryPlist(const std::vector<Bytes>& objects) {
  // Offsets count from the start of the file, so the 8 header bytes belong in them and the root
  // object sits at offset 8.
  Bytes out = "bplist00";
  std::vector<std::uint64_t> offsets;
  for (const auto& object : objects) {
    offsets.push_back(out.size());
    out += object;
  }
  const std::uint64_t table = out.size();
  for (auto offset : offsets) putBigEndian(out, offset, 4);
  // The trailer is the last 32 bytes: six zero bytes, the two widths, then the object count, the
  // root's index and the position of the offset table as 8-byte numbers.
  out += std::string(6, '\0');
  // Offset width, then reference width. Two bytes would reach only 65,535, too few for the deep
  // table's 100,001 objects.
  out.push_back(4), out.push_back(4);
  putBigEndian(out, objects.size(), 8);
  putBigEndian(out, 0, 8);
  putBigEndian(out, table, 8);
  return out;
}

// The low half of the marker byte holds the length, so "beagle" starts with 0x56. Texts must stay
// under 15 characters, because 15 announces a separate length object.
Bytes ascii(const std::string& text) { return static_cast<char>(0x50 | text.size()) + text; }
Bytes utf16(const std::u16string& text) {
  // The length counts 16-bit units, not bytes: eight units give 0x68 followed by 16 bytes. The
  // limit of 14 applies here too.
  Bytes out(1, static_cast<char>(0x60 | text.size()));
  for (char16_t unit : text) putBigEndian(out, unit, 2);
  return out;
}
// Members are pairs of object indexes, key then value. The format wants all key references first
// and the value references after them, hence two loops; {{1, 2}} becomes D1, 00000001, 00000002.
Bytes dictionary(const std::vector<std::pair<std::uint32_t, std::uint32_t>>& members) {
  Bytes out(1, static_cast<char>(0xD0 | members.size()));
  for (const auto& member : members) putBigEndian(out, member.first, 4);
  for (const auto& member : members) putBigEndian(out, member.second, 4);
  return out;
}
Bytes array(std::uint32_t only) {
  Bytes out(1, static_cast<char>(0xA1));
  putBigEndian(out, only, 4);
  return out;
}

}  // namespace

// Tables libplist cannot take (it aborts on a NUL in a text and recurses
// per level) are unusable tables: no breed is found, nothing stops.
TEST_F(PupkinRepositoryTest, TablesWithNulCharactersOrDeepNestingAreUnusableNotAnAbort) {
  // Root {"beagle": {"Name": <text>}}: objects root, "beagle", entry, "Name", text.
  auto beagleWith = [](Bytes key, Bytes text) {
    // The position in this list is the object's index, so the numbers in the two dictionaries must
    // change along with any reordering.
    return binaryPlist({dictionary({{1, 2}}), ascii("beagle"), dictionary({{3, 4}}), std::move(key), std::move(text)});
  };
  // beagle -> [[[[ ... ]]]] a hundred thousand deep.
  std::vector<Bytes> deep = {dictionary({{1, 2}}), ascii("beagle")};
  // The array at index level points to the next index. The first one lands at 2, right after the
  // two objects above, and the last, at 99,999, points to the text at 100,000.
  for (std::uint32_t level = 2; level < 100'000; ++level) deep.push_back(array(level + 1));
  deep.push_back(ascii("end"));
  std::string deepXml = plist(entry("beagle", "<key>Name</key>" + std::string(20'000 * 7, ' ')));
  // "<array>" is seven characters long, so each replacement fills exactly one blank slot and moves
  // nothing. The next search then finds the following slot.
  for (int i = 0; i < 20'000; ++i) deepXml.replace(deepXml.find(std::string(7, ' ')), 7, "<array>");

  // Texts with an embedded NUL are built with an explicit length, since a string made from the
  // bare literal would end at the NUL. The last table keeps 20 bytes, which cut into the "beagle"
  // key, and adds 32 bytes of 0xFF that take the trailer's place.
  struct Case {
    const char* name;
    Bytes table;
  };
  const std::vector<Case> cases = {
      {"UTF-16 text with U+0000", beagleWith(ascii("Name"), utf16(std::u16string(u"Beagl\u00e9\u0000x", 8)))},
      {"UTF-16 key with U+0000", beagleWith(utf16(std::u16string(u"N\u00e4\u0000me", 5)), ascii("Beagle"))},
      {"ASCII text with NUL", beagleWith(ascii("Name"), ascii(std::string("Bea\0gle", 7)))},
      {"XML character reference to NUL", plist(entry("beagle", "<key>Name</key><string>Be&#x0000;agle</string>"))},
      {"binary nested a hundred thousand deep", binaryPlist(deep)},
      {"XML nested twenty thousand deep", deepXml},
      {"binary offsets outside the file", beagleWith(ascii("Name"), ascii("Beagle")).substr(0, 20) +
                                              std::string(32, '\xFF')},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    folder.write(c.table);
    EXPECT_FALSE(folder.repository().details("beagle"));
  }
  // The counterpart to the failing cases: the same builder with an accent but no NUL is read, so
  // those fail for their content and not for the layout. The UTF-16 unit E9 comes back as UTF-8 C3
  // A9.
  folder.write(beagleWith(ascii("Name"), utf16(u"Beagl\u00e9")));
  auto details = folder.repository().details("beagle");
  ASSERT_TRUE(details) << "a sound binary table is read";
  EXPECT_EQ(details->name, "Beagl\xC3\xA9");
}

TEST_F(PupkinRepositoryTest, FindsABreedByLabelOrDisplayNameInAnyCase) {
  folder.write(plist(entry("beagle", kFullEntry) +
                     entry("bernese_mountain_dog", "<key>Name</key><string>Bernese Mountain Dog</string>") +
                     entry("german_short-haired_pointer", "<key>Name</key><string>German Shorthaired Pointer</string>") +
                     // A label that is also another breed's name: the label wins.
                     entry("pointer", "<key>Name</key><string>English Pointer</string>") +
                     entry("vizsla", "<key>Name</key><string>Pointer</string>") +
                     "\n  <key>not_a_dict</key><string>Pug</string>"));
  auto repository = folder.repository();
  // Case is ignored, runs of blanks shrink to one, outer blanks drop, and blanks, hyphens and
  // underscores count as equal. The whole label or name must match, so "Bernese" finds nothing.
  // "Pointer" is both a label and the vizsla entry's name, and the label is preferred.
  struct Case {
    std::string typed;
    std::optional<std::string> identifier;
  };
  const std::vector<Case> cases = {
      {"beagle", "beagle"},
      {"Beagle", "beagle"},
      {"BEAGLE", "beagle"},
      {"Bernese Mountain Dog", "bernese_mountain_dog"},
      {"bernese mountain dog", "bernese_mountain_dog"},
      {"bernese-mountain-dog", "bernese_mountain_dog"},
      {"  Bernese   Mountain Dog ", "bernese_mountain_dog"},
      {"german shorthaired pointer", "german_short-haired_pointer"},
      {"German_Short_Haired_Pointer", "german_short-haired_pointer"},
      {"Pointer", "pointer"},
      {"English Pointer", "pointer"},
      {"not_a_dict", "not_a_dict"},
      {"Bernese", std::nullopt},
      {"", std::nullopt},
      {"   ", std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(repository.identifierNamed(c.typed), c.identifier) << "'" << c.typed << "'";
  }
  EXPECT_EQ(console.lines().size(), 0u) << "looking up by name prints nothing";

  // The list is sorted by label: not_a_dict stands last in the table but comes before pointer
  // here. It is listed although its entry cannot be used.
  EXPECT_EQ(repository.identifiers(),
            (std::vector<std::string>{"beagle", "bernese_mountain_dog", "german_short-haired_pointer", "not_a_dict",
                                      "pointer", "vizsla"}));
  EXPECT_EQ(repository.displayName("bernese_mountain_dog"), "Bernese Mountain Dog");
  EXPECT_EQ(repository.displayName("not_a_dict"), "not_a_dict") << "no usable entry: the label itself";
}
