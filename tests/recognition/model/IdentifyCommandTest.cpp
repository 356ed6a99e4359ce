// woofsy-cli identify, run as a user would, on copies of the shared photos.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "ChildProcess.h"
#include "CliRunner.h"
#include "Exiv2Reading.h"
#include "TemporaryHome.h"

namespace fs = std::filesystem;

namespace {

// Runs the identify command as a real process and judges it by what a user can see: exit status,
// standard output, standard error and the files left on disk. Tests that need a library build one
// under the fixture's temporary home from the shared photos, so sidecars and heat maps land beside
// copies. Most runs go through identify(), which reads one view. Tests of the shipped views call
// runCli() directly, and those that must act while the program is running start it with startCli()
// or ChildProcess and wait for it later. Output is then cut into rows by linesOf() and compared as
// text, JSON or sorted sets.
const fs::path kPhotos = fs::path(WOOFSY_SHARED_DIR) / "photos";
const fs::path kBeagle = kPhotos / "dogs" / "beagle" / "n02088364_beagle.JPEG";
const fs::path kCat = kPhotos / "other" / "coral_cat.bmp";

// The report's workings are checked on the photo as it is alone (the beagle
// photo: Beagle 81.8 %), which is quicker; ViewsArePooledAndAPurebredSeenClearlyStaysNamed
// and EveryDogOfAPhotoHasItsBoxAndItsBreedsInTheRow read the shipped views.
CliRun identify(std::vector<std::string> arguments, const CliOptions& options = {}) {
  // The fixed words go in front, so the caller passes only what follows the subcommand. A test
  // that wants the default views, or another number of them, has to call runCli() itself, because
  // this helper would already have said 1.
  arguments.insert(arguments.begin(), {"identify", "--views", "1"});
  return runCli(arguments, options);
}

// A final line end adds no extra line, so "a\nb" and "a\nb\n" both give two lines, while an empty
// line in the middle is kept as an empty string. Empty text gives no lines. Text after the last
// line end counts as a line, which matters where a test reads a file still being written.
std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    auto end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

// Takes its argument by value, so the caller's rows keep their order. Duplicates stay, which lets
// a comparison of two sorted lists notice a row that appears twice.
std::vector<std::string> sorted(std::vector<std::string> lines) {
  std::sort(lines.begin(), lines.end());
  return lines;
}

// The first `count` photos of the shared library, by path, a few breeds and
// a few other pictures.
std::vector<fs::path> somePhotos(std::size_t count) {
  std::vector<fs::path> all;
  for (const auto& entry : fs::recursive_directory_iterator(kPhotos)) {
    if (entry.is_regular_file()) all.push_back(entry.path());
  }
  // Directory iteration has no promised order; without the sort, the pick would differ from one
  // machine to the next.
  std::sort(all.begin(), all.end());
  std::vector<fs::path> picked;
  // The stride rounds down, so that count steps always fit: with 100 photos and a count of 24 it
  // is 4, and the picks are 0, 4, 8 up to 92. The library must hold at least count photos, or the
  // stride becomes 0 and the first photo is picked again and again.
  for (std::size_t i = 0; i < all.size() && picked.size() < count; i += all.size() / count) picked.push_back(all[i]);
  // The cat comes on top of count, so somePhotos(10) gives 11 paths, which is the 11, 7 and 15 the
  // tests below expect for 10, 6 and 14. Those totals need the stride to miss the cat, since
  // copy() would put both picks in one file.
  picked.push_back(kCat);
  return picked;
}

// Two dogs side by side on a seaside photo 1800 pixels wide (decoded
// smaller to be read): the picture, where each dog stands and its label.
struct TwoDogScene {
  cv::Mat picture;
  std::vector<cv::Rect> placed;
  std::vector<std::string> identifiers;
};

TwoDogScene twoDogScene() {
  TwoDogScene scene;
  scene.picture = cv::imread((kPhotos / "other" / "inet_n09428293_seashore.JPEG").string());
  // The height follows from the photo's own proportions, multiplied before the integer division to
  // lose less: a 500 x 375 picture becomes 1800 x 1350.
  cv::resize(scene.picture, scene.picture, cv::Size(1800, 1800 * scene.picture.rows / scene.picture.cols));
  const std::vector<std::pair<std::string, std::string>> dogs = {
      {"dalmatian/n02110341_dalmatian.JPEG", "dalmatian"}, {"rottweiler/n02106550_Rottweiler.JPEG", "rottweiler"}};
  for (std::size_t i = 0; i < dogs.size(); ++i) {
    cv::Mat dog = cv::imread((kPhotos / "dogs" / dogs[i].first).string());
    // The smaller of the two factors makes the dog fit both limits: 38 % of the width, which is
    // 684 pixels of 1800, and 90 % of the height. With margins of 40 the left dog then ends by 724
    // and the right one starts at 1076 or later, so the two never touch.
    const double scale = std::min(0.38 * scene.picture.cols / dog.cols, 0.9 * scene.picture.rows / dog.rows);
    cv::resize(dog, dog, {}, scale, scale, cv::INTER_AREA);
    const int x = i == 0 ? 40 : scene.picture.cols - dog.cols - 40;
    // Kept in the pixels of the full scene and in the same order as identifiers, so an index found
    // in placed also gives the breed expected there.
    scene.placed.emplace_back(x, (scene.picture.rows - dog.rows) / 2, dog.cols, dog.rows);
    // The region is a view into the scene's own pixels, so copying into it changes the picture.
    // Its size must equal the dog's exactly; otherwise copyTo would allocate a new image for the
    // view and leave the scene as it was.
    dog.copyTo(scene.picture(scene.placed.back()));
    scene.identifiers.push_back(dogs[i].second);
  }
  return scene;
}

// GoogleTest makes a new fixture object for each test, so no test sees the library or reports of
// another.
class IdentifyCommand : public ::testing::Test {
 protected:
  TemporaryHome home;
  // Only a path: the folder does not exist until a test or copy() creates it. It is declared after
  // home because its initial value is taken from home.
  fs::path library = home.path() / "library";

  // Copies `photos` into the library, keeping the folder of each.
  void copy(const std::vector<fs::path>& photos) {
    for (const auto& photo : photos) {
      // Just the last folder is kept, so dogs/beagle/x.JPEG becomes library/beagle/x.JPEG. Two
      // photos with the same folder name and file name would end up as one file.
      fs::path target = library / photo.parent_path().filename() / photo.filename();
      fs::create_directories(target.parent_path());
      // Without this option a path listed twice would throw and end the test.
      fs::copy_file(photo, target, fs::copy_options::overwrite_existing);
    }
  }
};

}  // namespace

