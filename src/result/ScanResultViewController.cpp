/*
 * Shows one classification result and runs what the user can do with it: hear the name, view,
 * share, save or copy the photo, correct the breed, ask for a profile. Whether the result is a
 * single breed or a mix, together with the table entry looked up on loading, decides the name, the
 * confidence views and the table's rows. The rows are redrawn from the stored profile and the
 * generating flag, so code changes those first and then reloads the table. History state may
 * arrive before the views exist and is applied again once they do. Callbacks hold the screen
 * weakly.
 */
#include "ScanResultViewController.h"

#include <fstream>
#include <utility>

#include "AIModelTableViewCell.h"
#include "AIResultTableViewCell.h"
#include "AlertController.h"
#include "BreedDetailCell.h"
#include "BreedPageViewController.h"
#include "Console.h"
#include "ImageEncoding.h"
#include "LLMManager.h"
#include "Localized.h"
#include "LocalizedBreedName.h"
#include "MixedRaceTableViewCell.h"
#include "NavigationController.h"
#include "Pasteboard.h"
#include "PupkinRepository.h"
#include "ScanHistory.h"
#include "SystemLanguageModel.h"
#include "SystemServices.h"

ScanResultViewController::ScanResultViewController(ScanResult scanResult)
    : ViewController(kClassName), scanResult(std::move(scanResult)) {}

// Relies on the screen being owned by a shared_ptr, so it can't be used in the constructor, where
// shared_from_this has no owner to refer to yet. The callbacks stored in views, commands and
// requests capture this pointer and lock it on use, so that none of them keeps the screen alive.
std::weak_ptr<ScanResultViewController> ScanResultViewController::weakSelf() {
  return std::static_pointer_cast<ScanResultViewController>(shared_from_this());
}

void ScanResultViewController::loadView() {
  ViewController::loadView();
  imageView = std::make_shared<ImageView>();
  breedNameLabel = std::make_shared<Label>();
  noticeView = std::make_shared<NoticeView>();
  connectOutlet("noticeView", noticeView);
  tableView = std::make_shared<TableView>(TableViewStyle::insetGrouped);
  connectOutlet("imageView", imageView);
  connectOutlet("breedNameLabel", breedNameLabel);
  likelyLabel = std::make_shared<Label>();
  confidenceBar = std::make_shared<ProgressView>();
  confidenceLabel = std::make_shared<Label>();
  connectOutlet("likelyLabel", likelyLabel);
  connectOutlet("confidenceBar", confidenceBar);
  connectOutlet("confidenceLabel", confidenceLabel);
  connectOutlet("tableView", tableView);
  notRightButton = std::make_shared<Button>();
  notRightButton->setTitle(localized("ScanResultViewController", "Not right?"));
  correctionLabel = std::make_shared<Label>();
  connectOutlet("notRightButton", notRightButton);
  connectOutlet("correctionLabel", correctionLabel);
  connectAction("notRightTapped", &ScanResultViewController::notRightTapped, notRightButton);
  // keepInHistory or showHistoryEntry may have run before these two views were made, and their
  // call to showHistoryViews then returned without effect. This call applies the entry and
  // correction they left behind.
  showHistoryViews();
  auto top = scanResult.topBreed();
  // A result without any candidate gives the toggle an empty breed name rather than no toggle, so
  // the outlets below can be connected in every case.
  heatMap = HeatMapToggle::create(scanResult.baseImageBuffer(), top ? top->identifier : "", scanResult.dogRegion());
  connectOutlet("heatMapSwitch", heatMap->toggle);
  connectOutlet("heatMapTitleLabel", heatMap->titleLabel);
  connectOutlet("heatMapView", heatMap->overlayView);
  connectOutlet("heatMapLessLabel", heatMap->lessLabel);
  connectOutlet("heatMapMoreLabel", heatMap->moreLabel);
  connectAction("sharePhoto", &ScanResultViewController::sharePhoto);
  connectAction("speakName", &ScanResultViewController::speakName);
  connectAction("showPhoto", &ScanResultViewController::showPhoto);
  connectAction("savePhoto", &ScanResultViewController::savePhoto);
  connectAction("copyPhoto", &ScanResultViewController::copyPhoto);
}

