#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Controls.h"
#include "DesktopFileChooser.h"
#include "FolderListing.h"
#include "Localized.h"
#include "TableView.h"
#include "TextField.h"
#include "ViewController.h"

class FileChooserViewController;

// Hears how a chooser ended. Held weakly; main queue. The delegate dismisses
// the chooser.
class FileChooserViewControllerDelegate {
 public:
  virtual ~FileChooserViewControllerDelegate() = default;
  // Opening: an existing file. Saving: where to write, already agreed to be
  // replaced when something is there.
  virtual void fileChooserDidChoose(FileChooserViewController& chooser, const std::filesystem::path& file) = 0;
  virtual void fileChooserDidCancel(FileChooserViewController& chooser) = 0;
};

// A sheet for choosing a file to open or naming one to save. Presented
// modally; main queue.
//
// With a desktop chooser installed (DesktopFileChooser), the sheet hands the
// choice to it when it appears and shows only a line about it; when the
// desktop has none after all, the sheet becomes the app's own chooser: the
// current folder's entries (folders, then the files the current filter lets
// through), a location that can be typed, shortcuts to the home and pictures
// folders, and, when saving, the file name. It starts in the folder last
// used (UserFolders::start()). Everything the layout shows is an outlet;
// every decision is made here, in answer to the actions the layout sends.
//
// A choice goes to the chooserDelegate once; the sheet never reopens
// anything by itself. Without a delegate, the sheet dismisses itself when
// done.
class FileChooserViewController : public ViewController, public TableViewDataSource, public TableViewDelegate {
 public:
  static constexpr const char* kClassName = "FileChooserViewController";

  explicit FileChooserViewController(FileChooserMode mode);

  FileChooserMode mode() const { return mode_; }

  // Set before the sheet is shown.
  std::string prompt;                    // the sheet's title
  std::vector<FileTypeFilter> filters;   // the first is shown first; none shows every file
  std::string suggestedName;             // saving: the name offered
  std::string defaultExtension;          // saving: added to a name without one ("jpg")
  std::weak_ptr<FileChooserViewControllerDelegate> chooserDelegate;

  // What the sheet shows now.
  const std::filesystem::path& currentFolder() const { return folder_; }
  const std::vector<FolderEntry>& entries() const { return entries_; }
  std::string message() const { return messageLabel ? messageLabel->text() : std::string(); }
  const FileTypeFilter& currentFilter() const;
  // Whether the desktop's chooser is (or was last) in charge.
  bool usesDesktopChooser() const { return usingDesktop_; }

  // The user's moves (the layout or a test).
  void goToFolder(const std::filesystem::path& folder);
  void goUp();
  void goHome();
  void goToPictures();
  // A typed location: "~", "~/x", absolute, or relative to the current folder.
  // A folder is shown; opening, a file is chosen; saving, a file's folder is
  // shown and its name taken.
  void goToLocation(const std::string& typed);
  void nextFilter();
  // A tap on an entry: a folder opens; a file is chosen (opening) or its name
  // taken (saving).
  void activateEntry(std::size_t index);
  // "Save" (or Enter in the name field); opening, the selected entry.
  void confirm();
  void cancel();
  // Asks the desktop's chooser again, after a choice that was refused.
  void chooseOnDesktop();

  // TableViewDataSource, TableViewDelegate.
  int numberOfRowsInSection(TableView& tableView, int section) override;
  std::shared_ptr<TableViewCell> cellForRowAt(TableView& tableView, const IndexPath& indexPath) override;
  void didSelectRowAt(TableView& tableView, const IndexPath& indexPath) override;

  // Outlets.
  std::shared_ptr<Label> titleLabel;
  std::shared_ptr<Button> cancelButton;
  std::shared_ptr<Button> confirmButton;  // "Save"; hidden when opening, where a tap chooses
  std::shared_ptr<View> browserView;      // the app's own chooser
  std::shared_ptr<TextField> nameField;   // saving only
  std::shared_ptr<TextField> locationField;
  std::shared_ptr<Button> upButton;
  std::shared_ptr<Button> homeButton;
  std::shared_ptr<Button> picturesButton;
  std::shared_ptr<Button> filterButton;   // titled with the current filter; a tap shows the next
  std::shared_ptr<Label> messageLabel;    // why something did not happen; empty when all is well
  std::shared_ptr<Label> emptyLabel;      // what an empty list means; empty when the list is not
  std::shared_ptr<TableView> tableView;
  std::shared_ptr<View> desktopView;      // while the desktop's chooser is in charge
  std::shared_ptr<Label> desktopLabel;
  std::shared_ptr<Button> desktopButton;  // "Choose Another File", after a refused choice

  void viewDidLoad() override;
  void viewDidAppear(bool animated) override;
  // Esc cancels (the layout's fields send it themselves while they have the
  // focus).
  std::vector<KeyCommand> keyCommands() override;

  // How long a message takes to come in, said anew each time.
  static constexpr double kMessageFlashDuration = 0.3;
  static constexpr const char* kReplaceAction = localizable("FileChooserViewController", "Replace");
  static constexpr const char* kKeepAction = localizable("FileChooserViewController", "Cancel");

 protected:
  FileChooserViewController(std::string className, FileChooserMode mode);
  void loadView() override;

  // A file was chosen (saving: named, checked and agreed to). The default
  // hands it over; a subclass may check it first and refuse with a message.
  virtual void fileChosen(const std::filesystem::path& file);
  // Remembers the file's folder and tells whoever listens, once: `tell`
  // (false when nobody heard) or else the delegate. When nobody hears it,
  // the sheet dismisses itself.
  void handOver(const std::filesystem::path& file, const std::function<bool()>& tell = nullptr);
  // Tells whoever listens that the user cancelled; false when nobody did.
  virtual bool tellCancelled();
  // Shows `text` where the user is looking: in the list's message line, or
  // beside the desktop's chooser when it is in charge.
  void showMessage(const std::string& text);
  // `file` was chosen and cannot be taken, for `reason` ("This is not a photo
  // Woofsy can read"): the message names it, and its row in the list says
  // why, for as long as the sheet is open.
  void refuse(const std::filesystem::path& file, const std::string& reason);

 private:
  void show(const std::filesystem::path& folder);
  void save();
  void askToReplace(const std::filesystem::path& file);
  void runDesktopChooser();
  void useOwnChooser();
  std::weak_ptr<FileChooserViewController> weakSelf();

  FileChooserMode mode_;
  std::filesystem::path folder_;
  std::vector<FolderEntry> entries_;
  std::map<std::filesystem::path, std::string> refused_;
  std::size_t filterIndex_ = 0;
  bool usingDesktop_ = false;
  bool desktopAsked_ = false;
  bool desktopRunning_ = false;
  bool done_ = false;
};