TEST_F(IdentifyCommand, ReportsTheBeagleFirstForTheBeaglePhoto) {
  auto run = identify({"--json", kBeagle.string()});
  ASSERT_EQ(run.status, 0) << run.describe();
  ASSERT_EQ(run.lines().size(), 1u);
  auto json = nlohmann::json::parse(run.lines()[0]);
  EXPECT_EQ(json["file"], kBeagle.string());
  EXPECT_EQ(json["dog"], true);
  EXPECT_TRUE(json["error"].is_null());
  ASSERT_FALSE(json["breeds"].empty());
  EXPECT_LE(json["breeds"].size(), 5u);
  EXPECT_EQ(json["breeds"][0]["identifier"], "beagle");
  EXPECT_EQ(json["breeds"][0]["name"], "Beagle") << "names come from the breed table";
  EXPECT_EQ(json["name"], "Beagle");
  // A starting value of 2 leaves room for the first breed; from then on no confidence may exceed
  // the one before it. Equal neighbours pass, so 0.8, 0.1, 0.1 is in order.
  double previous = 2;
  for (const auto& breed : json["breeds"]) {
    EXPECT_LE(breed["confidence"].get<double>(), previous);
    previous = breed["confidence"].get<double>();
  }
  // Searching backwards from position 0 can match only at the start, so this is a "starts with"
  // test, used throughout. What follows the semicolon is left unchecked.
  EXPECT_EQ(run.err.rfind("woofsy-cli identify: 1 photo: 1 dog, 0 without a dog, 0 unreadable; ", 0), 0u)
      << "the summary alone on stderr when it is not a terminal: " << run.err;
  EXPECT_EQ(linesOf(run.err).size(), 1u);
}

TEST_F(IdentifyCommand, ViewsArePooledAndAPurebredSeenClearlyStaysNamed) {
  struct Case {
    std::vector<std::string> views;
    std::string line;
  };
  // The last case passes no option at all and so pins the default. Its 71.7 % differs from the
  // values for one and two views, so a default that slipped to either of those would fail here.
  for (const auto& [views, line] : std::vector<Case>{
           // The photo (615 x 640) is read as it is for its own view and halved for
           // the others: its mirror image alone reads "Beagle 65.8%" (from the
           // whole photo, "Mixed Breed: Beagle 47.5%, Treeing Walker Coonhound
           // 47.5%"). The views' log mean keeps the beagle named.
           {{"--views", "1"}, ": Beagle 81.8%"},
           {{"--views", "2"}, ": Beagle 75.0%"},
           {{}, ": Beagle 71.7%"},
       }) {
    // Built without identify(), whose own "--views 1" would come before the option under test.
    std::vector<std::string> arguments = {"identify"};
    arguments.insert(arguments.end(), views.begin(), views.end());
    arguments.push_back(kBeagle.string());
    auto run = runCli(arguments);
    ASSERT_EQ(run.status, 0) << run.describe();
    ASSERT_EQ(run.lines().size(), 1u);
    EXPECT_EQ(run.lines()[0].rfind(kBeagle.string() + line, 0), 0u) << run.lines()[0];
  }
  // Four views are refused as a usage error, status 2, as opposed to the status 1 that runs with
  // failed photos give.
  auto bad = runCli({"identify", "--views", "4", kBeagle.string()});
  EXPECT_EQ(bad.status, 2) << bad.describe();
}

TEST_F(IdentifyCommand, HeatMapsGoIntoTheirFolderOnePerDogPhotoUnderItsOwnName) {
  fs::create_directories(library / "a");
  fs::create_directories(library / "b");
  // Both copies have the same file name and the same bytes, so only their folders can tell the two
  // heat maps apart.
  fs::copy_file(kBeagle, library / "a" / "rex.jpg");
  fs::copy_file(kBeagle, library / "b" / "rex.jpg");
  // Neither maps nor new exists yet, so the run must create the whole chain of folders.
  const fs::path out = home.path() / "maps" / "new";
  const std::vector<std::string> photos = {(library / "a" / "rex.jpg").string(), (library / "b" / "rex.jpg").string(),
                                           kCat.string()};
  std::vector<std::string> arguments = {"--json", "--heatmap", out.string()};
  arguments.insert(arguments.end(), photos.begin(), photos.end());
  auto run = identify(arguments);
  ASSERT_EQ(run.status, 0) << run.describe();
  ASSERT_EQ(run.lines().size(), 3u);
  std::set<std::string> written;
  for (const auto& entry : fs::directory_iterator(out)) written.insert(entry.path().filename().string());
  // Counted on disk: if both photos had led to one file name, the second heat map would have
  // replaced the first and one file would remain.
  ASSERT_EQ(written.size(), 2u) << "none for the cat, one for each rex";
  std::vector<std::string> named;
  for (const auto& line : run.lines()) {
    auto row = nlohmann::json::parse(line);
    // A missing heat map is stored as an empty string, so that named keeps one entry per row and
    // its indexes match those of photos.
    named.push_back(row["heatmap"].is_null() ? "" : row["heatmap"].get<std::string>());
  }
  EXPECT_EQ(named[2], "") << "no heat map for the cat";
  for (int i = 0; i < 2; ++i) {
    EXPECT_TRUE(named[i].starts_with(out.string() + "/rex-")) << "the row says which heat map is its: " << named[i];
    EXPECT_TRUE(written.count(fs::path(named[i]).filename().string())) << named[i];
  }
  cv::Mat map = cv::imread(named[0]);
  cv::Mat photo = cv::imread(kBeagle.string());
  ASSERT_FALSE(map.empty());
  // The map must be as wide as the photo but taller, so a heat map scaled down, or one without its
  // legend, fails.
  EXPECT_EQ(map.cols, photo.cols);
  EXPECT_GT(map.rows, photo.rows) << "a legend below the photo";

  // Names follow the photo, not the run: one photo alone, or a shard, gets
  // the same name, and a rerun replaces its own heat map.
  auto alone = identify({"--json", "--heatmap", out.string(), photos[1]});
  ASSERT_EQ(alone.status, 0) << alone.describe();
  EXPECT_EQ(nlohmann::json::parse(alone.lines().at(0))["heatmap"], named[1]);

  // Nothing can be made under a file: the run stops before any photo.
  fs::path blocked = home.path() / "file";
  // The temporary stream closes at the end of this statement, so the bytes are in the file before
  // the program starts. The other one-line writes in these tests rely on the same thing.
  std::ofstream(blocked) << "x";
  auto unwritable = identify({"--heatmap", (blocked / "maps").string(), kBeagle.string()});
  EXPECT_EQ(unwritable.status, 1) << unwritable.describe();
  EXPECT_EQ(unwritable.out, "");
  EXPECT_NE(unwritable.err.find((blocked / "maps").string()), std::string::npos) << unwritable.err;
  EXPECT_NE(runCli({"identify", "--help"}).out.find("--heatmap DIR"), std::string::npos);
}

