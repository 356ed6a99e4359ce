// Photos handed to the app: `woofsy --photo FILE` opens the result, says
// when there is no dog, and says why when a file is no photo it can read.
#include <array>
#include <fstream>

#include "JourneyTest.h"
#include "SharedPhotos.h"

namespace fs = std::filesystem;

namespace {

using Bytes = std::string;

// Computes the CRC-32 that closes every PNG chunk, bit by bit and without a table: the register
// starts as all ones, takes each byte at its low end and is inverted on return. For the four bytes
// "IEND" the result is 0xAE426082.
std::uint32_t crc32(const Bytes& data) {
  std::uint32_t crc = 0xFFFFFFFFu;
  for (unsigned char byte : data) {
    crc ^= byte;
    // 0u - (crc & 1u) is all ones when the low bit is set and zero otherwise, so the polynomial is
    // mixed in only when a one is shifted out. Both sides read crc before the assignment.
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

// PNG stores integers with the most significant byte first: 30000 is 0x7530 and becomes 00 00 75
// 30. The braces build the string from four chars, so zero bytes are kept.
Bytes bigEndian(std::uint32_t value) {
  return {char(value >> 24), char(value >> 16), char(value >> 8), char(value)};
}

// A PNG whose header declares width x height pixels and holds none.
Bytes pngDeclaring(std::uint32_t width, std::uint32_t height) {
  // After the two sizes come bit depth 8, colour type 2 (RGB), and zeros for compression, filter
  // and interlace.
  Bytes header = "IHDR" + bigEndian(width) + bigEndian(height) + Bytes{8, 2, 0, 0, 0};
  Bytes end = "IEND";
  // A chunk's length counts its data alone, 4 + 4 + 5 = 13 for the header and 0 for the end, while
  // its checksum also covers the type name. That is why both strings begin with their type.
  return "\x89PNG\r\n\x1a\n" + bigEndian(13) + header + bigEndian(crc32(header)) + bigEndian(0) + end +
         bigEndian(crc32(end));
}

// One row of the launch table. make runs inside the test, with a folder that already exists, and
// returns the path to launch with; a null detail leaves the alert's message unchecked.
struct PhotoCase {
  const char* name;
  std::function<fs::path(const fs::path& folder)> make;
  const char* title;    // of the alert, or the result screen's heading
  const char* detail;   // a text the alert's message holds
};

// googletest finds this by argument-dependent lookup and prints the row's name instead of the
// struct's raw bytes.
void PrintTo(const PhotoCase& photoCase, std::ostream* out) { *out << photoCase.name; }

// The temporary stream closes at the end of its statement, so the file is complete before its path
// is returned. The folder must exist already.
fs::path write(const fs::path& file, const Bytes& bytes) {
  std::ofstream(file, std::ios::binary) << bytes;
  return file;
}

const PhotoCase kPhotoCases[] = {
    {"dog", [](const fs::path&) { return kNamedDogPhoto; }, "Scan Result", nullptr},
    {"cat", [](const fs::path&) { return sharedPhoto("other/coral_cat_720p.jpg"); }, "No Results",
     "It wasn't possible to find a Dog on this image. Try with another one."},
    {"missing", [](const fs::path& folder) { return folder / "missing.jpg"; }, "This file could not be opened",
     "missing.jpg"},
    {"folder", [](const fs::path& folder) { return folder; }, "This file could not be opened", nullptr},
    {"text named .jpg", [](const fs::path& folder) { return write(folder / "notes.jpg", "dog food, 2 kg\n"); },
     "This is not a photo Woofsy can read", "notes.jpg"},
    {"truncated jpeg",
     [](const fs::path& folder) {
       Bytes whole = readWholeFile(kNamedDogPhoto);
       // Multiplying first matters in integer arithmetic: 6 / 10 alone would be 0. A file of 1000
       // bytes keeps its first 600.
       return write(folder / "cut.jpg", whole.substr(0, whole.size() * 6 / 10));
     },
     "This is not a photo Woofsy can read", "cut.jpg"},
    {"30000 x 30000 png", [](const fs::path& folder) { return write(folder / "huge.png", pngDeclaring(30000, 30000)); },
     "This photo is too large", "30000 x 30000"},
};

class PhotoLaunchJourney : public JourneyTest, public ::testing::WithParamInterface<PhotoCase> {};

TEST_P(PhotoLaunchJourney, OpensTheResultOrSaysWhyNot) {
  const PhotoCase& photoCase = GetParam();
  fs::path folder = home_ / "photos";
  fs::create_directories(folder);
  fs::path photo = photoCase.make(folder);
  ASSERT_TRUE(app_->launch({"--photo", photo.string()}));

  // The title doubles as the switch between the two outcomes. The std::string makes this compare
  // text, not pointers.
  if (std::string(photoCase.title) == "Scan Result") {
    ASSERT_TRUE(app_->waitFor("Scan Result", "heading")) << app_->screen().describe();
    EXPECT_TRUE(app_->waitFor("Dalmatian"));
  } else {
    auto alert = app_->waitFor(photoCase.title, "alert");
    ASSERT_TRUE(alert) << app_->screen().describe();
    // Searching for a null pointer would be undefined, so rows without a detail skip this.
    if (photoCase.detail) {
      EXPECT_NE(alert->description.find(photoCase.detail), std::string::npos) << alert->description;
    }
    ASSERT_TRUE(app_->tap("OK", "button"));
    ASSERT_TRUE(app_->waitUntilGone(photoCase.title, "alert"));
    EXPECT_TRUE(app_->waitFor("Scan", "button")) << "the scan screen is under the alert";
  }
  EXPECT_TRUE(app_->alive());
  EXPECT_EQ(consoleComplaints(), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Photos, PhotoLaunchJourney, ::testing::ValuesIn(kPhotoCases),
                         [](const auto& info) {
                           std::string name = info.param.name;
                           // Test names may hold only letters, digits and underscores: "text named
                           // .jpg" becomes "text_named__jpg". Rows must still differ after this.
                           // The cast keeps std::isalnum defined for negative chars.
                           for (char& c : name) if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           return name;
                         });

// The photo button as a new user meets it: the app's own chooser, opened in
// the Pictures folder of the user's desktop settings.
class PhotoPickerJourney : public JourneyTest {
 protected:
  void SetUp() override {
    JourneyTest::SetUp();
    // A fatal failure in the base SetUp returns only from that function, so it has to be checked
    // here before app_ is used.
    if (HasFatalFailure()) return;
    pictures_ = app_->userHome() / "Pictures";
    fs::create_directories(pictures_ / "dogs");
    fs::create_directories(app_->userHome() / ".config");
    // $HOME is written literally, for whoever reads the file to expand. The folders and photos are
    // all in place before the launch below.
    std::ofstream(app_->userHome() / ".config" / "user-dirs.dirs") << "XDG_PICTURES_DIR=\"$HOME/Pictures\"\n";
    fs::copy_file(kNamedDogPhoto, pictures_ / "dogs" / "dalmatian.jpg");
    fs::copy_file(sharedPhoto("other/coral_cat_720p.jpg"), pictures_ / "cat.jpg");
    write(pictures_ / "notes.jpg", "dog food, 2 kg\n");
    skipOnboarding();
    ASSERT_TRUE(app_->launch());
    ASSERT_TRUE(app_->waitFor("Scan", "button"));
  }

  void openChooser() {
    ASSERT_TRUE(app_->tap("Choose a photo", "button"));
    ASSERT_TRUE(app_->waitFor("Choose a Photo", "heading")) << app_->screen().describe();
  }

  fs::path pictures_;
};

TEST_F(PhotoPickerJourney, APickedDogOpensItsResultAndTheChooserNeverComesBack) {
  openChooser();
  auto location = app_->waitFor("Location", "textfield");
  ASSERT_TRUE(location);
  EXPECT_EQ(location->value, "~/Pictures") << "the chooser starts in the user's Pictures folder";
  ASSERT_TRUE(app_->tap("dogs", "listitem"));
  ASSERT_TRUE(app_->tap("dalmatian.jpg", "listitem"));
  ASSERT_TRUE(app_->waitFor("Scan Result", "heading"));
  EXPECT_TRUE(app_->waitFor("Dalmatian", "text"));
  // This passes only when the wait runs out without the heading showing.
  EXPECT_FALSE(app_->waitFor("Choose a Photo", "heading", 2)) << "the chooser opened again over the result";
  ASSERT_TRUE(app_->tap("Back", "button"));
  ASSERT_TRUE(app_->waitFor("Scan", "button"));
  EXPECT_FALSE(app_->waitFor("Choose a Photo", "heading", 1));

  openChooser();
  // The field is looked up again because the earlier element describes the first opening.
  location = app_->waitFor("Location", "textfield");
  ASSERT_TRUE(location);
  EXPECT_EQ(location->value, "~/Pictures/dogs") << "the chooser comes back to the folder last used";
  ASSERT_TRUE(app_->tap("Cancel", "button"));
  EXPECT_TRUE(app_->waitUntilGone("Choose a Photo", "heading"));
  EXPECT_EQ(consoleComplaints(), std::vector<std::string>{});
}

TEST_F(PhotoPickerJourney, APhotoWithoutADogSaysSoOverTheScanScreen) {
  openChooser();
  ASSERT_TRUE(app_->tap("cat.jpg", "listitem"));
  ASSERT_TRUE(app_->waitFor("No Results", "alert")) << app_->screen().describe();
  EXPECT_FALSE(app_->screen().shows("Choose a Photo", "heading")) << "nothing hides the alert";
  ASSERT_TRUE(app_->tap("OK", "button"));
  EXPECT_TRUE(app_->waitUntilGone("No Results", "alert"));
  EXPECT_FALSE(app_->waitFor("Choose a Photo", "heading", 2));
}

// A file that is no photo keeps the chooser open and says why, so the user
// can pick another.
TEST_F(PhotoPickerJourney, AFileThatIsNoPhotoKeepsTheChooserOpenWithTheReason) {
  openChooser();
  ASSERT_TRUE(app_->tap("notes.jpg", "listitem"));
  EXPECT_TRUE(app_->waitFor("\u201Cnotes.jpg\u201D: This is not a photo Woofsy can read")) << app_->screen().describe();
  EXPECT_TRUE(app_->screen().shows("Choose a Photo", "heading"));
  // The pick goes on in the same chooser without reopening it, which shows that the refused file
  // left it usable.
  ASSERT_TRUE(app_->tap("dogs", "listitem"));
  ASSERT_TRUE(app_->tap("dalmatian.jpg", "listitem"));
  EXPECT_TRUE(app_->waitFor("Scan Result", "heading"));
}

}  // namespace