void ScanResultViewController::viewDidLoad() {
  ViewController::viewDidLoad();
  setTitle(localized("ScanResultViewController", kTitle));
  setRightBarButtonItem({BarButtonSystemItem::action, [weak = weakSelf()] {
                           if (auto self = weak.lock()) self->sharePhoto();
                         }});
  // The table entry has to be looked up before the setup calls below: breedName reads details for
  // a confident result, and numberOfRowsInSection gives no rows without it. A breed missing from
  // the table leaves details empty. Speaking the name comes from here and not from an appearance
  // method, so returning from a pushed screen does not speak it again.
  PupkinRepository repository;
  if (auto top = scanResult.topBreed()) details = repository.details(top->identifier);
  setupTableView();
  setupViews();
  speakName();
  impactFeedbackGenerator.prepare();
  notificationFeedbackGenerator.prepare();
}

void ScanResultViewController::viewWillAppear(bool animated) {
  ViewController::viewWillAppear(animated);
  if (auto navigation = navigationController()) navigation->setNavigationBarHidden(false, animated);
}

void ScanResultViewController::viewDidAppear(bool animated) {
  ViewController::viewDidAppear(animated);
  // The flag is cleared as it is read, so the alert comes once and not again each time the user
  // returns from a breed page or the browser. It waits for this method because keepInHistory runs
  // before the screen is shown, when there is nothing to present the alert over.
  if (!std::exchange(historyFailureToShow_, false)) return;
  auto alert = std::make_shared<AlertController>(localized("ScanResultViewController", kHistoryErrorTitle),
                                                 localized("ScanResultViewController", kHistoryErrorMessage),
                                                 AlertControllerStyle::alert);
  alert->addAction({localized("ScanResultViewController", "OK"), AlertActionStyle::defaultStyle, nullptr});
  present(alert, true);
}

void ScanResultViewController::setupTableView() {
  // Each cell is registered under its class name, the same identifier cellForRowAt uses to dequeue
  // it. A new kind of row needs both, or it ends up as the plain fallback cell.
  tableView->registerNib(TableViewCellNib::of<BreedDetailCell>(), BreedDetailCell::kClassName);
  tableView->registerNib(TableViewCellNib::of<MixedRaceTableViewCell>(), MixedRaceTableViewCell::kClassName);
  tableView->registerNib(TableViewCellNib::of<AIModelTableViewCell>(), AIModelTableViewCell::kClassName);
  tableView->registerNib(TableViewCellNib::of<AIResultTableViewCell>(), AIResultTableViewCell::kClassName);
  tableView->setRowHeight(TableView::automaticDimension);
  // Only the top inset is replaced; the other three sides keep what the table already had. The
  // negative value moves the first row up.
  EdgeInsets insets = tableView->contentInset();
  insets.top = kTableTopInset;
  tableView->setContentInset(insets);
  tableView->setDataSource(std::static_pointer_cast<ScanResultViewController>(shared_from_this()));
}

void ScanResultViewController::setupViews() {
  if (scanResult.baseImageBuffer()) imageView->setImage(Image::fromPixelBuffer(scanResult.baseImageBuffer()));

  // The name has to be set before showConfidence runs, since that method reads the label's text to
  // find out whether there is a name to qualify.
  breedNameLabel->setText(localizedBreedName(breedName()));
  showConfidence();

  // The screen owns both views, so a strong capture in their tap handlers would form a cycle and
  // the screen would never be freed.
  breedNameLabel->addTapGestureRecognizer([weak = weakSelf()] {
    if (auto self = weak.lock()) self->speakName();
  });
  imageView->addTapGestureRecognizer([weak = weakSelf()] {
    if (auto self = weak.lock()) self->showPhoto();
  });

  // Warm the model up for the profile the user may ask for. Without a name
  // (a confident breed missing from the table) there is nothing to warm it
  // up with, and no profile can be asked for either.
  std::string name = breedName();
  if (SystemLanguageModel::isBuiltIn() && isConfident() && !name.empty()) {
    LLMManager::shared()->session()->prewarm(name);
  }
}

// The table's English name: what is spoken (with an English voice), asked
// about and cached; the label shows it in the user's language.
std::string ScanResultViewController::breedName() const {
  if (!isConfident()) return kMixedBreedName;
  return details ? details->name : "";
}

bool ScanResultViewController::isConfident() const {
  return scanResult.isSingleBreed();
}