// The heat maps going into the photos' own folder, where the user keeps a
// rex.png of their own beside rex.jpg, and a file that happens to have the
// heat map's name: neither is touched.
TEST_F(IdentifyCommand, AHeatMapNeverReplacesAFileItDidNotWrite) {
  fs::create_directories(library);
  fs::copy_file(kBeagle, library / "rex.jpg");
  // The obvious name for the heat map of rex.jpg would be rex.png, and this file occupies it. Its
  // content is plain text, so any change to it is seen by comparing strings.
  std::ofstream(library / "rex.png", std::ios::binary) << "the user's own drawing";
  auto first = identify({"--json", "--heatmap", library.string(), library.string()});
  ASSERT_EQ(first.status, 0) << first.describe();
  const std::string heatMap = nlohmann::json::parse(first.lines().at(0))["heatmap"].get<std::string>();
  EXPECT_EQ(readWholeFile(library / "rex.png"), "the user's own drawing");
  // The folder walked again: the heat map is the run's own, not a photo.
  auto again = identify({"--json", library.string()});
  ASSERT_EQ(again.status, 0) << again.describe();
  ASSERT_EQ(again.lines().size(), 1u) << again.out;
  EXPECT_EQ(nlohmann::json::parse(again.lines().at(0))["file"], (library / "rex.jpg").string());

  // Replaces the heat map's bytes but keeps its name, so the program can recognise a foreign file
  // only by looking inside it.
  std::ofstream(heatMap, std::ios::binary) << "a file of the same name";
  auto second = identify({"--json", "--heatmap", library.string(), (library / "rex.jpg").string()});
  // A heat map that could not be written makes the run fail, yet the row is still printed with its
  // answer and a null heatmap.
  EXPECT_EQ(second.status, 1) << second.describe();
  EXPECT_EQ(readWholeFile(heatMap), "a file of the same name");
  EXPECT_NE(second.err.find(heatMap + " exists and is not a heat map Woofsy wrote; left alone"), std::string::npos)
      << second.err;
  auto row = nlohmann::json::parse(second.lines().at(0));
  EXPECT_EQ(row["dog"], true) << "the answer stands";
  EXPECT_TRUE(row["heatmap"].is_null());
}

// Two dogs side by side in a large photo: a row for the photo, naming the
// larger dog as before, and every dog with its box in the photo's own pixels
// (the photo is decoded smaller to be read) and its breeds; the CSV counts them.
TEST_F(IdentifyCommand, EveryDogOfAPhotoHasItsBoxAndItsBreedsInTheRow) {
  // The names bind by position to picture, placed and identifiers, so scene is the image itself
  // here. Reordering the fields of TwoDogScene would change what these names mean.
  const auto [scene, placed, identifiers] = twoDogScene();
  fs::create_directories(library);
  const fs::path photo = library / "pair.jpg";
  ASSERT_TRUE(cv::imwrite(photo.string(), scene));

  // Goes past identify() to read the photo with the default views, as a user's plain command
  // would.
  auto run = runCli({"identify", "--json", photo.string()});
  ASSERT_EQ(run.status, 0) << run.describe();
  auto json = nlohmann::json::parse(run.lines().at(0));
  ASSERT_EQ(json["dogs"].size(), 2u) << json.dump();
  std::set<std::string> named;
  for (const auto& dog : json["dogs"]) {
    const auto& box = dog["box"];
    // The four numbers are read as x, y, width and height. The dog on the right starts at 1076 or
    // later, so a box left in the pixels of a picture decoded at half size, with its centre below
    // 900, could not fall on it.
    const cv::Rect rect(box[0].get<int>(), box[1].get<int>(), box[2].get<int>(), box[3].get<int>());
    const cv::Point centre = (rect.tl() + rect.br()) / 2;
    auto on = std::find_if(placed.begin(), placed.end(), [&](const cv::Rect& r) { return r.contains(centre); });
    ASSERT_NE(on, placed.end()) << "a box on a dog, in the photo's pixels: " << dog.dump();
    // The centre alone would accept a tiny box in the middle of the dog, so the box must also
    // cover more than half of the rectangle where the dog was pasted.
    EXPECT_GT((rect & *on).area(), 0.5 * on->area()) << dog.dump();
    EXPECT_EQ(dog["dog"], true);
    EXPECT_EQ(dog["identifier"], identifiers[std::size_t(on - placed.begin())]) << dog.dump();
    EXPECT_EQ(dog["breeds"][0]["identifier"], dog["identifier"]);
    named.insert(dog["identifier"].get<std::string>());
  }
  // Together with the two entries in dogs, two different breeds rule out one animal reported twice
  // while the other was missed.
  EXPECT_EQ(named.size(), 2u) << "one box a dog";
  EXPECT_EQ(json["breeds"][0]["identifier"], json["dogs"][0]["identifier"]) << "the row names the first dog";

  auto csv = runCli({"identify", "--format", "csv", photo.string()});
  ASSERT_EQ(csv.status, 0) << csv.describe();
  const auto row = csv.lines().at(1);
  EXPECT_NE(row.find(",2,"), std::string::npos) << row;
  EXPECT_NE(row.find(" | "), std::string::npos) << row;

  auto single = nlohmann::json::parse(runCli({"identify", "--json", kBeagle.string()}).lines().at(0));
  ASSERT_EQ(single["dogs"].size(), 1u) << "one dog stays one";
  EXPECT_EQ(single["dogs"][0]["identifier"], "beagle");
  auto none = nlohmann::json::parse(runCli({"identify", "--json", kCat.string()}).lines().at(0));
  EXPECT_TRUE(none["dogs"].empty());
}

