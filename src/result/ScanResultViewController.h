#pragma once

#include <any>
#include <memory>
#include <optional>
#include <string>

#include "AIModelTableViewCellDelegate.h"
#include "AIResultTableViewCellDelegate.h"
#include "BreedBrowserViewController.h"
#include "CanShareFiles.h"
#include "Controls.h"
#include "DogFacts.h"
#include "GalleryViewController.h"
#include "Haptics.h"
#include "HeatMapToggle.h"
#include "HistoryEntry.h"
#include "Localized.h"
#include "MixedRaceTableViewCellDelegate.h"
#include "NoticeView.h"
#include "PupkinDetails.h"
#include "ScanResult.h"
#include "SpeechSynthesizer.h"
#include "TableView.h"
#include "ViewController.h"

// The result screen: the classified photo, the breed's name (or "Mixed
// Breed"), a row of details or of the likeliest breeds, and, where the
// language model can be used, the offer of a written breed profile that
// turns into the profile. The photo can be shared and viewed full screen;
// the name is spoken on arrival and on a tap. A breed of the likeliest
// breeds opens its page. A result kept in the scan history offers "Not
// right?": the user names the breed in the breed browser, and the history
// keeps that correction.
//
// Main queue. Created in code with its result and pushed by the scan screen;
// owned by the navigation controller. It is its table's data source and the
// delegate of both profile rows. Profile requests run on the language-model
// manager's worker and come back through the main queue holding the screen
// weakly: a screen that is gone ignores the answer.
class ScanResultViewController : public ViewController,
                                 public TableViewDataSource,
                                 public AIModelTableViewCellDelegate,
                                 public AIResultTableViewCellDelegate,
                                 public GalleryItemsDataSource,
                                 public CanShareFiles,
                                 public MixedRaceTableViewCellDelegate,
                                 public BreedBrowserDelegate {
 public:
  static constexpr const char* kClassName = "ScanResultViewController";
  // A breed counts as the answer only above this confidence; at it, a mix.
  static constexpr double singleBreedThreshold = ScanResult::kSingleBreedThreshold;
  static constexpr const char* kTitle = localizable("ScanResultViewController", "Scan Result");
  static constexpr const char* kMixedBreedName = ScanResult::kMixedBreedName;
  // A named breed at or below this confidence is only likely: the name says so.
  static constexpr double sureThreshold = 0.8;
  static constexpr const char* kLikelyText = localizable("ScanResultViewController", "likely");
  static constexpr const char* kSharedFileName = "scan.jpg";
  static constexpr double kJPEGQuality = 1.0;
  static constexpr const char* kSpeechLanguage = "en-US";
  static constexpr double kTableTopInset = -32;
  static constexpr const char* kInsightsErrorTitle = localizable("ScanResultViewController", "Error");
  static constexpr const char* kInsightsErrorMessage = localizable(
      "ScanResultViewController", "It was not possible to generate insights at this time. Try again later.");
  static constexpr const char* kCorrectionErrorTitle = localizable("ScanResultViewController", "Correction Not Saved");
  static constexpr const char* kCopyErrorTitle = localizable("ScanResultViewController", "Photo Not Copied");
  static constexpr const char* kSaveErrorTitle = localizable("ScanResultViewController", "Photo Not Saved");
  static constexpr const char* kOpenErrorTitle = localizable("ScanResultViewController", "Photo Not Opened");
  static constexpr const char* kHistoryErrorTitle = localizable("ScanResultViewController", "Not Kept in History");
  static constexpr const char* kHistoryErrorMessage =
      localizable("ScanResultViewController",
                  "The history cannot be written (the disk may be full), so this scan is not kept. Woofsy goes on "
                  "without it and keeps scans again once there is room.");

  explicit ScanResultViewController(ScanResult scanResult);

  std::shared_ptr<ImageView> imageView;
  std::shared_ptr<Label> breedNameLabel;
  // "Copied", "Saved": what a share did, briefly, over the bottom.
  std::shared_ptr<NoticeView> noticeView;
  // After the name, quietly, while the named breed is not sure.
  std::shared_ptr<Label> likelyLabel;
  // Under the name of a named breed: how sure the models are, as a bar and as
  // a percentage. Hidden for a mix and for a breed without a name.
  std::shared_ptr<ProgressView> confidenceBar;
  std::shared_ptr<Label> confidenceLabel;
  std::shared_ptr<TableView> tableView;
  // Shown only for a result kept in the history.
  std::shared_ptr<Button> notRightButton;
  // The user's correction, when there is one.
  std::shared_ptr<Label> correctionLabel;
  // "Why this breed": the heat map over the photo, off on arrival.
  std::shared_ptr<HeatMapToggle> heatMap;

  const ScanResult scanResult;
  std::optional<PupkinDetails> details;
  SpeechSynthesizer speechSynthesizer;
  bool isGeneratingFacts = false;
  // The profile the result row shows; holds a DogFacts or nothing.
  std::any AIGeneratedFacts;
  ImpactFeedbackGenerator impactFeedbackGenerator{ImpactStyle::heavy};
  NotificationFeedbackGenerator notificationFeedbackGenerator;
  // The history entry this result is kept as, and the correction it has.
  std::optional<std::int64_t> historyEntryID;
  std::optional<HistoryCorrection> correction;

  // Keeps the result in the scan history (unless the user switched it off)
  // and offers "Not right?" for it. Called by whoever opens the screen for a
  // new scan, before it is shown; when the history cannot take it for the
  // first time, the screen says so once it has appeared.
  void keepInHistory(const ScanSource& source);
  // The screen shows the kept entry `id` (opened from the history).
  void showHistoryEntry(std::int64_t id, std::optional<HistoryCorrection> kept);

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewDidAppear(bool animated) override;

  // Actions.
  void sharePhoto();
  void speakName();
  void showPhoto();
  void notRightTapped();
  // The share sheet's "Save As…" without its buttons: the sheet opens and
  // goes on to the save chooser.
  void savePhoto();
  // The photo straight to the clipboard, as the sheet's "Copy Image" would
  // put it; an alert says when it could not be copied.
  void copyPhoto();

  // Ctrl+S saves the photo, Ctrl+C copies it.
  std::vector<KeyCommand> keyCommands() override;

  // The table's rows.
  int numberOfRowsInSection(TableView& tableView, int section) override;
  std::shared_ptr<TableViewCell> cellForRowAt(TableView& tableView, const IndexPath& indexPath) override;

  // The profile rows' taps.
  void didTapGenerateInsights() override;
  void didTapGenerateAgain() override;
  // A breed of the mixed-breed row: its page.
  void didTapBreed(const std::string& identifier) override;
  // The user's answer to "Not right?".
  void breedBrowserDidChoose(BreedBrowserViewController& browser, const BreedChoice& choice) override;

  // The photo viewer's one item.
  int itemCount() override { return 1; }
  GalleryItem provideGalleryItem(int index) override;

  // The top candidate is above the threshold.
  bool isConfident() const;
  // The English name of the answer, "Mixed Breed" for a mix.
  std::string breedName() const;
  // Confident, but not above sureThreshold.
  bool isOnlyLikely() const;
  // A language model is built in and reports itself available.
  bool isModelUsable() const;
  // The profile shown, if any.
  std::optional<DogFacts> generatedFacts() const;

 protected:
  void loadView() override;

 private:
  void setupTableView();
  void setupViews();
  void showConfidence();
  void generateFacts();
  void handleGeneratedFacts(std::optional<DogFacts> facts);
  void showInsightsError();
  void regenerateFacts();
  void showHistoryViews();
  std::weak_ptr<ScanResultViewController> weakSelf();
  // The share sheet has closed after `activity`: a notice or an alert says how it went.
  void sharingEnded(const ActivityType& activity, bool completed, const std::optional<std::string>& error);
  // Writes the photo as the file shared under kSharedFileName; a failed
  // write leaves no file.
  std::filesystem::path writeSharedPhoto();

  // Which share wrote the shared file last: a sheet that closes after a newer
  // one has opened must not delete the newer one's file.
  int shareGeneration_ = 0;
  bool historyFailureToShow_ = false;
};