// Needs a confident result first: a mix is never "likely", however low its top candidate. For a
// single breed, 0.75 gives true and 0.85 gives false; a value equal to sureThreshold still counts
// as only likely.
bool ScanResultViewController::isOnlyLikely() const {
  auto top = scanResult.topBreed();
  return isConfident() && top && top->confidence <= sureThreshold;
}

// A mix shows its confidences in its row. A confident breed the table cannot
// name gets neither bar nor "likely": they would qualify a name that is not
// there.
void ScanResultViewController::showConfidence() {
  auto top = scanResult.topBreed();
  // The later lines read top->confidence only when this is true, which includes that top has a
  // value. For a named breed at 0.75 the bar fills to three quarters, the percentage is shown and
  // "likely" is visible; at 0.85 only "likely" goes. When it is false, the bar and the percentage
  // are also emptied, so no earlier value remains in the hidden views.
  bool named = isConfident() && top && !breedNameLabel->text().empty();
  likelyLabel->setText(localized("ScanResultViewController", kLikelyText));
  likelyLabel->setHidden(!named || !isOnlyLikely());
  confidenceBar->setHidden(!named);
  confidenceBar->setProgress(named ? top->confidence : 0);
  confidenceLabel->setHidden(!named);
  confidenceLabel->setText(named ? MixedRaceTableViewCell::percentageText(top->confidence) : "");
}

bool ScanResultViewController::isModelUsable() const {
  // The built-in check comes first and short-circuits, so without a built-in model the manager is
  // not touched at all.
  return SystemLanguageModel::isBuiltIn() && LLMManager::shared()->model()->isAvailable();
}

std::optional<DogFacts> ScanResultViewController::generatedFacts() const {
  // The pointer form of any_cast returns null when the std::any is empty or holds another type,
  // where the reference form would throw. An empty optional therefore simply means that there is
  // no profile yet.
  if (auto* facts = std::any_cast<DogFacts>(&AIGeneratedFacts)) return *facts;
  return std::nullopt;
}

// Row 0 is the breed or the mix, row 1 the profile or its offer. A confident breed with a table
// entry and a usable model gets 2 rows; a mix gets 1, as a profile is written for a single breed
// only. Without a table entry for the top breed there are 0 rows, for a mix as well. cellForRowAt
// depends on this layout.
int ScanResultViewController::numberOfRowsInSection(TableView&, int) {
  if (!details) return 0;
  if (!SystemLanguageModel::isBuiltIn()) return 1;
  if (isConfident() && isModelUsable()) return 2;
  return 1;
}

// Picks the cell from the row number and the current state, in this order: row 0 is the mix or the
// breed's details, and any later row is the finished profile if there is one, else the offer,
// which is told whether a request is running. Changing AIGeneratedFacts or isGeneratingFacts
// therefore shows only after a reload.
std::shared_ptr<TableViewCell> ScanResultViewController::cellForRowAt(TableView& table, const IndexPath& indexPath) {
  auto self = std::static_pointer_cast<ScanResultViewController>(shared_from_this());
  if (indexPath.row == 0 && !isConfident()) {
    if (auto cell = std::dynamic_pointer_cast<MixedRaceTableViewCell>(
            table.dequeueReusableCell(MixedRaceTableViewCell::kClassName, indexPath))) {
      cell->configure(scanResult.topBreeds());
      cell->delegate = self;
      return cell;
    }
  } else if (indexPath.row == 0) {
    if (auto cell = std::dynamic_pointer_cast<BreedDetailCell>(
            table.dequeueReusableCell(BreedDetailCell::kClassName, indexPath))) {
      if (details) cell->configure(*details);
      return cell;
    }
  } else if (auto facts = generatedFacts(); SystemLanguageModel::isBuiltIn() && facts) {
    if (auto cell = std::dynamic_pointer_cast<AIResultTableViewCell>(
            table.dequeueReusableCell(AIResultTableViewCell::kClassName, indexPath))) {
      cell->configure(*facts);
      cell->delegate = self;
      return cell;
    }
  } else {
    if (auto cell = std::dynamic_pointer_cast<AIModelTableViewCell>(
            table.dequeueReusableCell(AIModelTableViewCell::kClassName, indexPath))) {
      cell->configure(isGeneratingFacts);
      cell->delegate = self;
      return cell;
    }
  }
  // Reached when the dequeued cell is missing or not of the expected class; the table still gets a
  // valid, empty cell instead of null.
  return std::make_shared<TableViewCell>(TableViewCellStyle::defaultStyle, "");
}