// The same two dogs in a photo stored on its side, as a phone held upright
// stores it, with the EXIF orientation that turns it upright: each dog is a
// Pet region of the sidecar, over the dog where the photo as stored has it
// (MWG regions, as digiKam reads them), and a rerun replaces the regions
// rather than adding to them.
TEST_F(IdentifyCommand, EveryDogOfAPhotoIsARegionOfItsSidecarOverTheDogAsThePhotoIsStored) {
  const auto [scene, placed, identifiers] = twoDogScene();
  cv::Mat stored;
  // A quarter turn to the left is undone by a quarter turn to the right, which is what orientation
  // 6 asks of a viewer. The turn and the tag set below have to be changed together, or the dogs
  // would be read lying on their side.
  cv::rotate(scene, stored, cv::ROTATE_90_COUNTERCLOCKWISE);
  fs::create_directories(library);
  const fs::path photo = library / "pair.jpg";
  ASSERT_TRUE(cv::imwrite(photo.string(), stored));
  ChildProcess::Options orient;
  orient.arguments = {"exiv2", "-M", "set Exif.Image.Orientation 6", photo.string()};
  ASSERT_TRUE(ChildProcess::run(orient, 60).succeeded());
  // Where each dog is in the stored pixels: the scene turned a quarter back.
  std::vector<cv::Rect> storedPlaces;
  // Under this turn a point's old y becomes its x, and its distance from the right edge becomes
  // its y. A dog at x 40 and 684 wide in the 1800 pixel scene moves to y 1800 - 40 - 684 = 1076,
  // and its width and height change places.
  for (const auto& rect : placed) storedPlaces.emplace_back(rect.y, scene.cols - rect.x - rect.width, rect.height, rect.width);

  auto dryRun = runCli({"identify", "--xmp", "--dry-run", photo.string()});
  ASSERT_EQ(dryRun.status, 0) << dryRun.describe();
  // Turned on its side, the photo has 1800 rows, and its columns are the scene's height. A program
  // printing the upright size would swap the numbers and not match.
  const std::string sized = " of the photo as stored, " + std::to_string(stored.cols) + " x " +
                            std::to_string(stored.rows) + " pixels";
  std::size_t described = 0;
  // Counts the places where the text occurs, stepping past each match before searching again. Two
  // are expected, one for each dog's region.
  for (std::size_t at = 0; (at = dryRun.err.find(sized, at)) != std::string::npos; at += sized.size()) ++described;
  EXPECT_EQ(described, 2u) << dryRun.err;
  EXPECT_FALSE(fs::exists(photo.string() + ".xmp")) << "a dry run writes nothing";

  // The first pass creates the sidecar and the second finds it there; both must leave the same two
  // regions.
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE(run == 0 ? "first run" : "rerun");
    auto written = runCli({"identify", "--json", "--xmp", photo.string()});
    ASSERT_EQ(written.status, 0) << written.describe();
    const auto row = nlohmann::json::parse(written.lines().at(0));
    const auto values = exiv2Values(photo.string() + ".xmp");
    EXPECT_EQ(values.at("Xmp.mwg-rs.Regions/mwg-rs:AppliedToDimensions/stDim:w"), std::to_string(stored.cols));
    EXPECT_EQ(values.at("Xmp.mwg-rs.Regions/mwg-rs:AppliedToDimensions/stDim:h"), std::to_string(stored.rows));
    const std::string list = "Xmp.mwg-rs.Regions/mwg-rs:RegionList";
    // XMP lists count from 1, so with two dogs the entry [3] must be absent. Regions added by the
    // rerun to those of the first run would show up exactly there.
    ASSERT_EQ(values.count(list + "[3]"), 0u) << describeValues(values);
    std::set<std::string> found;
    for (int i = 1; i <= 2; ++i) {
      const std::string region = list + "[" + std::to_string(i) + "]";
      ASSERT_EQ(values.count(region), 1u) << describeValues(values);
      EXPECT_EQ(values.at(region + "/mwg-rs:Type"), "Pet");
      // The area's x and y are the region's centre as fractions of the stored photo, so they are
      // scaled back to pixels: a y of 0.25 on 1800 rows is row 450.
      const cv::Point centre(int(std::stod(values.at(region + "/mwg-rs:Area/stArea:x")) * stored.cols),
                             int(std::stod(values.at(region + "/mwg-rs:Area/stArea:y")) * stored.rows));
      auto on = std::find_if(storedPlaces.begin(), storedPlaces.end(), [&](const cv::Rect& r) { return r.contains(centre); });
      ASSERT_NE(on, storedPlaces.end()) << "a region over a dog of the stored photo: " << describeValues(values);
      const std::string identifier = values.at(region + "/mwg-rs:Extensions/woofsy:identifier");
      EXPECT_EQ(identifier, identifiers[std::size_t(on - storedPlaces.begin())]) << describeValues(values);
      // The region index starts at 1 and the JSON array at 0, hence i - 1. Matching names place by
      // place fixes the order as well as the content.
      EXPECT_EQ(values.at(region + "/mwg-rs:Name"), row["dogs"][i - 1]["name"]) << "largest first, as the row";
      found.insert(identifier);
    }
    EXPECT_EQ(found.size(), 2u) << "a region each dog";
    EXPECT_NE(values.at("Xmp.dc.subject").find(row["dogs"][1]["name"].get<std::string>()), std::string::npos)
        << "the second dog's breed is a keyword too";
  }
}

TEST_F(IdentifyCommand, ReportsNoDogForACat) {
  auto run = identify({"--json", kCat.string()});
  ASSERT_EQ(run.status, 0) << run.describe();
  auto json = nlohmann::json::parse(run.lines().at(0));
  EXPECT_EQ(json["dog"], false);
  EXPECT_TRUE(json["name"].is_null());
  EXPECT_TRUE(json["breeds"].empty());
  // The same photo in the text report: the whole output must be this one line, so nothing may be
  // added after the words.
  EXPECT_EQ(identify({kCat.string()}).lines(), std::vector<std::string>{kCat.string() + ": no dog found"});
}

// A horse whose general answer has a dog among its five best labels, with
// hardly any of its probability on dog classes: the app's rule calls it a
// dog, the strict check (identify's default) does not, and both rows say why.
TEST_F(IdentifyCommand, TheStrictCheckTurnsDownAHorseTheAppsRuleCallsADog) {
  const fs::path horse = kPhotos / "other" / "det_n02374451_17657_horse.jpg";
  struct Case {
    std::vector<std::string> check;
    bool dog;
  };
  // The first case gives no option and must answer like "strict", which pins the default. The
  // photo and the measured values stay the same in all three cases, so the rule alone decides
  // between dog and no dog.
  for (const auto& [check, dog] : std::vector<Case>{{{}, false}, {{"--dog-check", "strict"}, false},
                                                    {{"--dog-check", "any-of-five"}, true}}) {
    std::vector<std::string> arguments = {"--json"};
    arguments.insert(arguments.end(), check.begin(), check.end());
    arguments.push_back(horse.string());
    auto run = identify(arguments);
    ASSERT_EQ(run.status, 0) << run.describe();
    auto json = nlohmann::json::parse(run.lines().at(0));
    EXPECT_EQ(json["dog"], dog) << run.out;
    // Checked whatever the answer is: the row has to carry the evidence for both rules, a dog
    // label among the five best but under 0.05 of the probability on dogs.
    EXPECT_EQ(json["dogInTopFive"], true);
    EXPECT_LT(json["dogMass"].get<double>(), 0.05);
  }
  auto beagle = nlohmann::json::parse(identify({"--json", kBeagle.string()}).lines().at(0));
  EXPECT_EQ(beagle["dog"], true);
  EXPECT_GT(beagle["dogMass"].get<double>(), 0.99);
  EXPECT_TRUE(beagle["dogRegion"].is_null()) << "a dog this clear is read from the photo itself";
  // With no region looked at, the mass for it is 0 while dogRegion is null, so a reader of the
  // report should look at dogRegion first.
  EXPECT_EQ(beagle["regionDogMass"], 0.0);

  auto bad = runCli({"identify", "--dog-check", "maybe", kBeagle.string()});
  EXPECT_EQ(bad.status, 2) << bad.describe();
  EXPECT_NE(runCli({"identify", "--help"}).out.find("--dog-check"), std::string::npos);
}

