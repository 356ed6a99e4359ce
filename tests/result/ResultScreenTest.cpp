/*
 * Drives the result screen headless, from made-up classifier results to what the user sees, hears
 * and shares. The tests put a screen up through the shared fixture, act on it with taps, key
 * presses or direct calls, and run the manual main queue so that presentations and row changes can
 * land. Model answers come from a worker thread, so tests that need one wait for a condition,
 * while tests that expect no request first give one time to arrive. In the profile tests row 1
 * carries the state, going from the offer to the written profile. The clipboard and the URL opener
 * are shared by the whole process, so tests that install their own remove them at the end.
 */
#include <algorithm>
#include <filesystem>
#include <fstream>

#include "AIModelTableViewCell.h"
#include "AIResultTableViewCell.h"
#include "ActivityViewController.h"
#include "AlertController.h"
#include "BreedDetailCell.h"
#include "GalleryViewController.h"
#include "KeyCommand.h"
#include "MixedRaceTableViewCell.h"
#include "Pasteboard.h"
#include "RecordingURLOpener.h"
#include "URLOpener.h"
#include "ResultFixture.h"

namespace fs = std::filesystem;

namespace {

// Compares whole lines: a console line that has the text somewhere inside it does not count.
bool contains(const std::vector<std::string>& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// Gives the content of the first message with the role "user", or an empty string when there is
// none. The body is const, so it must have a "messages" key: the JSON library does not add a
// missing key on a const object, and reading one is undefined.
std::string userMessage(const nlohmann::json& body) {
  for (const auto& message : body["messages"]) {
    if (message.value("role", "") == "user") return message.value("content", "");
  }
  return {};
}

}  // namespace

class ResultScreenFlow : public ResultFixture {};

TEST_F(ResultScreenFlow, ExactlyTheThresholdIsAMixWithoutProfileOrWarmUp) {
  useModel();
  // 0.65 lies exactly on the border. It still counts as a mix, while 0.66 in the next test is a
  // confident breed, so the screen's comparison has to be strictly greater than.
  show(resultOf({{"beagle", 0.65}, {"basset", 0.2}}));
  // That no warm-up was sent means something only after one has had time to reach the server.
  settle();

  EXPECT_EQ(screen->title(), "Scan Result");
  EXPECT_EQ(screen->breedNameLabel->text(), "Mixed Breed");
  EXPECT_EQ(rowKinds(), std::vector<std::string>{"MixedRaceTableViewCell"});
  auto mixed = std::dynamic_pointer_cast<MixedRaceTableViewCell>(row(0));
  ASSERT_TRUE(mixed);
  EXPECT_EQ(mixed->topBreedsLabel->text(), "Beagle (65.0%), Basset Hound (20.0%)");
  EXPECT_TRUE(warmUps().empty());
  EXPECT_FALSE(contains(console.lines(), "INITIALIZING MANAGER"));
}

TEST_F(ResultScreenFlow, AConfidentBreedWithAUsableModelShowsDetailsAndTheOfferAndWarmsTheModelUp) {
  useModel();
  show(resultOf({{"beagle", 0.66}, {"basset", 0.2}}));

  EXPECT_EQ(screen->breedNameLabel->text(), "Beagle");
  EXPECT_EQ(rowKinds(), (std::vector<std::string>{"BreedDetailCell", "AIModelTableViewCell"}));
  auto details = std::dynamic_pointer_cast<BreedDetailCell>(row(0));
  ASSERT_TRUE(details);
  // Compared with the details the screen itself looked up, so a reworded breed table does not
  // break the test.
  EXPECT_EQ(details->originLabel->text(), screen->details->origin);
  EXPECT_EQ(details->descriptionLabel->text(), screen->details->description);
  auto offer = std::dynamic_pointer_cast<AIModelTableViewCell>(row(1));
  ASSERT_TRUE(offer);
  EXPECT_FALSE(offer->insightsLabel->isHidden());
  EXPECT_TRUE(offer->activityIndicator->isHidden());

  // The warm-up goes out in the background and may not have arrived when `show` returns. It
  // carries the breed's display name, and no profile is asked for until the user taps.
  ASSERT_TRUE(runMainUntil([&] { return !warmUps().empty(); }));
  EXPECT_EQ(userMessage(warmUps().front()), "Beagle");
  EXPECT_TRUE(profileRequests().empty());
}

TEST_F(ResultScreenFlow, RowsFollowTheConfidenceTheDetailsAndTheModel) {
  struct Case {
    const char* name;
    bool model;
    std::vector<Pupkin> breeds;
    std::string label;
    std::vector<std::string> rows;
  };
  // With the border at 0.65, 0.66 is confident but gets no offer without a model. An unknown breed
  // at 0.9 has neither a name nor details, so the label is empty and a usable model adds no row.
  // At 0.3 the label says it is a mix, yet the row is missing because the leading breed has no
  // details. At 0.7 each, Pug wins by coming first.
  const std::vector<Case> cases = {
      {"confident, no model", false, {{"beagle", 0.66}}, "Beagle", {"BreedDetailCell"}},
      {"no details, model", true, {{"not_a_breed", 0.9}}, "", {}},
      {"mix without details", true, {{"not_a_breed", 0.3}}, "Mixed Breed", {}},
      {"tie goes to the classifier's first", false, {{"pug", 0.7}, {"beagle", 0.7}}, "Pug", {"BreedDetailCell"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The environment and the shared managers outlive a case, so both branches set them anew. The
    // variable has to change before `forgetModel`, so that managers made afterwards find the new
    // setting.
    if (c.model) {
      useModel();
    } else {
      unsetenv("WOOFSY_LLM_URL");
      forgetModel();
    }
    show(resultOf(c.breeds));
    EXPECT_EQ(screen->breedNameLabel->text(), c.label);
    EXPECT_EQ(rowKinds(), c.rows);
  }
}

TEST_F(ResultScreenFlow, AConfidentBreedMissingFromTheTableIsNotWarmedUpWithAnEmptyName) {
  useModel();
  show(resultOf({{"not_a_breed", 0.9}}));
  // Gives a wrongly sent warm-up the time to show up at the server before its absence is checked.
  settle();
  EXPECT_TRUE(contains(console.lines(), "FAIL"));
  EXPECT_TRUE(warmUps().empty());
}

TEST_F(ResultScreenFlow, AMixListsTheFiveLikeliestBreedsHighestFirst) {
  // Seven breeds in mixed order: sorted they run 0.4, 0.2, 0.15, 0.1, 0.07, and the cut after five
  // drops pug at 0.05 and boxer at 0.03. The unknown breed keeps its place and is shown by its
  // identifier.
  show(resultOf({{"pug", 0.05}, {"beagle", 0.4}, {"basset", 0.1}, {"not_a_breed", 0.2}, {"boxer", 0.03},
                 {"chow", 0.15}, {"briard", 0.07}}));
  auto mixed = std::dynamic_pointer_cast<MixedRaceTableViewCell>(row(0));
  ASSERT_TRUE(mixed);
  EXPECT_EQ(mixed->topBreedsLabel->text(),
            "Beagle (40.0%), not_a_breed (20.0%), Chow Chow (15.0%), Basset Hound (10.0%), Briard (7.0%)");
}

TEST_F(ResultScreenFlow, TheNameIsSpokenInAmericanEnglishOnArrivalAndOnEveryTap) {
  show(resultOf({{"beagle", 0.9}}));
  // This first utterance comes from the arrival alone. Two taps on the same name then make three,
  // so a repeated name is spoken again and not skipped.
  ASSERT_EQ(speech->utterances().size(), 1u);
  EXPECT_EQ(speech->utterances()[0].speechString, "Beagle");
  ASSERT_TRUE(speech->utterances()[0].voice);
  EXPECT_EQ(speech->utterances()[0].voice->language(), "en-US");
  EXPECT_FLOAT_EQ(speech->utterances()[0].rate, SpeechUtterance::kDefaultSpeechRate);

  screen->breedNameLabel->tap();
  screen->breedNameLabel->tap();
  ASSERT_EQ(speech->utterances().size(), 3u);
  EXPECT_EQ(speech->utterances()[2].speechString, "Beagle");
  EXPECT_EQ(speech->utterances()[2].voice->language(), "en-US");
}

TEST_F(ResultScreenFlow, TheScreenShowsTheBarTheShareButtonAndThePhotoAndPreparesItsHaptics) {
  navigation = nullptr;
  show(resultOf({{"beagle", 0.9}}));
  EXPECT_FALSE(navigation->isNavigationBarHidden());
  EXPECT_EQ(screen->rightBarButtonItem().systemItem, BarButtonSystemItem::action);
  ASSERT_TRUE(screen->imageView->image());
  // Compares pointers, not pixels: the view shows the very buffer of the scan result and no copy
  // of it.
  EXPECT_EQ(screen->imageView->image()->pixelBuffer(), screen->scanResult.baseImageBuffer());
  EXPECT_EQ(screen->tableView->contentInset().top, -32);
  EXPECT_EQ(screen->tableView->rowHeight(), TableView::automaticDimension);
  // One prepare call for each generator, made on arrival and before any tap.
  EXPECT_EQ(screen->impactFeedbackGenerator.prepareCount(), 1);
  EXPECT_EQ(screen->impactFeedbackGenerator.style(), ImpactStyle::heavy);
  EXPECT_EQ(screen->notificationFeedbackGenerator.prepareCount(), 1);
}

TEST_F(ResultScreenFlow, ATapOnThePhotoOpensItFullScreenFromTheScreen) {
  show(resultOf({{"beagle", 0.9}}));
  screen->imageView->tap();
  // Half a second of queue time lets the presentation come to rest before the gallery is examined.
  main->advance(0.5);
  auto gallery = std::dynamic_pointer_cast<GalleryViewController>(screen->presentedViewController());
  ASSERT_TRUE(gallery);
  EXPECT_EQ(gallery->modalPresentationStyle(), ModalPresentationStyle::fullScreen);
  EXPECT_EQ(gallery->currentIndex(), 0);
  ASSERT_TRUE(gallery->imageView->image());
  EXPECT_EQ(gallery->imageView->image()->pixelBuffer(), screen->scanResult.baseImageBuffer());

  gallery->closeButton->sendActions();
  main->advance(0.5);
  EXPECT_FALSE(screen->presentedViewController());
}

// Starts its tests on a confident Beagle with a usable model, so row 0 has the details and row 1
// the idle offer.
class ProfileFlow : public ResultFixture {
 protected:
  void SetUp() override {
    // The model comes before the screen because the rows depend on it. The haptics log is cleared
    // last, so that the tests compare just the events their own taps cause.
    useModel();
    show(resultOf({{"beagle", 0.8}}));
    HapticsLog::clear();
  }
  // `offer` and `profile` look at the same row and differ in the cast. At most one of them is
  // non-null, so a null answer tells that the row is in another state or gone.
  std::shared_ptr<AIModelTableViewCell> offer() const { return std::dynamic_pointer_cast<AIModelTableViewCell>(row(1)); }
  std::shared_ptr<AIResultTableViewCell> profile() const {
    return std::dynamic_pointer_cast<AIResultTableViewCell>(row(1));
  }
  // The server stops serving the model. A check already running may still
  // bring the old answer, so check until the new one is in.
  void makeModelUnavailable() {
    server.setModelsReply({503, "{}"});
    auto model = SystemLanguageModel::defaultModel();
    // Tries up to 20 times with 10 ms between, since a check that began earlier can still report
    // the model as available. The last assertion reads the remembered state without asking the
    // server again.
    for (int i = 0; i < 20 && model->checkAvailability(5).isAvailable(); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_FALSE(model->isAvailable());
  }
  // The order counts, as the whole list is compared: the heavy impact comes first and the success
  // follows once there are facts, whether from the cache or from the model.
  std::vector<HapticEvent> kImpactThenSuccess{{HapticEvent::Kind::impact, static_cast<int>(ImpactStyle::heavy)},
                                              {HapticEvent::Kind::notification,
                                               static_cast<int>(NotificationFeedbackType::success)}};
};

TEST_F(ProfileFlow, ACachedProfileShowsAtOnceWithBothHapticsAndNoModelCall) {
  // Saved under the display name, which is the key the screen looks up; the identifier "beagle"
  // would not be found.
  LLMManager::shared()->saveFacts(kBeagleFacts, "Beagle");
  ASSERT_TRUE(offer());
  offer()->overlayView->tap();
  // Checked before the queue runs: with a cached profile the facts, the cleared flag and both
  // haptics are in place when the tap returns. The queue then gets its turn before the row is
  // read.
  EXPECT_EQ(screen->generatedFacts(), kBeagleFacts);
  EXPECT_FALSE(screen->isGeneratingFacts);
  EXPECT_EQ(HapticsLog::events(), kImpactThenSuccess);

  main->runUntilIdle();
  ASSERT_TRUE(profile());
  EXPECT_EQ(profile()->healthLabel->text(), kBeagleFacts.health);
  EXPECT_EQ(profile()->funnyDetailLabel->text(), kBeagleFacts.funnyDetail);
  settle();
  EXPECT_TRUE(profileRequests().empty());
}

TEST_F(ProfileFlow, TheOfferSpinsWhileTheModelWritesThenTheProfileIsShownAndCached) {
  // The reply is set before the tap because the request may reach the server at once.
  server.setChatContent(factsJSON(kBeagleFacts));
  offer()->buttonTapped();
  EXPECT_TRUE(screen->isGeneratingFacts);
  main->runUntilIdle();
  if (offer()) {  // the answer may already be in
    EXPECT_TRUE(offer()->insightsLabel->isHidden());
    EXPECT_FALSE(offer()->activityIndicator->isHidden());
    EXPECT_TRUE(offer()->activityIndicator->isAnimating());
  }
  // Waits for the row and not just for the facts, so the table is known to have changed before its
  // labels are read.
  ASSERT_TRUE(runMainUntil([&] { return profile() != nullptr; }));
  EXPECT_EQ(profile()->descriptionLabel->text(), kBeagleFacts.description);
  EXPECT_EQ(HapticsLog::events(), kImpactThenSuccess);
  ASSERT_EQ(profileRequests().size(), 1u);
  EXPECT_EQ(userMessage(profileRequests()[0]), "Beagle");
  EXPECT_EQ(LLMManager::shared()->loadCache().at("Beagle"), kBeagleFacts);
}

TEST_F(ProfileFlow, AFailedRequestShowsTheErrorLeavesNoProfileAndOffersAgain) {
  // The server answers the profile request with an error status, so there is no text to read facts
  // from.
  server.setChatReply({500, R"({"error":{"message":"boom"}})"});
  offer()->buttonTapped();
  ASSERT_TRUE(runMainUntil([&] { return screen->presentedViewController() != nullptr; }));

  auto alert = std::dynamic_pointer_cast<AlertController>(screen->presentedViewController());
  ASSERT_TRUE(alert);
  EXPECT_EQ(alert->title(), "Error");
  EXPECT_EQ(alert->message(), "It was not possible to generate insights at this time. Try again later.");
  EXPECT_EQ(alert->preferredStyle(), AlertControllerStyle::alert);
  ASSERT_EQ(alert->actions().size(), 1u);
  EXPECT_EQ(alert->actions()[0].title, "OK");
  EXPECT_EQ(alert->actions()[0].style, AlertActionStyle::defaultStyle);
  EXPECT_TRUE(contains(console.lines(), "[MODEL RESPONSE]: NIL"));
  EXPECT_FALSE(screen->generatedFacts());
  EXPECT_FALSE(screen->isGeneratingFacts);
  // A failure must leave nothing in the cache, or the next tap would find an entry there instead
  // of asking the model.
  EXPECT_TRUE(LLMManager::shared()->loadCache().empty());

  // The offer is drawn idle again, ready for another try.
  main->runUntilIdle();
  ASSERT_TRUE(offer());
  EXPECT_FALSE(offer()->insightsLabel->isHidden());
  EXPECT_TRUE(offer()->activityIndicator->isHidden());
}

TEST_F(ProfileFlow, ATapWhileTheModelIsUnavailableChangesNothing) {
  // The offer was drawn while the model was usable and is still on screen, so the tap itself has
  // to look at the availability again. It does so before the first haptic, as the log stays empty.
  makeModelUnavailable();
  offer()->buttonTapped();
  EXPECT_FALSE(screen->isGeneratingFacts);
  EXPECT_TRUE(HapticsLog::events().empty());
  settle();
  EXPECT_TRUE(profileRequests().empty());
}

TEST_F(ProfileFlow, RegeneratingRemovesTheCachedProfileAndStartsAFreshSessionBeforeAsking) {
  LLMManager::shared()->saveFacts(kBeagleFacts, "Beagle");
  // This tap is served from the cache and sends no request, so the empty request list at the end
  // speaks for the regeneration too.
  offer()->buttonTapped();
  main->runUntilIdle();
  ASSERT_TRUE(profile());
  // Kept to tell afterwards that regenerating put another session in its place, one with the same
  // instructions.
  auto firstSession = LLMManager::shared()->session();

  // With the model gone, the regeneration stops after its preparations,
  // which shows exactly what they are.
  makeModelUnavailable();
  profile()->generateAgainTapped();
  EXPECT_FALSE(screen->generatedFacts());
  EXPECT_TRUE(screen->isGeneratingFacts);
  EXPECT_EQ(LLMManager::shared()->loadCache().count("Beagle"), 0u);
  EXPECT_NE(LLMManager::shared()->session(), firstSession);
  EXPECT_EQ(LLMManager::shared()->session()->instructions(), LLMManager::factsInstructions);
  // The profile row exists only while the model is usable.
  main->runUntilIdle();
  EXPECT_EQ(rowKinds(), std::vector<std::string>{"BreedDetailCell"});
  settle();
  EXPECT_TRUE(profileRequests().empty());
}

TEST_F(ProfileFlow, RegeneratingAsksTheModelAgainAndShowsTheNewVersion) {
  LLMManager::shared()->saveFacts(kBeagleFacts, "Beagle");
  offer()->buttonTapped();
  main->runUntilIdle();
  ASSERT_TRUE(profile());

  // Just one field differs from the cached profile, enough to tell the new version from the old
  // one on screen and in the cache.
  DogFacts second = kBeagleFacts;
  second.funnyDetail = "It howls along with sirens.";
  server.setChatContent(factsJSON(second));
  profile()->generateAgainTapped();
  ASSERT_TRUE(runMainUntil([&] { return screen->generatedFacts() == second; }));
  main->runUntilIdle();
  ASSERT_TRUE(profile());
  EXPECT_EQ(profile()->funnyDetailLabel->text(), second.funnyDetail);
  EXPECT_EQ(LLMManager::shared()->loadCache().at("Beagle"), second);
  // One request in total: the first profile came from the cache, and regenerating asked once.
  EXPECT_EQ(profileRequests().size(), 1u);
}

TEST_F(ProfileFlow, AnAnswerForAScreenThatIsGoneChangesNothing) {
  server.setChatContent(factsJSON(kBeagleFacts));
  offer()->buttonTapped();
  // Watches the screen without keeping it alive. The navigation stack and the fixture both own it,
  // so it is popped and reset, and running the queue lets go of what was still waiting there. A
  // request that held the screen strongly could keep it from expiring.
  std::weak_ptr<ScanResultViewController> gone = screen;
  navigation->popViewController(false);
  screen.reset();
  main->runUntilIdle();
  EXPECT_TRUE(gone.expired());
  // The profile still reaches the cache; nobody is left to show it.
  ASSERT_TRUE(runMainUntil([&] { return LLMManager::shared()->loadCache().count("Beagle") == 1; }));
}

class SharingFlow : public ResultFixture {};

// Whatever the user does in the sheet, the photo written for it goes, and
// the screen answers: a word when it worked, the reason when it did not.
TEST_F(SharingFlow, ThePhotoIsWrittenOfferedAndDeletedWhateverTheUserDoes) {
  struct Case {
    const char* name;
    std::function<void(ActivityViewController&, const fs::path&)> choose;
    bool savedCopy;
    const char* notice;  // empty: none
    const char* alert;   // empty: none
  };
  // An opener that refuses brings the "open with" case to its failure without starting a real
  // program.
  auto urls = std::make_shared<RecordingURLOpener>();
  urls->succeeds = false;
  URLOpener::install(urls);
  Pasteboard::install(std::make_shared<Pasteboard>());
  const std::vector<Case> cases = {
      {"cancel", [](ActivityViewController& sheet, const fs::path&) { sheet.cancel(); }, false, "", ""},
      {"save as", [](ActivityViewController& sheet, const fs::path& copy) { sheet.saveTo(copy); }, true, "Saved", ""},
      {"save where nothing can be written",
       [](ActivityViewController& sheet, const fs::path& copy) { sheet.saveTo(copy.parent_path() / "no/such/x.jpg"); },
       false, "", "Photo Not Saved"},
      {"copy image", [](ActivityViewController& sheet, const fs::path&) { sheet.copyImage(); }, false, "Copied", ""},
      {"open with, nothing opens it",
       [](ActivityViewController& sheet, const fs::path&) { sheet.openWithDefaultApp(); }, false, "",
       "Photo Not Opened"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new screen for each case, so a notice or an alert from the case before cannot be mistaken
    // for this one's.
    show(resultOf({{"beagle", 0.9}}));
    const fs::path shared = FileSystem::shared().outputsURL() / "scan.jpg";
    const fs::path copy = home.path() / (std::string(c.name) + ".jpg");
    // The shared file has a fixed name, so an older one may be in the way. The stream is a
    // temporary and closes at the end of this statement, which puts the text on disk before the
    // photo is written over it.
    std::ofstream(shared) << "an older file";

    screen->sharePhoto();
    main->advance(0.5);
    auto sheet = std::dynamic_pointer_cast<ActivityViewController>(screen->presentedViewController());
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->activityItems(), std::vector<fs::path>{shared});
    EXPECT_EQ(sheet->excludedActivityTypes, std::vector<ActivityType>{ActivityTypes::assignToContact});
    EXPECT_FALSE(sheet->offers(ActivityTypes::assignToContact));
    ASSERT_TRUE(fs::exists(shared));
    std::ifstream in(shared, std::ios::binary);
    std::string head(3, '\0');
    // A JPEG file begins with the bytes FF D8 FF, while the planted text begins with "an ".
    in.read(head.data(), 3);
    EXPECT_EQ(head, "\xFF\xD8\xFF") << "a JPEG, not the older file";

    c.choose(*sheet, copy);
    // Time for the choice to be carried out and the sheet to close; after that the shared file
    // must be gone, even when saving or opening failed.
    main->advance(0.5);
    EXPECT_FALSE(fs::exists(shared));
    EXPECT_EQ(fs::exists(copy), c.savedCopy);
    EXPECT_EQ(screen->noticeView->isHidden(), *c.notice == '\0');
    if (*c.notice) {
      EXPECT_EQ(screen->noticeView->text(), c.notice);
    }
    auto alert = std::dynamic_pointer_cast<AlertController>(screen->presentedViewController());
    EXPECT_EQ(alert ? alert->title() : "", c.alert);
    // With no alert expected, nothing at all may be presented. This catches a sheet that stayed
    // open, which the cast above would turn into null just like an empty screen.
    if (!alert) {
      EXPECT_FALSE(screen->presentedViewController());
    }
    // Half a second of the notice's time has already passed, so another full duration takes the
    // clock beyond its end.
    main->advance(NoticeView::kShortDuration);
    EXPECT_TRUE(screen->noticeView->isHidden()) << "the word goes by itself";
  }
  // Both are shared by the process, so they are taken out again before other tests run.
  URLOpener::install(nullptr);
  Pasteboard::install(nullptr);
}

// Ctrl+S takes the share sheet's own way: the sheet opens with the photo and
// goes on to "Save As…". Ctrl+C puts the photo on the clipboard without the
// sheet, which would only flash by.
TEST_F(SharingFlow, CtrlSAsksWhereToSaveAndCtrlCCopiesThePhoto) {
  show(resultOf({{"beagle", 0.9}}));
  const fs::path shared = FileSystem::shared().outputsURL() / "scan.jpg";
  ASSERT_TRUE(KeyCommandRouter::handleKey(navigation, "s", kKeyModifierControl, false));
  main->advance(0.5);
  auto sheet = std::dynamic_pointer_cast<ActivityViewController>(screen->presentedViewController());
  ASSERT_TRUE(sheet);
  auto chooser = std::dynamic_pointer_cast<FileChooserViewController>(sheet->presentedViewController());
  ASSERT_TRUE(chooser) << "the save chooser is over the sheet";
  EXPECT_EQ(chooser->mode(), FileChooserMode::save);
  EXPECT_EQ(chooser->suggestedName, "scan.jpg");
  EXPECT_FALSE(KeyCommandRouter::handleKey(navigation, "s", kKeyModifierControl, false))
      << "the chooser is in front; the result hears nothing";
  // Escape closes the chooser and leaves the sheet. The sheet is then cancelled as well, because
  // Ctrl+C below has to find the result screen in front.
  ASSERT_TRUE(KeyCommandRouter::handleKey(navigation, KeyInput::escape, kKeyModifierNone, false));
  main->advance(0.5);
  EXPECT_EQ(sheet->presentedViewController(), nullptr);
  sheet->cancel();
  main->advance(0.5);

  auto clipboard = std::make_shared<Pasteboard>();
  Pasteboard::install(clipboard);
  ASSERT_TRUE(KeyCommandRouter::handleKey(navigation, "c", kKeyModifierControl, false));
  EXPECT_EQ(screen->presentedViewController(), nullptr) << "no sheet opens";
  // The queue has not run since the key press, so the copy is done and the shared file deleted
  // before `handleKey` returns.
  EXPECT_EQ(clipboard->imageFile(), shared);
  EXPECT_FALSE(screen->noticeView->isHidden());
  EXPECT_EQ(screen->noticeView->text(), "Copied");
  EXPECT_FALSE(fs::exists(shared)) << "the clipboard has the picture; the file goes";
  Pasteboard::install(nullptr);
}

// A clipboard that refuses the picture: the user is told, nothing is left
// behind, and the next Ctrl+C tries again.
TEST_F(SharingFlow, ACopyTheClipboardRefusesSaysSo) {
  // Refuses the picture as a failing clipboard would, which sends the copy down its error path.
  struct RefusingPasteboard : Pasteboard {
    bool setImageFromFile(const fs::path&) override { return false; }
  };
  Pasteboard::install(std::make_shared<RefusingPasteboard>());
  show(resultOf({{"beagle", 0.9}}));
  ASSERT_TRUE(KeyCommandRouter::handleKey(navigation, "c", kKeyModifierControl, false));
  auto alert = std::dynamic_pointer_cast<AlertController>(screen->presentedViewController());
  ASSERT_TRUE(alert);
  EXPECT_EQ(alert->title(), "Photo Not Copied");
  EXPECT_EQ(alert->message(), "The photo could not be put on the clipboard.");
  EXPECT_FALSE(fs::exists(FileSystem::shared().outputsURL() / "scan.jpg"));
  // The alert must be out of the way before the second Ctrl+C, since keys go to the controller in
  // front.
  alert->dismiss(false);
  main->advance(0.5);

  auto clipboard = std::make_shared<Pasteboard>();
  Pasteboard::install(clipboard);
  ASSERT_TRUE(KeyCommandRouter::handleKey(navigation, "c", kKeyModifierControl, false));
  EXPECT_EQ(screen->presentedViewController(), nullptr);
  EXPECT_TRUE(clipboard->imageFile());
  Pasteboard::install(nullptr);
}

// The first sheet finishes closing after the second has opened: the second
// still has its file to save.
TEST_F(ResultScreenFlow, ASecondShareDuringTheFirstSheetsExitStillSaves) {
  show(resultOf({{"beagle", 0.9}}));
  const fs::path first = home.path() / "first.jpg";
  const fs::path second = home.path() / "second.jpg";
  screen->sharePhoto();
  main->advance(0.5);
  auto sheet = std::dynamic_pointer_cast<ActivityViewController>(screen->presentedViewController());
  ASSERT_TRUE(sheet);
  sheet->saveTo(first);
  screen->sharePhoto();  // while the first sheet slides away
  main->advance(0.5);
  auto next = std::dynamic_pointer_cast<ActivityViewController>(screen->presentedViewController());
  ASSERT_TRUE(next);
  // The second share must have opened a sheet of its own; otherwise the save below would go to the
  // one that is closing.
  ASSERT_NE(next, sheet);
  next->saveTo(second);
  // Both sheets offer the same `scan.jpg`, and both finish closing by now. The first one's cleanup
  // has to leave the file alone while the second still needs it.
  main->advance(0.5);
  EXPECT_TRUE(fs::exists(first));
  ASSERT_TRUE(fs::exists(second));
  // Both copies come from the same photo, so equal sizes show that the second was written in full.
  EXPECT_EQ(fs::file_size(second), fs::file_size(first));
  EXPECT_FALSE(fs::exists(FileSystem::shared().outputsURL() / "scan.jpg")) << "the last sheet to close deletes it";
}