void ScanResultViewController::speakName() {
  // Before loadView has made the label, the utterance is empty. The text is the English name and
  // not the label's, which may be translated, so that it fits the fixed voice language.
  SpeechUtterance utterance(breedNameLabel ? breedName() : "");
  utterance.voice = SpeechSynthesisVoice::withLanguage(kSpeechLanguage);
  speechSynthesizer.speak(utterance);
}

void ScanResultViewController::showPhoto() {
  GalleryConfiguration configuration;
  configuration.closeButtonMode = GalleryCloseButtonMode::builtIn;
  configuration.maximumZoomScale = 4.0;
  auto gallery = std::make_shared<GalleryViewController>(
      0, std::static_pointer_cast<ScanResultViewController>(shared_from_this()), configuration);
  present(gallery, true);
}

// The index is ignored because itemCount is always 1. The image is converted from the pixel buffer
// when the gallery runs this closure, not when the item is made.
GalleryItem ScanResultViewController::provideGalleryItem(int) {
  return GalleryItem::image([weak = weakSelf()](GalleryItem::ImageCompletion completion) {
    auto self = weak.lock();
    if (!self || !completion) return;
    completion(Image::fromPixelBuffer(self->scanResult.baseImageBuffer()));
  });
}

// Returns the path whether or not a file is there: without a photo, or when encoding or writing
// fails, nothing exists at it. The old file is deleted before the outcome is looked at, so a
// failure can't leave an earlier photo to be shared in place of this one.
std::filesystem::path ScanResultViewController::writeSharedPhoto() {
  auto file = FileSystem::shared().outputsURL() / kSharedFileName;
  std::optional<std::vector<std::uint8_t>> data;
  if (scanResult.baseImageBuffer()) data = jpegData(*scanResult.baseImageBuffer(), kJPEGQuality);
  FileSystem::shared().deleteFile(file);
  if (data) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data->data()), static_cast<std::streamsize>(data->size()));
    // Flushing brings out errors that buffering would hide until the stream closes, such as a full
    // disk, and it also fails when the file could not be opened. The stream is closed before the
    // delete because some platforms refuse to delete an open file.
    if (!out.flush()) {
      out.close();
      FileSystem::shared().deleteFile(file);
    }
  }
  return file;
}

void ScanResultViewController::sharePhoto() {
  // A failed write still offers the sheet; the user sees nothing to share.
  auto file = writeSharedPhoto();
  // Each share gets its own number, captured by its completion. If share 1 is still open when
  // share 2 starts, the counter is 2; when sheet 1 then closes, 1 differs from 2 and it leaves the
  // file, which has the same name for both, to sheet 2.
  int generation = ++shareGeneration_;
  shareFiles({file}, [file, generation, weak = weakSelf()](std::optional<ActivityType> activity, bool completed,
                                                          std::vector<std::filesystem::path>,
                                                          std::optional<std::string> error) {
    auto self = weak.lock();
    if (self && self->shareGeneration_ != generation) return;
    // Deleted even when the screen is gone, since no one else would remove the file then. The
    // outcome is reported only if the screen still exists and an activity was chosen; closing the
    // sheet without choosing says nothing.
    FileSystem::shared().deleteFile(file);
    if (self && activity) self->sharingEnded(*activity, completed, error);
  });
}

void ScanResultViewController::sharingEnded(const ActivityType& activity, bool completed,
                                            const std::optional<std::string>& error) {
  // Every way out of the sheet answers: a word when it worked, the reason
  // when it did not.
  if (completed) {
    if (activity == ActivityTypes::copyToPasteboard) {
      noticeView->show(localized("ScanResultViewController", "Copied"), NoticeView::kShortDuration);
    } else if (activity == ActivityTypes::saveToFile) {
      noticeView->show(localized("ScanResultViewController", "Saved"), NoticeView::kShortDuration);
    }
    // Other activities that succeed get no notice; only copying and saving have one.
    return;
  }
  // Any failed activity other than saving or copying is titled as a failure to open. The message
  // is the activity's own error text when it gave one, else the general sentence.
  const char* title = activity == ActivityTypes::saveToFile   ? kSaveErrorTitle
                      : activity == ActivityTypes::copyToPasteboard ? kCopyErrorTitle
                                                                   : kOpenErrorTitle;
  auto alert = std::make_shared<AlertController>(
      localized("ScanResultViewController", title),
      error ? *error : localized("ScanResultViewController", "Woofsy could not pass the photo on."),
      AlertControllerStyle::alert);
  alert->addAction({localized("ScanResultViewController", "OK"), AlertActionStyle::defaultStyle, nullptr});
  present(alert, true);
}