TEST_F(IdentifyCommand, EveryUnusableEntryGetsItsOwnLineAndTheRunGoesOn) {
  fs::create_directories(library);
  fs::path notes = library / "notes.jpg";
  // Text under a photo's name. Since it is named on the command line it must be reported, whereas
  // readme.txt, met while walking the folder below, is passed over in silence.
  std::ofstream(notes) << "shopping list: dog food, leash\n";
  fs::path pipe = library / "pipe.jpg";
  // Opening a named pipe for reading normally blocks until someone opens it for writing, and
  // nobody does here. A program that opened it like an ordinary file would hang instead of moving
  // on.
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  fs::path folder = home.path() / "folder";
  fs::create_directories(folder / ".cache");
  fs::copy_file(kBeagle, folder / "rex");  // found by content, not by name
  // A good photo inside a hidden folder. If the walk entered .cache, there would be a fourth
  // answer and the summary would say 8 photos.
  fs::copy_file(kBeagle, folder / ".cache" / "hidden.jpg");
  std::ofstream(folder / "readme.txt") << "not a photo";
  // Opening the stream and closing it at once leaves a file of zero bytes.
  std::ofstream(folder / "cut.jpg");  // a copy that never got its bytes

  // Usable and unusable entries alternate, so a run that stopped at the first bad one would miss
  // later answers. The expected lines below follow this order.
  const std::vector<std::string> arguments = {kBeagle.string(), notes.string(), pipe.string(), folder.string(),
                                              (library / "missing.jpg").string(), kCat.string()};
  auto run = identify(arguments);
  EXPECT_EQ(run.status, 1) << run.describe();
  auto lines = run.lines();
  ASSERT_EQ(lines.size(), 3u) << "the text report lists the answers: " << run.out;
  EXPECT_EQ(lines[0].rfind(kBeagle.string() + ": Beagle ", 0), 0u) << lines[0];
  EXPECT_EQ(lines[1].rfind((folder / "rex").string() + ": Beagle ", 0), 0u) << lines[1];
  EXPECT_EQ(lines[2], kCat.string() + ": no dog found");
  auto errors = linesOf(run.err);
  ASSERT_EQ(errors.size(), 5u) << run.err;
  // For most entries the wording after the path is left open; only the empty file has its full
  // message pinned.
  EXPECT_EQ(errors[0].rfind("woofsy-cli identify: " + notes.string() + ": ", 0), 0u) << errors[0];
  EXPECT_EQ(errors[1].rfind("woofsy-cli identify: " + pipe.string() + ": ", 0), 0u) << errors[1];
  EXPECT_EQ(errors[2], "woofsy-cli identify: " + (folder / "cut.jpg").string() + ": empty file");
  EXPECT_EQ(errors[3].rfind("woofsy-cli identify: " + (library / "missing.jpg").string() + ": ", 0), 0u) << errors[3];
  // The seven are the beagle, rex and the cat, which were answered, plus notes, the pipe, cut.jpg
  // and the missing file. The hidden photo and readme.txt are not counted at all.
  EXPECT_EQ(errors[4].rfind("woofsy-cli identify: 7 photos: 2 dogs, 1 without a dog, 4 unreadable; ", 0), 0u)
      << "a summary line ends the run: " << errors[4];

  // Into a report the errors go too, and still to stderr, where a
  // scheduler's log shows them; --unreadable-ok lets such a run succeed.
  std::vector<std::string> toReport = {"--json", "--unreadable-ok", "--output", (home.path() / "r.jsonl").string()};
  toReport.insert(toReport.end(), arguments.begin(), arguments.end());
  auto reported = identify(toReport);
  EXPECT_EQ(reported.status, 0) << reported.describe();
  EXPECT_EQ(linesOf(reported.err).size(), 5u) << reported.err;
  // Three answers and four error rows: the JSON report has a line for every photo, where the text
  // report above listed just the three answers.
  EXPECT_EQ(linesOf(readWholeFile(home.path() / "r.jsonl")).size(), 7u);
}

TEST_F(IdentifyCommand, ReadsListsAndPhotosFromFilesAndStandardInput) {
  fs::create_directories(library);
  // A line end is legal in a file name, so a list with one name per line would break this one in
  // two. That is why the list below ends each name with a zero byte.
  fs::path odd = library / "a name\nwith a line end.jpg";
  fs::copy_file(kBeagle, odd);
  fs::path list = home.path() / "list";
  // The zero bytes are written as characters. As a string literal, "\0" would count as empty and
  // write nothing, running both names together.
  std::ofstream(list, std::ios::binary) << kCat.string() << '\0' << odd.string() << '\0';

  auto fromList = identify({"--json", "--files-from", list.string()});
  ASSERT_EQ(fromList.status, 0) << fromList.describe();
  ASSERT_EQ(fromList.lines().size(), 2u);
  EXPECT_EQ(nlohmann::json::parse(fromList.lines()[1])["file"], odd.string());

  CliOptions listOnStandardInput;
  listOnStandardInput.standardInput = list;
  // Compares the whole output, so a list read from standard input must give the very same rows as
  // the list read from a file.
  EXPECT_EQ(identify({"--json", "--files-from", "-"}, listOnStandardInput).out, fromList.out);

  CliOptions photoOnStandardInput;
  photoOnStandardInput.standardInput = kBeagle;
  // Without --files-from the dash stands for the photo itself, and as there is no path to show,
  // the dash is also the name in the report.
  auto piped = identify({"-"}, photoOnStandardInput);
  ASSERT_EQ(piped.status, 0) << piped.describe();
  EXPECT_EQ(piped.lines().at(0).rfind("-: Beagle ", 0), 0u) << piped.out;
}

TEST_F(IdentifyCommand, AnyNumberOfJobsGivesTheSameReportInTheSameOrder) {
  copy(somePhotos(10));
  auto one = identify({"--jobs", "1", "--json", library.string()});
  ASSERT_EQ(one.status, 0) << one.describe();
  EXPECT_EQ(one.lines().size(), 11u);
  auto three = identify({"--jobs", "3", "--json", library.string()});
  ASSERT_EQ(three.status, 0) << three.describe();
  // With three workers a later photo can be finished before an earlier one, so byte for byte
  // equality demands that rows are put back in order before they are written.
  EXPECT_EQ(three.out, one.out);
  EXPECT_EQ(linesOf(three.err).size(), 1u) << "only the summary, no progress line when stderr is not a terminal: "
                                           << three.err;
}

