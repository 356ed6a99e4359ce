#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Controls.h"
#include "FileChooserViewController.h"
#include "ViewController.h"

// What the user did with shared items, by name.
using ActivityType = std::string;

namespace ActivityTypes {
inline const ActivityType assignToContact = "assignToContact";    // phones only
inline const ActivityType saveToFile = "saveToFile";              // "Save As…"
inline const ActivityType copyToPasteboard = "copyToPasteboard";  // "Copy Image"
inline const ActivityType openInDefaultApp = "openInDefaultApp";  // "Open With…"
}  // namespace ActivityTypes

// The share sheet: offers files to the desktop's ways of passing them on —
// save a copy where the user picks, copy the picture to the clipboard, open
// it in the default viewer. "Save As…" presents a file chooser over the
// sheet, saving, with the item's name offered; its choice is written by
// saveTo(). Presented modally; when it closes, for whatever
// outcome, it dismisses itself and then calls completionWithItemsHandler
// once, on the main queue, with the activity chosen (none for cancel) and
// whether it completed. Main queue.
//
// The items stay where they are while the sheet is open; "Open With…" hands
// the viewer a copy of its own (below FileSystem::handedOverURL()), so the
// caller may delete the item as soon as the sheet has closed. The sheet does
// not wait for the viewer: it closes once the desktop has taken the file, or
// reports failure when the desktop refuses it at once; the copy goes
// kViewerCopyLifetime after the desktop's opener has finished (a viewer it
// started has read the file by then), or at the next launch.
class ActivityViewController : public ViewController, public FileChooserViewControllerDelegate {
 public:
  static constexpr const char* kClassName = "ActivityViewController";
  // How long "Open With…" waits for the desktop to refuse a file before it
  // counts the hand-over as done.
  static constexpr double kHandOverWait = 0.75;
  static constexpr double kViewerCopyLifetime = 30;

  struct Activity {
    ActivityType type;
    std::string title;
  };
  using CompletionWithItemsHandler =
      std::function<void(std::optional<ActivityType> activityType, bool completed,
                         std::vector<std::filesystem::path> returnedItems, std::optional<std::string> error)>;

  explicit ActivityViewController(std::vector<std::filesystem::path> activityItems);

  const std::vector<std::filesystem::path>& activityItems() const { return items_; }
  // Activities the sheet must not offer.
  std::vector<ActivityType> excludedActivityTypes;
  CompletionWithItemsHandler completionWithItemsHandler;

  // The activities offered, in order: those the desktop has for the items
  // less the excluded ones.
  std::vector<Activity> activities() const;
  bool offers(const ActivityType& type) const;

  // The user's choices (the layout or a test). Choosing an activity that is
  // not offered does nothing.
  // "Save As…": asks where, with a file chooser presented over the sheet.
  void chooseSaveDestination();
  // Writes a copy of the item to `destination`, replacing what is there only
  // once the copy is complete, and closes the sheet.
  void saveTo(const std::filesystem::path& destination);
  void copyImage();
  void openWithDefaultApp();
  void cancel();

  // Outlets: the first item's picture and name, one button per activity
  // (hidden when not offered).
  std::shared_ptr<ImageView> previewImageView;
  std::shared_ptr<Label> fileNameLabel;
  std::shared_ptr<Button> saveButton;
  std::shared_ptr<Button> copyButton;
  std::shared_ptr<Button> openButton;
  std::shared_ptr<Button> cancelButton;

  void viewDidLoad() override;
  // Esc cancels.
  std::vector<KeyCommand> keyCommands() override;

  // FileChooserViewControllerDelegate: the "Save As…" chooser.
  void fileChooserDidChoose(FileChooserViewController& chooser, const std::filesystem::path& file) override;
  void fileChooserDidCancel(FileChooserViewController& chooser) override;

 protected:
  void loadView() override;

 private:
  void finish(std::optional<ActivityType> type, bool completed, std::optional<std::string> error);

  std::vector<std::filesystem::path> items_;
  bool finished_ = false;
};