void ScanResultViewController::didTapGenerateInsights() {
  tableView->reloadData();
  if (isConfident() && SystemLanguageModel::isBuiltIn()) generateFacts();
}

void ScanResultViewController::generateFacts() {
  auto manager = LLMManager::shared();
  if (!manager->model()->isAvailable()) return;
  isGeneratingFacts = true;
  impactFeedbackGenerator.impactOccurred();
  // The request goes by the English name, the same key regenerateFacts uses to drop a kept
  // profile. The answer may come after the screen has been closed, in which case the lock fails
  // and it is dropped.
  manager->cachedOrRequestedFacts(breedName(), [weak = weakSelf()](std::optional<DogFacts> facts) {
    if (auto self = weak.lock()) self->handleGeneratedFacts(std::move(facts));
  });
}

// Ends a request either way. The flag is cleared and the profile stored or reset before the table
// reloads, because cellForRowAt reads both: with facts, row 1 becomes the profile; without, it
// becomes the idle offer.
void ScanResultViewController::handleGeneratedFacts(std::optional<DogFacts> facts) {
  isGeneratingFacts = false;
  if (facts) {
    AIGeneratedFacts = std::move(*facts);
    tableView->reloadData();
    notificationFeedbackGenerator.notificationOccurred(NotificationFeedbackType::success);
    return;
  }
  AIGeneratedFacts.reset();
  Console::print("[MODEL RESPONSE]: NIL");
  showInsightsError();
  // The offer row still shows its spinner; redraw it idle so the user can
  // try again.
  tableView->reloadData();
}

void ScanResultViewController::showInsightsError() {
  auto alert = std::make_shared<AlertController>(localized("ScanResultViewController", kInsightsErrorTitle),
                                                 localized("ScanResultViewController", kInsightsErrorMessage),
                                                 AlertControllerStyle::alert);
  alert->addAction({localized("ScanResultViewController", "OK"), AlertActionStyle::defaultStyle, nullptr});
  present(alert, true);
}

void ScanResultViewController::didTapGenerateAgain() {
  if (SystemLanguageModel::isBuiltIn()) regenerateFacts();
}

// Order matters here. The shown profile is cleared and the flag set before the reload, so that row
// 1 turns from the profile back into the offer in its generating state. The kept facts are removed
// before generateFacts asks for the same name, as that request may be answered from the cache with
// the very text the user wanted replaced.
void ScanResultViewController::regenerateFacts() {
  AIGeneratedFacts.reset();
  isGeneratingFacts = true;
  std::string name = breedName();
  auto manager = LLMManager::shared();
  manager->removeFacts(name);
  manager->setSession(manager->makeSession());
  tableView->reloadData();
  generateFacts();
}

// --- History ---

void ScanResultViewController::keepInHistory(const ScanSource& source) {
  // The last argument tells the history whether the result counts as a mix. A failure is only
  // noted here and shown by viewDidAppear. The correction is reset because a newly kept scan has
  // none yet.
  historyEntryID = ScanHistory::keep(scanResult, source, !isConfident());
  if (ScanHistory::takeUnreportedFailure()) historyFailureToShow_ = true;
  correction.reset();
  showHistoryViews();
}

void ScanResultViewController::showHistoryEntry(std::int64_t id, std::optional<HistoryCorrection> kept) {
  historyEntryID = id;
  correction = std::move(kept);
  showHistoryViews();
}

void ScanResultViewController::showHistoryViews() {
  // Both callers from the history side may run before loadView, when the views are still null;
  // loadView calls this again once they are made.
  if (!notRightButton || !correctionLabel) return;
  notRightButton->setHidden(!historyEntryID);
  correctionLabel->setHidden(!correction);
  correctionLabel->setText(
      correction ? withArguments(localized("ScanResultViewController", "You said: %1"),
                                 {localizedBreedName(ScanHistory::correctionName(*correction, BreedNames()))})
                 : "");
}