TEST_F(IdentifyCommand, WritesCsvAndASelfContainedHtmlReport) {
  copy(somePhotos(6));
  fs::path csv = home.path() / "r.csv";
  auto run = identify({"--format", "csv", "--output", csv.string(), library.string()});
  ASSERT_EQ(run.status, 0) << run.describe();
  EXPECT_EQ(run.out, "") << "the report went to the file";
  auto rows = linesOf(readWholeFile(csv));
  // Seven photos, six picked and the cat, and the header line.
  ASSERT_EQ(rows.size(), 8u);
  EXPECT_EQ(rows[0],
            "file,dog,name,identifier,confidence,breeds,error,heatmap,uri,dogMass,dogInTopFive,dogRegion,regionDogMass,"
            "dogs,everyDog");
  EXPECT_NE(readWholeFile(csv).find(",true,"), std::string::npos);

  fs::path html = home.path() / "r.html";
  run = identify({"--format", "html", "-o", html.string(), library.string()});
  ASSERT_EQ(run.status, 0) << run.describe();
  std::string page = readWholeFile(html);
  EXPECT_EQ(page.rfind("<!DOCTYPE html>", 0), 0u);
  std::size_t thumbnails = 0;
  // Every embedded picture starts with this text. Searching again from one character further on is
  // enough to find the next, since the text cannot overlap itself.
  for (auto at = page.find("src=\"data:image/jpeg;base64,"); at != std::string::npos;
       at = page.find("src=\"data:image/jpeg;base64,", at + 1)) {
    ++thumbnails;
  }
  EXPECT_EQ(thumbnails, 7u);
  // The limit applies to the whole page, markup included: 7 x 20,000 is 140,000 bytes, which
  // photos embedded at full size would soon exceed.
  EXPECT_LT(page.size(), 7u * 20'000) << "thumbnails are small";
  EXPECT_EQ(page.find("src=\"http"), std::string::npos);
}

TEST_F(IdentifyCommand, ShardsRunApartMergeIntoOneRunsReport) {
  copy(somePhotos(14));
  for (const char* format : {"jsonl", "csv"}) {
    auto whole = identify({"--format", format, library.string()});
    ASSERT_EQ(whole.status, 0) << whole.describe();
    // Three shards as three processes at once, as three machines would run them.
    std::vector<ChildProcess> shards;
    std::string merged;
    for (int k = 1; k <= 3; ++k) {
      fs::path out = home.path() / ("shard" + std::to_string(k) + "." + format);
      fs::remove(out);
      // Bypasses identify(), so it has to say "--views 1" itself. The confidences would otherwise
      // differ from those of the whole run, and the merged rows could not match.
      auto started = startCli({"identify", "--views", "1", "--jobs", "1", "--format", format, "--shard", std::to_string(k) + "/3",
                               "--output", out.string(), library.string()},
                              home.path() / "shard.out", home.path() / "shard.err");
      ASSERT_TRUE(started);
      // The handle is moved into the vector so that the process can be waited for later. Waiting
      // here instead would run the shards one after another.
      shards.push_back(std::move(*started));
    }
    for (int k = 1; k <= 3; ++k) {
      auto ending = shards[k - 1].wait(300);
      ASSERT_TRUE(ending && ending->succeeded()) << readWholeFile(home.path() / "shard.err");
      std::string part = readWholeFile(home.path() / ("shard" + std::to_string(k) + "." + format));
      EXPECT_FALSE(part.empty()) << "shard " << k << " of 15 photos has some";
      // Plain joining works only if just one shard writes the CSV header and each part ends with a
      // line end.
      merged += part;  // cat shard1 shard2 shard3
    }
    auto mergedLines = linesOf(merged);
    if (std::string(format) == "csv") {
      ASSERT_FALSE(mergedLines.empty());
      EXPECT_EQ(mergedLines.front(), whole.lines().front()) << "one header, from the first shard";
    }
    // Sharding loses the order of the whole run, so both sides are sorted. A photo done by two
    // shards, one done by none, or a second CSV header would still make the lists differ.
    EXPECT_EQ(sorted(mergedLines), sorted(whole.lines())) << format;
  }
}

TEST_F(IdentifyCommand, DryRunListsSidecarsAndWritesNothing) {
  copy({kBeagle, kCat});
  auto run = identify({"--xmp", "--dry-run", library.string()});
  ASSERT_EQ(run.status, 0) << run.describe();
  EXPECT_NE(run.err.find("would write " + (library / "beagle" / kBeagle.filename()).string() + ".xmp"),
            std::string::npos)
      << run.err;
  EXPECT_NE(run.err.find("dc:subject: Dog, Beagle"), std::string::npos) << run.err;
  // The cat must not be mentioned anywhere on standard error, which covers the listing of planned
  // sidecars as well as any complaint.
  EXPECT_EQ(run.err.find("coral_cat"), std::string::npos) << "no dog, no sidecar";
  for (const auto& entry : fs::recursive_directory_iterator(library)) {
    EXPECT_NE(entry.path().extension(), ".xmp") << entry.path();
  }
}

TEST_F(IdentifyCommand, ASidecarThatDoesNotReadCompletelyIsLeftAsItWasAndTheRunGoesOn) {
  fs::create_directories(library);
  const fs::path rex = library / "rex.jpg", bella = library / "bella.jpg";
  fs::copy_file(kBeagle, rex);
  fs::copy_file(kBeagle, bella);
  // A rating, keywords and a title with one "&" left unescaped.
  const std::string hostile = R"(<x:xmpmeta xmlns:x="adobe:ns:meta/">
 <rdf:RDF xmlns:rdf="http://www.w3.org/1999/02/22-rdf-syntax-ns#">
  <rdf:Description rdf:about="" xmlns:xmp="http://ns.adobe.com/xap/1.0/" xmlns:dc="http://purl.org/dc/elements/1.1/"
    xmp:Rating="5">
   <dc:title><rdf:Alt><rdf:li xml:lang="x-default">Rex & Bella</rdf:li></rdf:Alt></dc:title>
   <dc:subject><rdf:Bag><rdf:li>Holiday</rdf:li></rdf:Bag></dc:subject>
  </rdf:Description>
 </rdf:RDF>
</x:xmpmeta>
)";
  std::ofstream(rex.string() + ".xmp", std::ios::binary) << hostile;

  // The photo with the damaged sidecar comes first, so that the sidecar written for bella proves
  // that the run continued after the failure.
  auto run = identify({"--json", "--xmp", rex.string(), bella.string()});
  EXPECT_EQ(run.status, 1) << run.describe();
  // Compared byte for byte: the user's rating, title and keywords must survive, and even a
  // well-meant repair of the XML would fail.
  EXPECT_EQ(readWholeFile(rex.string() + ".xmp"), hostile);
  const std::string why = rex.string() + ".xmp: is not well-formed XML (line 5: not well-formed (invalid token)); left alone";
  EXPECT_EQ(linesOf(run.err).at(0), "woofsy-cli identify: " + why) << run.err;
  ASSERT_EQ(run.lines().size(), 2u) << run.out;
  auto row = nlohmann::json::parse(run.lines()[0]);
  EXPECT_EQ(row["error"], why);
  EXPECT_EQ(row["name"], "Beagle") << "the answer still stands";
  EXPECT_NE(readWholeFile(bella.string() + ".xmp").find("Animals|Dog|Beagle"), std::string::npos) << "the run went on";
}

