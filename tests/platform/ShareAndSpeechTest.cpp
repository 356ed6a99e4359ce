/*
 * Tests JPEG encoding, speech output and the share sheet, whose ways of saving, copying and
 * opening a photo make up the larger part. The ShareSheet fixture installs a recording URL opener
 * and a desktop opener set by each test, both shared by the whole process, and removes them at the
 * end. A test presents the sheet, makes a choice and advances the hand-driven main queue; the
 * sheet's completion handler then fills in the one outcome the test checks. Copies handed to
 * viewers are followed on disk, from the opening of the file to their removal.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "ActivityViewController.h"
#include "AudioOutput.h"
#include "EspeakSpeechEngine.h"
#include "ImageEncoding.h"
#include "ManualQueue.h"
#include "DispatchQueue.h"
#include "FileOpener.h"
#include "Pasteboard.h"
#include "RecordingURLOpener.h"
#include "StillImage.h"
#include "SystemServices.h"
#include "TemporaryHome.h"

namespace fs = std::filesystem;

namespace {

// `called` tells a sheet that has not reported from one that was cancelled: a cancel also leaves
// the type empty and `completed` false.
struct Outcome {
  bool called = false;
  std::optional<ActivityType> type;
  bool completed = false;
  std::optional<std::string> error;
};

}  // namespace

// The same orange is stored in both byte orders. An encoder that ignored the format would take
// ARGB's alpha 255 for blue, and the centre pixel would be far off.
TEST(ImageEncoding, EncodesBothPixelOrdersAsTheSamePicture) {
  for (PixelFormat format : {PixelFormat::BGRA32, PixelFormat::ARGB32}) {
    auto buffer = PixelBuffer::create(40, 30, format);
    for (int y = 0; y < 30; ++y) {
      for (int x = 0; x < 40; ++x) {
        std::uint8_t* p = buffer->row(y) + x * 4;
        // Orange: red 230, green 120, blue 20.
        if (format == PixelFormat::BGRA32) {
          p[0] = 20, p[1] = 120, p[2] = 230, p[3] = 255;
        } else {
          p[0] = 255, p[1] = 230, p[2] = 120, p[3] = 20;
        }
      }
    }
    auto data = jpegData(*buffer, 1.0);
    ASSERT_TRUE(data);
    // The encoder must give back any lock it takes on the buffer.
    EXPECT_EQ(buffer->lockCount(), 0);
    auto decoded = StillImage::fromData(*data);
    ASSERT_TRUE(decoded) << decoded.error().message;
    const auto& pixels = *decoded->storedPixels();
    ASSERT_EQ(pixels.width(), 40);
    // The pixel at (20, 15), away from the edges, is read as blue, green, red whatever order went
    // in. JPEG is lossy even at the best quality, hence the tolerance of 4.
    const std::uint8_t* centre = pixels.row(15) + 20 * 4;
    EXPECT_NEAR(centre[2], 230, 4);
    EXPECT_NEAR(centre[1], 120, 4);
    EXPECT_NEAR(centre[0], 20, 4);
  }
}

TEST(ImageEncoding, BestQualityIsLargerThanLowQuality) {
  auto buffer = PixelBuffer::create(64, 64, PixelFormat::BGRA32);
  for (int y = 0; y < 64; ++y) {
    // Only the first byte of each pixel is varied, but it jumps and wraps (x = 63, y = 0 gives
    // 441, stored as 185). Such detail is what a low quality throws away, so the two sizes differ.
    for (int x = 0; x < 64; ++x) buffer->row(y)[x * 4] = static_cast<std::uint8_t>((x * 7 + y * 13) % 256);
  }
  EXPECT_GT(jpegData(*buffer, 1.0)->size(), jpegData(*buffer, 0.1)->size());
}

// The length check asks for more than a tenth of a second: at 22050 samples a second, for example,
// more than 2205 samples. With one channel, the number of samples is also the number of moments in
// time.
TEST(Speech, EspeakSpeaksANameInAmericanEnglish) {
  SpeechUtterance utterance("Beagle");
  utterance.voice = SpeechSynthesisVoice::withLanguage("en-US");
  auto sound = EspeakSpeechEngine::synthesize(utterance);
  ASSERT_TRUE(sound) << "espeak-ng and its voice data are installed with the app";
  EXPECT_GT(sound->sampleRate, 8000);
  EXPECT_EQ(sound->channelCount, 1);
  // Half a second of speech or so, not silence.
  EXPECT_GT(sound->samples.size(), static_cast<std::size_t>(sound->sampleRate / 10));
  // One sample beyond 500, of a possible 32767, is enough to tell speech from silence.
  EXPECT_TRUE(std::any_of(sound->samples.begin(), sound->samples.end(), [](std::int16_t s) { return std::abs(s) > 500; }));
}

TEST(Speech, MarkupInTheTextIsReadNotObeyed) {
  SpeechUtterance plain("Pug");
  SpeechUtterance markup("<speak><break time=\"5s\"/>Pug</speak>");
  auto a = EspeakSpeechEngine::synthesize(plain);
  auto b = EspeakSpeechEngine::synthesize(markup);
  // Both sounds are needed, as the marked-up one is measured against the plain one. At 22050
  // samples a second the margin of 4 s is 88200 samples, while an obeyed pause would add 110250.
  ASSERT_TRUE(a && b);
  // A five-second pause would add 5 s of samples; reading the tags adds words.
  EXPECT_LT(b->samples.size(), a->samples.size() + static_cast<std::size_t>(b->sampleRate * 4));
}

// The speech queue may still be handing a name to the sound output while the
// process ends; the output must outlive every static that could still play.
TEST(Speech, SoundPlayedWhileTheProcessEndsIsHarmless) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");  // a fresh process: statics made in the order below
  EXPECT_EXIT(
      {
        static bool outputEnded = false;
        struct Output final : AudioOutput {
          ~Output() override { outputEnded = true; }
          void play(PCMBuffer) override {
            // std::_Exit ends the process at once, without running the remaining destructors, so a
            // call on a finished output shows as code 3 instead of the expected 0.
            if (outputEnded) std::_Exit(3);
          }
        };
        struct LatePlayer {
          // This runs during std::exit, as the last thing to play a sound, and it goes through
          // shared() just as a late speech task would.
          ~LatePlayer() { AudioOutput::shared()->play(PCMBuffer{}); }
        };
        static LatePlayer late;  // made first, so ended last
        AudioOutput::install(std::make_shared<Output>());
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST(Speech, VoicesAreNamedByWellFormedLanguageTags) {
  EXPECT_TRUE(SpeechSynthesisVoice::withLanguage("en-US"));
  EXPECT_FALSE(SpeechSynthesisVoice::withLanguage(""));
  // A space or a semicolon makes a tag malformed, even when it begins like a good one.
  EXPECT_FALSE(SpeechSynthesisVoice::withLanguage("en US; rm"));
}

// The desktop as the test sets it: whether it offers a choice of
// application, which one opens a photo, and what the user chose; the file
// itself goes to the recording URL opener as xdg-open would get it.
class DesktopAsSet final : public FileOpener {
 public:
  bool choice = false;
  std::optional<std::string> application;
  // Outcome here is FileOpener's own type, found through the base class before the struct of that
  // name at the top of the file.
  std::optional<Outcome> chosen;  // with a choice: the user's answer
  bool offersChoice() const override { return choice; }
  std::optional<std::string> defaultApplicationName(const fs::path&) const override { return application; }
  void open(const fs::path& file, Completion completion) override {
    // With a choice offered but no answer set, the call falls through to xdg-open as if there were
    // no choice.
    if (choice && chosen) {
      // The answer is copied into the task, so changing `chosen` later does not alter an answer
      // already on its way.
      DispatchQueue::main()->async([completion, outcome = *chosen] { completion(outcome); });
      return;
    }
    // This opener is a temporary that ends with the statement, while the completion may be called
    // much later, so nothing may depend on the opener by then.
    XdgFileOpener().open(file, std::move(completion));
  }
};

class ShareSheet : public ::testing::Test {
 protected:
  // The members declared below are already made when this body runs, so `opener` and `desktop` can
  // be installed here. The pasteboard is reset too, so no test sees an image copied by an earlier
  // one.
  ShareSheet() {
    URLOpener::install(opener);
    FileOpener::install(desktop);
    Pasteboard::install(nullptr);
    FileSystem::shared().createDirectoriesIfNeeded();
    // The file only begins like a JPEG. That is enough here, since these tests pass the file on by
    // its path and compare no pixels.
    std::ofstream(item, std::ios::binary) << "\xFF\xD8\xFF picture";
    host->loadViewIfNeeded();
  }
  ~ShareSheet() override {
    URLOpener::install(nullptr);
    FileOpener::install(nullptr);
    Pasteboard::install(nullptr);
  }
  std::shared_ptr<ActivityViewController> present() {
    auto sheet = std::make_shared<ActivityViewController>(std::vector<fs::path>{item});
    sheet->excludedActivityTypes = {ActivityTypes::assignToContact};
    sheet->completionWithItemsHandler = [this](std::optional<ActivityType> type, bool completed,
                                               std::vector<fs::path>, std::optional<std::string> error) {
      outcome = {true, type, completed, error};
    };
    host->present(sheet, true);
    main->advance(0.5);
    return sheet;
  }

  TemporaryHome home;
  ManualMainQueue main;
  std::shared_ptr<RecordingURLOpener> opener = std::make_shared<RecordingURLOpener>();
  std::shared_ptr<DesktopAsSet> desktop = std::make_shared<DesktopAsSet>();
  // The space and the apostrophe are there on purpose: they must be escaped in the URL and kept in
  // the name of the copy.
  fs::path item = home.path() / "my dog's photo.jpg";
  std::shared_ptr<ViewController> host = std::make_shared<ViewController>("Host");
  Outcome outcome;
};

TEST_F(ShareSheet, OffersTheDesktopsThreeWaysWithTheirTitles) {
  auto sheet = present();
  auto activities = sheet->activities();
  ASSERT_EQ(activities.size(), 3u);
  EXPECT_EQ(activities[0].title, "Save As…");
  EXPECT_EQ(activities[1].title, "Copy Image");
  EXPECT_EQ(activities[2].title, "Open With…");
  EXPECT_FALSE(sheet->offers(ActivityTypes::assignToContact));
  // The list is changed on a sheet already on the screen, so offers() must look at it each time it
  // is asked.
  sheet->excludedActivityTypes.push_back(ActivityTypes::copyToPasteboard);
  EXPECT_FALSE(sheet->offers(ActivityTypes::copyToPasteboard));
}

TEST_F(ShareSheet, EachChoiceReportsItsActivityAfterTheSheetHasClosed) {
  struct Case {
    const char* name;
    std::function<void(ActivityViewController&)> choose;
    std::optional<ActivityType> type;
    bool completed;
  };
  fs::path destination = home.path() / "saved.jpg";
  const std::vector<Case> cases = {
      {"cancel", [](ActivityViewController& s) { s.cancel(); }, std::nullopt, false},
      {"save as", [&](ActivityViewController& s) { s.saveTo(destination); }, ActivityTypes::saveToFile, true},
      {"save into a missing folder", [&](ActivityViewController& s) { s.saveTo(home.path() / "no" / "x.jpg"); },
       ActivityTypes::saveToFile, false},
      {"copy", [](ActivityViewController& s) { s.copyImage(); }, ActivityTypes::copyToPasteboard, true},
      {"open", [](ActivityViewController& s) { s.openWithDefaultApp(); }, ActivityTypes::openInDefaultApp, true},
      {"through the save chooser",
       [&](ActivityViewController& s) {
         // This case works through a second controller: the chooser needs time to appear over the
         // sheet, and confirming it starts the same kind of save as saveTo().
         s.chooseSaveDestination();
         main->advance(0.5);
         auto chooser = std::dynamic_pointer_cast<FileChooserViewController>(s.presentedViewController());
         // A failed ASSERT returns from this lambda only; the loop below goes on and reports the
         // missing outcome as well.
         ASSERT_TRUE(chooser);
         chooser->goToFolder(home.path());
         chooser->nameField->userSetText("chosen.jpg");
         chooser->confirm();
       },
       ActivityTypes::saveToFile, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The fixture lives through all the cases, so the last report is cleared or it would pass for
    // this one.
    outcome = {};
    auto sheet = present();
    c.choose(*sheet);
    EXPECT_FALSE(outcome.called) << "not before the sheet has closed";
    main->advance(0.5);
    EXPECT_TRUE(outcome.called);
    EXPECT_EQ(outcome.type, c.type);
    EXPECT_EQ(outcome.completed, c.completed);
    // An error belongs to an activity that was tried and failed. Saving into a missing folder has
    // a type and is not completed, so it carries one; a cancel has no type and carries none.
    EXPECT_EQ(outcome.error.has_value(), c.type && !c.completed);
    EXPECT_FALSE(host->presentedViewController());
    sheet->cancel();  // a closed sheet reports nothing more
    main->advance(0.5);
  }
  EXPECT_TRUE(fs::exists(destination));
  EXPECT_TRUE(fs::exists(home.path() / "chosen.jpg"));
  // The pasteboard refers to the shared file itself, not to one of the copies made for viewers.
  EXPECT_EQ(Pasteboard::general()->imageFile(), item);
}

// The copies handed to viewers, wherever they wait.
std::vector<fs::path> handedOverCopies() {
  std::vector<fs::path> copies;
  std::error_code ignored;
  // The error code keeps a missing folder from throwing: the iterator then equals `end` and the
  // list comes back empty. The walk is recursive because a copy may lie in a folder of its own.
  for (fs::recursive_directory_iterator it(FileSystem::shared().handedOverURL(), ignored), end; it != end;
       it.increment(ignored)) {
    if (it->is_regular_file()) copies.push_back(it->path());
  }
  return copies;
}

TEST_F(ShareSheet, TheViewerOpensACopyThatOutlivesTheSharedFile) {
  auto sheet = present();
  sheet->openWithDefaultApp();
  main->advance(0.5);
  ASSERT_EQ(opener->opened.size(), 1u);
  const std::string& url = opener->opened[0];
  // rfind with position 0 looks only at the start of the string, so this checks the prefix.
  EXPECT_EQ(url.rfind("file://", 0), 0u);
  EXPECT_NE(url.find("my%20dog%27s%20photo.jpg"), std::string::npos) << url;
  // Removing the original shows that the viewer's file is a real copy and not a link or the shared
  // path.
  fs::remove(item);
  auto copies = handedOverCopies();
  ASSERT_EQ(copies.size(), 1u);
  EXPECT_EQ(copies[0].filename(), "my dog's photo.jpg");
}

// A desktop opener may run until the viewer it started is closed: the sheet
// must not wait for that, and the copy must not be left behind for good.
TEST_F(ShareSheet, OpenWithClosesOnceTheDesktopHasTheFileAndTheCopyGoesLater) {
  // The opener now keeps each completion until the test calls it, like a desktop command that runs
  // as long as its viewer.
  opener->holdCompletions = true;
  auto sheet = present();
  sheet->openWithDefaultApp();
  main->advance(ActivityViewController::kHandOverWait + 0.5);
  EXPECT_TRUE(outcome.called) << "the sheet closed while the viewer is still open";
  EXPECT_TRUE(outcome.completed);
  EXPECT_FALSE(host->presentedViewController());
  EXPECT_EQ(handedOverCopies().size(), 1u);

  ASSERT_EQ(opener->held.size(), 1u);
  opener->held[0](true);  // the viewer closed
  // The lifetime counts from the viewer's closing. One second short of it the copy is still there;
  // two more seconds bring the time to one second past it, and the copy is gone.
  main->advance(ActivityViewController::kViewerCopyLifetime - 1);
  EXPECT_EQ(handedOverCopies().size(), 1u);
  main->advance(2);
  EXPECT_TRUE(handedOverCopies().empty());
}

TEST_F(ShareSheet, OpenWithReportsADesktopThatRefusesTheFileAtOnce) {
  opener->holdCompletions = true;
  auto sheet = present();
  sheet->openWithDefaultApp();
  main->advance(0.2);
  ASSERT_EQ(opener->held.size(), 1u);
  // False means the desktop could not open the file. No viewer needs the copy then, so it is
  // expected to be gone by the end of the wait below.
  opener->held[0](false);
  main->advance(ActivityViewController::kHandOverWait + 0.5);
  EXPECT_TRUE(outcome.called);
  EXPECT_FALSE(outcome.completed);
  EXPECT_TRUE(outcome.error.has_value());
  EXPECT_TRUE(handedOverCopies().empty());
}

// "Open With…" is a choice only where the desktop offers one; elsewhere the
// button says which application opens the photo, and without one it asks no
// more than "Open With…".
TEST_F(ShareSheet, OpenWithSaysWhichApplicationOpensThePhotoWhereThereIsNoChoice) {
  struct Case {
    bool choice;
    std::optional<std::string> application;
    const char* title;
  };
  // The first case has both a choice and a known application: the choice wins and the name is left
  // out, because the user may pick another.
  for (const Case& c : {Case{true, "Image Viewer", "Open With…"}, Case{false, "Image Viewer", "Open in Image Viewer"},
                        Case{false, std::nullopt, "Open With…"}}) {
    desktop->choice = c.choice;
    desktop->application = c.application;
    auto sheet = present();
    EXPECT_EQ(sheet->openButton->title(), c.title);
    // Each sheet has to be closed before the host can present the one for the next case.
    sheet->cancel();
    main->advance(1);
  }
}

// The desktop's choice of application: a chosen one closes the sheet as
// done, a choice the user cancelled as Cancel does (nothing to report), and
// one that failed says so.
TEST_F(ShareSheet, TheDesktopsChoiceOfApplicationEndsTheSheetAsTheUserAnswered) {
  desktop->choice = true;
  struct Case {
    FileOpener::Outcome answer;
    std::optional<ActivityType> type;
    bool completed;
    bool error;
  };
  for (const Case& c : {Case{FileOpener::Outcome::opened, ActivityTypes::openInDefaultApp, true, false},
                        Case{FileOpener::Outcome::cancelled, std::nullopt, false, false},
                        Case{FileOpener::Outcome::failed, ActivityTypes::openInDefaultApp, false, true}}) {
    desktop->chosen = c.answer;
    outcome = {};
    auto sheet = present();
    sheet->openWithDefaultApp();
    main->advance(1.0);
    EXPECT_TRUE(outcome.called);
    EXPECT_EQ(outcome.type, c.type);
    EXPECT_EQ(outcome.completed, c.completed);
    EXPECT_EQ(outcome.error.has_value(), c.error);
    // The URL opener records what goes through xdg-open, so an empty list shows that the file took
    // the other way in all three cases.
    EXPECT_TRUE(opener->opened.empty()) << "the desktop's choice, not xdg-open";
    // Time runs past the copy's lifetime, so a removal still waiting is done before the next case
    // begins.
    main->advance(ActivityViewController::kViewerCopyLifetime + 1);
  }
}

TEST_F(ShareSheet, CopiesLeftForViewersByAnEarlierRunAreClearedAtLaunch) {
  fs::create_directories(FileSystem::shared().handedOverURL() / "old");
  std::ofstream(FileSystem::shared().handedOverURL() / "old" / "scan.jpg") << "x";
  // The fixture's constructor has already made this call once, so here it plays the part of the
  // next launch: it empties the folder of handed-over copies and keeps the outputs folder.
  ASSERT_TRUE(FileSystem::shared().createDirectoriesIfNeeded());
  EXPECT_TRUE(handedOverCopies().empty());
  EXPECT_TRUE(fs::is_directory(FileSystem::shared().outputsURL()));
}