void ScanResultViewController::notRightTapped() {
  auto navigation = navigationController();
  if (!historyEntryID || !navigation) return;
  auto browser = std::make_shared<BreedBrowserViewController>(BreedBrowserViewController::Purpose::correct);
  browser->delegate = std::static_pointer_cast<ScanResultViewController>(shared_from_this());
  navigation->pushViewController(browser, true);
}

// Leaves the browser first, so that a correction, or the alert about a failed one, appears on this
// screen. The pop is skipped when this screen is already on top, where it would remove the result
// itself.
void ScanResultViewController::breedBrowserDidChoose(BreedBrowserViewController&, const BreedChoice& choice) {
  auto navigation = navigationController();
  if (navigation && navigation->topViewController().get() != this) navigation->popViewController(true);
  if (!historyEntryID) return;
  HistoryCorrection answer{choice.identifier};
  auto saved = ScanHistory::store()->setCorrection(*historyEntryID, answer);
  // The result has three outcomes: an error, whose message is shown; false, when the entry no
  // longer exists; and true, when the correction was stored. Only true changes the correction, so
  // the label never claims an answer the history did not take.
  if (saved && *saved) {
    correction = answer;
    showHistoryViews();
    return;
  }
  // Said once, where the user is: the answer was not kept.
  std::string why =
      saved ? localized("ScanResultViewController", "This scan is no longer in the history.") : saved.error().message;
  auto alert = std::make_shared<AlertController>(localized("ScanResultViewController", kCorrectionErrorTitle), why,
                                                 AlertControllerStyle::alert);
  alert->addAction({localized("ScanResultViewController", "OK"), AlertActionStyle::defaultStyle, nullptr});
  present(alert, true);
}

void ScanResultViewController::didTapBreed(const std::string& identifier) {
  if (auto navigation = navigationController()) {
    navigation->pushViewController(std::make_shared<BreedPageViewController>(identifier), true);
  }
}

void ScanResultViewController::savePhoto() {
  // The sheet and the clipboard copy use the same file name, so nothing is started while another
  // screen is presented over this one.
  if (presentedViewController()) return;
  sharePhoto();
  // Goes on only if sharePhoto has put up a share sheet by now; if none is presented, the cast
  // gives null and nothing more happens.
  if (auto sheet = std::dynamic_pointer_cast<ActivityViewController>(presentedViewController())) {
    sheet->chooseSaveDestination();
  }
}

void ScanResultViewController::copyPhoto() {
  // Also protects an open share sheet: copying rewrites and then deletes the shared file without
  // raising shareGeneration_, which would take the photo away from the sheet.
  if (presentedViewController()) return;
  // Not through the sheet: it would only flash up and away.
  auto file = writeSharedPhoto();
  bool copied = Pasteboard::general()->setImageFromFile(file);  // read at once; the file may go
  FileSystem::shared().deleteFile(file);
  if (copied) {
    noticeView->show(localized("ScanResultViewController", "Copied"), NoticeView::kShortDuration);
    return;
  }
  auto alert = std::make_shared<AlertController>(
      localized("ScanResultViewController", kCopyErrorTitle),
      localized("ScanResultViewController", "The photo could not be put on the clipboard."), AlertControllerStyle::alert);
  alert->addAction({localized("ScanResultViewController", "OK"), AlertActionStyle::defaultStyle, nullptr});
  present(alert, true);
}

std::vector<KeyCommand> ScanResultViewController::keyCommands() {
  // Turns a member function into a callback that locks the weak pointer each time, so a command
  // kept after the screen is gone does nothing. Both actions check for a presented screen
  // themselves, so the shortcuts have no effect under a sheet or an alert.
  auto run = [weak = weakSelf()](void (ScanResultViewController::*action)()) {
    return [weak, action] {
      if (auto self = weak.lock()) (self.get()->*action)();
    };
  };
  return {{"s", kKeyModifierControl, localized("ScanResultViewController", "Save the photo"),
           run(&ScanResultViewController::savePhoto)},
          {"c", kKeyModifierControl, localized("ScanResultViewController", "Copy the photo"),
           run(&ScanResultViewController::copyPhoto)}};
}