// The whole shared library, as a photo manager's user would run it: a CSV
// report and sidecars, interrupted with Ctrl-C part way, then resumed.
TEST_F(IdentifyCommand, ALibraryRunInterruptedAndResumedEndsWithEveryPhotoOnce) {
  fs::copy(kPhotos, library, fs::copy_options::recursive);
  std::size_t photoCount = 0;
  // A true value adds 1 to the count, so folders are not counted.
  for (const auto& entry : fs::recursive_directory_iterator(library)) photoCount += entry.is_regular_file();
  fs::path report = home.path() / "r.csv";
  const std::vector<std::string> arguments = {"identify", "--views",       "1",     "--jobs", "2",
                                              "--format", "csv",           "--output", report.string(),
                                              "--xmp",    library.string()};

  auto started = startCli(arguments, home.path() / "first.out", home.path() / "first.err");
  ASSERT_TRUE(started);
  // Sidecars appear as photos are done; interrupt once some have.
  auto countSidecars = [&] {
    std::size_t count = 0;
    for (const auto& entry : fs::recursive_directory_iterator(library)) count += entry.path().extension() == ".xmp";
    return count;
  };
  auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(5);
  // Three ways out: 15 sidecars exist, the program has ended by itself, or five minutes have
  // passed. Checking running() keeps a run that failed early from holding the test for the full
  // five minutes.
  while (countSidecars() < 15 && started->running() && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  ::kill(started->pid(), SIGINT);
  auto ending = started->wait(300);
  ASSERT_TRUE(ending);
  // 130 is 128 plus 2, the number of SIGINT, the usual status for a program stopped with Ctrl-C.
  // It must come as a normal exit, so the program has to catch the signal and finish its report
  // instead of dying from it.
  EXPECT_EQ(ending->describe(), "exit status 130") << readWholeFile(home.path() / "first.err");
  auto firstRows = linesOf(readWholeFile(report));
  // At least 15 sidecars existed at the interrupt, so 15 rows and the header make 16 lines or
  // more.
  EXPECT_GT(firstRows.size(), 15u) << "the photos done were written";
  // Proves that the interrupt came in time. A complete report would have a line for each photo and
  // the header, and resuming it would test nothing.
  EXPECT_LT(firstRows.size(), photoCount + 1);

  std::vector<std::string> resumeArguments = arguments;
  // Inserted at position 1, directly after the subcommand; the other arguments must stay the same
  // for the run to count as the same one.
  resumeArguments.insert(resumeArguments.begin() + 1, "--resume");
  auto resumed = runCli(resumeArguments);
  ASSERT_EQ(resumed.status, 0) << resumed.describe();
  auto rows = linesOf(readWholeFile(report));
  ASSERT_EQ(rows.size(), photoCount + 1) << "a header and a row per photo";
  std::set<std::string> files;
  std::size_t dogs = 0;
  for (std::size_t i = 1; i < rows.size(); ++i) {
    files.insert(rows[i].substr(0, rows[i].find(',')));
    // Takes what follows the first comma and asks whether it starts with "true,", which is the dog
    // column. This needs paths without commas, which holds for rows cut in this simple way only
    // while the shared photos are named so.
    dogs += rows[i].substr(rows[i].find(',') + 1).rfind("true,", 0) == 0;
  }
  EXPECT_EQ(files.size(), photoCount) << "no photo twice";
  // Sidecars from before and after the interrupt are counted together, so a dog photo whose row
  // was kept but whose sidecar was never written would show here.
  EXPECT_EQ(countSidecars(), dogs) << "a sidecar for each dog photo";

  // A sidecar as a photo manager reads it, and the photos as they were.
  fs::path beagle = library / "dogs" / "beagle" / kBeagle.filename();
  ChildProcess::Options exiv2;
  exiv2.arguments = {"exiv2", "-px", beagle.string() + ".xmp"};
  exiv2.standardOutput = home.path() / "exiv2.out";
  ASSERT_TRUE(ChildProcess::run(exiv2, 60).succeeded());
  std::string properties = readWholeFile(home.path() / "exiv2.out");
  EXPECT_NE(properties.find("Xmp.dc.subject"), std::string::npos) << properties;
  EXPECT_NE(properties.find("Beagle"), std::string::npos) << properties;
  for (const auto& entry : fs::recursive_directory_iterator(kPhotos)) {
    if (!entry.is_regular_file()) continue;
    // The path relative to the shared folder leads to the matching copy, which must still have the
    // same bytes: results belong in sidecars, not in the photos.
    fs::path copy = library / fs::relative(entry.path(), kPhotos);
    ASSERT_EQ(readWholeFile(copy), readWholeFile(entry.path())) << copy << " was touched";
  }
}

// kill -9, as the OOM killer or a scheduler past its grace period sends it:
// every row written before survives, the next --resume goes on from them,
// and nothing is left beside the report afterwards.
TEST_F(IdentifyCommand, AKilledRunLosesNoFinishedRowAndTheResumedRunEndsWithEveryPhotoOnce) {
  copy(somePhotos(24));
  std::size_t photoCount = 0;
  for (const auto& entry : fs::recursive_directory_iterator(library)) photoCount += entry.is_regular_file();
  fs::path report = home.path() / "reports" / "dogs.jsonl";
  fs::create_directories(report.parent_path());
  // While the run lasts, rows are collected in this hidden file beside the report; the report's
  // own name appears when the run is complete. The test depends on this exact name.
  const fs::path unfinished = report.parent_path() / ".dogs.jsonl.unfinished";
  const std::vector<std::string> arguments = {"identify", "--views", "1", "--jobs", "1", "--json",
                                              "--output", report.string(), library.string()};
  auto started = startCli(arguments, home.path() / "first.out", home.path() / "first.err");
  ASSERT_TRUE(started);
  auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(5);
  // Waits for six lines, so that there is something to lose, and looks every 20 ms, so that the
  // kill comes well before the library is done. The last line counted may be incomplete.
  while (linesOf(readWholeFile(unfinished)).size() < 6 && started->running() &&
         std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  ::kill(started->pid(), SIGKILL);
  ASSERT_TRUE(started->wait(60));
  // SIGKILL cannot be caught, so the program had no chance to flush or tidy up. What is read here
  // is what it had already handed to the system row by row.
  const auto survived = linesOf(readWholeFile(unfinished));
  ASSERT_GE(survived.size(), 6u) << "the rows written before the kill are on disk";
  EXPECT_FALSE(fs::exists(report)) << "no report appears half done";

  auto resumed = runCli({"identify", "--resume", "--views", "1", "--json", "--output", report.string(),
                         library.string()});
  ASSERT_EQ(resumed.status, 0) << resumed.describe();
  auto rows = linesOf(readWholeFile(report));
  // JSON lines have no header, so the number of lines is exactly the number of photos.
  ASSERT_EQ(rows.size(), photoCount);
  std::set<std::string> files;
  for (const auto& row : rows) files.insert(nlohmann::json::parse(row)["uri"].get<std::string>());
  EXPECT_EQ(files.size(), photoCount) << "no photo twice";
  for (std::size_t i = 0; i < std::min<std::size_t>(survived.size(), rows.size()); ++i) {
    // The kill may have cut the last row short. Such a row has to be done again, so only lines
    // that end like a finished object are compared, each at its old position.
    if (survived[i].ends_with("}")) {
      EXPECT_EQ(rows[i], survived[i]) << "a finished row is kept, not redone";
    }
  }
  std::vector<std::string> beside;
  for (const auto& entry : fs::directory_iterator(report.parent_path())) beside.push_back(entry.path().string());
  // The listing must hold the report and nothing else, so the unfinished file has to be gone once
  // the resumed run succeeds.
  EXPECT_EQ(beside, std::vector<std::string>{report.string()}) << "no stray temporary file";
}

// Two names that print alike (bytes that are not UTF-8 both print as
// U+FFFD), and the library spelled relative in one run and absolute in the
// next: a resumed run knows every photo again and identifies none twice.
TEST_F(IdentifyCommand, RowsKeyOnTheExactCanonicalPathSoAnySpellingResumesAsOne) {
  fs::create_directories(library);
  // The bytes FF and FE never occur in valid UTF-8, so neither name can be shown as it is. A
  // report that recognised photos by the printed name would take these two for one.
  fs::copy_file(kBeagle, library / "dog\xFF.jpg");
  fs::copy_file(kCat, library / "dog\xFE.jpg");
  fs::path report = home.path() / "r.csv";
  auto first = runCli({"identify", "--views", "1", "--format", "csv", "--output", report.string(), library.string()});
  ASSERT_EQ(first.status, 0) << first.describe();
  auto rows = linesOf(readWholeFile(report));
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_NE(rows[1], rows[2]);
  // The rows carry the exact byte in percent form, which keeps them apart. FE comes before FF
  // although it was created second, so the order is by name.
  EXPECT_NE(rows[1].find("%FE.jpg"), std::string::npos) << rows[1];
  EXPECT_NE(rows[2].find("%FF.jpg"), std::string::npos) << rows[2];

  // The same library from its parent folder, as "library".
  auto relative = runProgram({"sh", "-c", "cd \"$0\" && exec \"$1\" identify --resume --views 1 --format csv "
                                          "--output r.csv library",
                              home.path().string(), cliProgram()});
  ASSERT_EQ(relative.status, 0) << relative.describe();
  // Equality with the earlier rows covers both risks: photos added a second time under the
  // relative spelling, and old rows written anew in another form.
  EXPECT_EQ(linesOf(readWholeFile(report)), rows) << "nothing identified again, nothing added";
}

// The Slurm recipe as the README shows it, copied where jobs are submitted
// with its array made three tasks long and run as that array would run it:
// three shard processes at once (one with an unreadable photo), then merged.
// A missing shard fails the merge and names the task to rerun; a rerun of
// some tasks must say the shard count; a task rerun with another shard
// count refuses rather than report photos twice.
TEST_F(IdentifyCommand, TheReadmesSlurmRecipeShardsALibraryAndMergesItOnlyWhenComplete) {
  copy(somePhotos(12));
  // These four bytes are how a JPEG commonly starts, so a search by content takes the file for a
  // photo, and reading it then fails. It becomes the one unreadable photo of the library.
  std::ofstream(library / "broken.jpg", std::ios::binary) << std::string("\xFF\xD8\xFF\xE0", 4) << "cut short";
  const fs::path recipe = fs::path(WOOFSY_SOURCE_DIR) / "docs" / "slurm";
  for (const char* script : {"dogs.sh", "merge.sh"}) {
    std::string text = readWholeFile(recipe / script);
    // The 12 characters of "--array=1-32" are replaced, which leaves three tasks. A script without
    // that text is copied unchanged.
    if (auto at = text.find("--array=1-32"); at != std::string::npos) text.replace(at, 12, "--array=1-3");
    std::ofstream(home.path() / script) << text;
  }
  // Builds a shell command that runs in the home folder with this build's folder first on PATH, so
  // the script finds it by its bare name. The environment text goes into the command unquoted and
  // must therefore be a series of NAME=value words.
  auto command = [&](const std::string& script, const std::string& environment) {
    return std::vector<std::string>{"sh", "-c",
                                    "cd \"$0\" && PATH=\"$1:$PATH\" LIBRARY=\"$2\" " + environment + " bash " + script,
                                    home.path().string(), fs::path(cliProgram()).parent_path().string(),
                                    library.string()};
  };
  auto task = [&](const std::string& script, const std::string& environment) {
    return runProgram(command(script, environment));
  };
  // Sets the variables Slurm gives an array task: its own number, the lowest and highest number
  // submitted, and how many there are. arrayTask(2, 1, 3, 3) is task 2 of a full array,
  // arrayTask(2, 2, 2, 1) the same task submitted alone.
  auto arrayTask = [](int k, int first, int last, int count) {
    return "SLURM_ARRAY_TASK_ID=" + std::to_string(k) + " SLURM_ARRAY_TASK_MIN=" + std::to_string(first) +
           " SLURM_ARRAY_TASK_MAX=" + std::to_string(last) + " SLURM_ARRAY_TASK_COUNT=" + std::to_string(count) +
           " SLURM_CPUS_PER_TASK=1";
  };
  // reports/ is not made first: Slurm's own log needs it (the README's
  // mkdir), identify makes it for its report anyway.
  std::vector<ChildProcess> running;
  for (int k = 1; k <= 3; ++k) {
    ChildProcess::Options options;
    options.arguments = command("dogs.sh", arrayTask(k, 1, 3, 3));
    options.standardError = home.path() / ("task-" + std::to_string(k) + ".log");
    auto started = ChildProcess::start(options);
    ASSERT_TRUE(started);
    running.push_back(std::move(*started));
  }
  std::size_t rows = 0;
  for (int k = 1; k <= 3; ++k) {
    auto ending = running[k - 1].wait(300);
    const std::string log = readWholeFile(home.path() / ("task-" + std::to_string(k) + ".log"));
    ASSERT_TRUE(ending);
    EXPECT_TRUE(ending->succeeded()) << "an unreadable photo does not fail the task: " << ending->describe() << log;
    EXPECT_NE(log.find(" unreadable; "), std::string::npos) << "the log ends with the summary: " << log;
    // Adds up the rows of the three reports while all are still there, as the number the merged
    // report must reach after task 2 has been run again.
    rows += linesOf(readWholeFile(home.path() / "reports" / ("dogs-" + std::to_string(k) + ".jsonl"))).size();
  }
  // Stands for a task that never finished. The merge has to notice the gap, name task 2 and leave
  // no merged report behind.
  fs::remove(home.path() / "reports" / "dogs-2.jsonl");
  auto incomplete = task("merge.sh", "");
  EXPECT_EQ(incomplete.status, 1) << incomplete.describe();
  EXPECT_NE(incomplete.err.find("merge: rerun them: SHARDS=3 sbatch --array=2 dogs.sh"), std::string::npos)
      << "the shard count comes from the array in dogs.sh: " << incomplete.err;
  EXPECT_FALSE(fs::exists(home.path() / "reports" / "dogs.jsonl"));

  // Submitted alone, the task sees an array of one, so the number of shards cannot be told from
  // it. Taking 1 for the count would make this task report the whole library, hence the refusal
  // with status 2.
  auto unsaid = task("dogs.sh", arrayTask(2, 2, 2, 1));
  EXPECT_EQ(unsaid.status, 2) << unsaid.describe();
  EXPECT_NE(unsaid.err.find("say the shard count: SHARDS=N sbatch"), std::string::npos) << unsaid.err;
  auto rerun = task("dogs.sh", "SHARDS=3 " + arrayTask(2, 2, 2, 1));
  EXPECT_EQ(rerun.status, 0) << rerun.describe();
  auto merged = task("merge.sh", "");
  ASSERT_EQ(merged.status, 0) << merged.describe();
  auto all = linesOf(readWholeFile(home.path() / "reports" / "dogs.jsonl"));
  EXPECT_EQ(all.size(), rows) << "every photo once";
  std::size_t photoCount = 0;
  for (const auto& entry : fs::recursive_directory_iterator(library)) photoCount += entry.is_regular_file();
  // The unreadable photo has its row as well, so the total covers every file in the library, not
  // just those that could be read.
  EXPECT_EQ(all.size(), photoCount) << "a row for each of the library's photos";
  std::set<std::string> photos;
  for (const auto& row : all) photos.insert(nlohmann::json::parse(row)["uri"].get<std::string>());
  EXPECT_EQ(photos.size(), all.size());

  // A task's report holding other shards' photos (the whole merge, here).
  fs::copy_file(home.path() / "reports" / "dogs.jsonl", home.path() / "reports" / "dogs-2.jsonl",
                fs::copy_options::overwrite_existing);
  // This time the array is complete and the count is right, so the contents of the existing report
  // are the only reason to refuse.
  auto mixedUp = task("dogs.sh", arrayTask(2, 1, 3, 3));
  EXPECT_EQ(mixedUp.status, 1) << mixedUp.describe();
  EXPECT_NE(mixedUp.err.find("holds photos of another shard than 2/3; not resumed"), std::string::npos)
      << mixedUp.err;

  // The README shows these very scripts.
  const std::string readme = readWholeFile(fs::path(WOOFSY_SOURCE_DIR) / "README.md");
  for (const char* script : {"dogs.sh", "merge.sh"}) {
    // The script must stand in the README word for word as a fenced sh block, so an edit to either
    // one has to be made in both.
    EXPECT_NE(readme.find("```sh\n" + readWholeFile(recipe / script) + "```"), std::string::npos) << script;
  }
}
