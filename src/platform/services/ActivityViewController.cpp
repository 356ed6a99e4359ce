/*
 * Runs a share sheet from the choice of an activity to one closing callback. activities() decides
 * what may be offered, and both the button visibility and the guards of save, copy and open go
 * back to it through offers(). Every choice ends in finish(), which dismisses the sheet and calls
 * the completion handler from the dismissal's callback. finished_ is the state they share: it is
 * set on closing and also while a file is being handed to another application. The chooser, the
 * opener and the timer answer later through weak pointers, so a shared_ptr must own the sheet.
 */
#include "ActivityViewController.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>

#include "DispatchQueue.h"
#include "FileOpener.h"
#include "Localized.h"
#include "Pasteboard.h"
#include "SystemServices.h"
#include "TextCase.h"
#include "URLOpener.h"

namespace fs = std::filesystem;

namespace {

// Judges by the name alone, not the content. path::extension() keeps the dot and is compared in
// lower case, so "IMG_1.JPG" counts as a picture, while a name without an extension gives an empty
// string and does not.
bool isPicture(const fs::path& file) {
  std::string extension = asciiLowercase(file.extension().string());
  return extension == ".jpg" || extension == ".jpeg" || extension == ".png" || extension == ".webp" ||
         extension == ".bmp" || extension == ".heic";
}

// What the save chooser lists besides folders: files of the item's kind.
FileTypeFilter typeFilter(std::string extension) {
  // Expects the extension without its dot. "JPEG" gives a filter that matches both jpg and jpeg,
  // whereas "png" gives one titled with "PNG" that matches png alone.
  extension = asciiLowercase(extension);
  if (extension == "jpg" || extension == "jpeg") return {localized("ActivityViewController", "JPEG Images"), {"jpg", "jpeg"}};
  std::string name = extension;
  std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::toupper(c); });
  return {withArguments(localized("ActivityViewController", "%1 Files"), {name}), {extension}};
}

}  // namespace

ActivityViewController::ActivityViewController(std::vector<fs::path> activityItems)
    : ViewController(kClassName), items_(std::move(activityItems)) {}

// The full list is built first and filtered afterwards, so exclusions never change the order. One
// picture gives save, copy and open; one file of another kind gives save and open; two or more
// items leave only save.
std::vector<ActivityViewController::Activity> ActivityViewController::activities() const {
  std::vector<Activity> all{{ActivityTypes::saveToFile, localized("ActivityViewController", "Save As…")}};
  bool onePicture = items_.size() == 1 && isPicture(items_.front());
  if (onePicture) all.push_back({ActivityTypes::copyToPasteboard, localized("ActivityViewController", "Copy Image")});
  if (items_.size() == 1)
    all.push_back({ActivityTypes::openInDefaultApp, localized("ActivityViewController", "Open With…")});
  std::vector<Activity> offered;
  for (auto& activity : all) {
    bool excluded = std::find(excludedActivityTypes.begin(), excludedActivityTypes.end(), activity.type) !=
                    excludedActivityTypes.end();
    // Save enters the list without a look at the items, so this empty check is what makes a sheet
    // without items offer nothing. The action methods rely on it: once offers() is true,
    // items_.front() exists.
    if (!excluded && !items_.empty()) offered.push_back(std::move(activity));
  }
  return offered;
}

// Computed afresh on each call, so a change to excludedActivityTypes reaches the next action at
// once, while the buttons keep the visibility that viewDidLoad() gave them.
bool ActivityViewController::offers(const ActivityType& type) const {
  auto offered = activities();
  return std::any_of(offered.begin(), offered.end(), [&](const Activity& a) { return a.type == type; });
}

// Has to run before viewDidLoad(), which uses these views without a null check.
void ActivityViewController::loadView() {
  ViewController::loadView();
  previewImageView = std::make_shared<ImageView>();
  fileNameLabel = std::make_shared<Label>();
  saveButton = std::make_shared<Button>();
  copyButton = std::make_shared<Button>();
  openButton = std::make_shared<Button>();
  cancelButton = std::make_shared<Button>();
  connectOutlet("previewImageView", previewImageView);
  connectOutlet("fileNameLabel", fileNameLabel);
  connectOutlet("saveButton", saveButton);
  connectOutlet("copyButton", copyButton);
  connectOutlet("openButton", openButton);
  connectOutlet("cancelButton", cancelButton);
  connectAction("saveAs", &ActivityViewController::chooseSaveDestination, saveButton);
  connectAction("copyImage", &ActivityViewController::copyImage, copyButton);
  connectAction("openWithDefaultApp", &ActivityViewController::openWithDefaultApp, openButton);
  connectAction("cancel", &ActivityViewController::cancel, cancelButton);
}

void ActivityViewController::viewDidLoad() {
  ViewController::viewDidLoad();
  if (!items_.empty()) {
    fileNameLabel->setText(items_.front().filename().string());
    if (isPicture(items_.front())) previewImageView->setImage(Image::fromFile(items_.front()));
  }
  saveButton->setTitle(localized("ActivityViewController", "Save As…"));
  copyButton->setTitle(localized("ActivityViewController", "Copy Image"));
  // A choice where the desktop offers one; else the button says which
  // application will open the photo.
  openButton->setTitle(localized("ActivityViewController", "Open With…"));
  if (!items_.empty() && !FileOpener::shared()->offersChoice()) {
    // With no known application name, the "Open With…" title set above stays.
    if (auto application = FileOpener::shared()->defaultApplicationName(items_.front())) {
      openButton->setTitle(withArguments(localized("ActivityViewController", "Open in %1"), {*application}));
    }
  }
  cancelButton->setTitle(localized("ActivityViewController", "Cancel"));
  saveButton->setHidden(!offers(ActivityTypes::saveToFile));
  copyButton->setHidden(!offers(ActivityTypes::copyToPasteboard));
  openButton->setHidden(!offers(ActivityTypes::openInDefaultApp));
}

void ActivityViewController::chooseSaveDestination() {
  // presentedViewController() keeps a second press from putting another chooser over the first.
  if (finished_ || !offers(ActivityTypes::saveToFile) || presentedViewController()) return;
  const fs::path& item = items_.front();
  auto chooser = std::make_shared<FileChooserViewController>(FileChooserMode::save);
  chooser->prompt = localized("ActivityViewController", "Save As");
  chooser->suggestedName = item.filename().string();
  std::string extension = item.extension().string();
  // "cat.jpg" yields ".jpg", which becomes "jpg" for the default extension and the filter. A name
  // without an extension, or one ending in a bare dot, has nothing left to filter by, so the
  // chooser keeps its own defaults.
  if (extension.size() > 1) {
    extension.erase(0, 1);
    chooser->defaultExtension = extension;
    chooser->filters = {typeFilter(extension), FileTypeFilter::allFiles()};
  }
  chooser->chooserDelegate = std::static_pointer_cast<ActivityViewController>(shared_from_this());
  present(chooser, true);
}

void ActivityViewController::fileChooserDidChoose(FileChooserViewController& chooser, const fs::path& file) {
  // The sheet closes after the copy is written, so the chooser goes first.
  std::weak_ptr<ActivityViewController> weak = std::static_pointer_cast<ActivityViewController>(shared_from_this());
  // The path is captured by value because the callback may run after the caller's reference has
  // gone. If the sheet itself has gone by then, nothing is written.
  chooser.dismiss(false, [weak, file] {
    if (auto self = weak.lock()) self->saveTo(file);
  });
}

void ActivityViewController::fileChooserDidCancel(FileChooserViewController& chooser) { chooser.dismiss(true); }

void ActivityViewController::saveTo(const fs::path& destination) {
  // Checked again here because this method is public and, after a chooser, runs only once the
  // dismissal has called back.
  if (finished_ || !offers(ActivityTypes::saveToFile)) return;
  // The copy is made beside the destination and renamed over it, so a full
  // disk or a failed read never leaves a file the user agreed to replace
  // half-written.
  fs::path partial = destination.parent_path() / ("." + destination.filename().string() + ".woofsy-partial");
  std::error_code error;
  // For "/home/a/cat.jpg" the partial file is "/home/a/.cat.jpg.woofsy-partial". Sharing the
  // folder keeps both names on one file system, which rename() needs to replace the target in one
  // step. A partial file left by an interrupted save is simply overwritten.
  fs::copy_file(items_.front(), partial, fs::copy_options::overwrite_existing, error);
  if (!error) fs::rename(partial, destination, error);
  if (error) {
    // The clean-up has its own error code, so the message below still gives the reason the copy or
    // rename failed.
    std::error_code ignored;
    fs::remove(partial, ignored);
    finish(ActivityTypes::saveToFile, false,
           withArguments(localized("ActivityViewController", "The photo could not be saved as %1 (%2)."),
                         {destination.string(), error.message()}));
    return;
  }
  finish(ActivityTypes::saveToFile, true, std::nullopt);
}

void ActivityViewController::copyImage() {
  if (finished_ || !offers(ActivityTypes::copyToPasteboard)) return;
  bool copied = Pasteboard::general()->setImageFromFile(items_.front());
  // A failed copy closes the sheet as well; the handler then learns of it from completed being
  // false and from the message.
  finish(ActivityTypes::copyToPasteboard, copied,
         copied ? std::nullopt
                : std::optional<std::string>(
                      localized("ActivityViewController", "The photo could not be put on the clipboard.")));
}

void ActivityViewController::openWithDefaultApp() {
  if (finished_ || !offers(ActivityTypes::openInDefaultApp)) return;
  // The viewer may read the file long after the sheet has closed and its
  // owner has deleted the item, so it gets a copy of its own, in a folder of
  // its own so a later hand-over never replaces it under a viewer.
  static int handOvers = 0;
  // In process 4242 the first two hand-overs use the folders "4242-1" and "4242-2", so programs
  // running side by side do not share one.
  fs::path folder = FileSystem::shared().handedOverURL() /
                    (std::to_string(::getpid()) + "-" + std::to_string(++handOvers));
  std::error_code error;
  fs::create_directories(folder, error);
  // The copy keeps the item's file name and extension, since the folder already makes the path
  // unique.
  fs::path copy = folder / items_.front().filename();
  if (!error) fs::copy_file(items_.front(), copy, fs::copy_options::overwrite_existing, error);
  if (error) {
    fs::remove_all(folder, error);
    finish(ActivityTypes::openInDefaultApp, false,
           withArguments(localized("ActivityViewController", "The photo could not be prepared for another application (%1)."),
                         {error.message()}));
    return;
  }
  finished_ = true;  // no second choice while the desktop takes the file
  // The opener's callback and the timer each hold a copy of report, and this shared flag lets only
  // the first of them count. It lives outside the sheet, so it still works when the sheet has been
  // destroyed.
  auto reported = std::make_shared<bool>(false);
  std::weak_ptr<ActivityViewController> weak = std::static_pointer_cast<ActivityViewController>(shared_from_this());
  auto report = [weak, reported](FileOpener::Outcome outcome) {
    if (*reported) return;
    *reported = true;
    auto self = weak.lock();
    if (!self) return;
    // finish() returns at once while finished_ is set, so the hold taken for the hand-over must be
    // released first.
    self->finished_ = false;
    switch (outcome) {
      case FileOpener::Outcome::opened:
        self->finish(ActivityTypes::openInDefaultApp, true, std::nullopt);
        break;
      case FileOpener::Outcome::cancelled:  // the user chose no application: as Cancel
        self->finish(std::nullopt, false, std::nullopt);
        break;
      case FileOpener::Outcome::failed:
        self->finish(ActivityTypes::openInDefaultApp, false,
                     localized("ActivityViewController", "No application on this computer opened the photo."));
        break;
    }
  };
  // The opener may run until the viewer closes: its answer only counts while
  // the sheet still waits.
  FileOpener::shared()->open(copy, [report, folder](FileOpener::Outcome outcome) {
    // Has no effect when the timer has already reported. The folder is still removed below,
    // because its path was captured by value and does not depend on the sheet.
    report(outcome);
    auto removeCopy = [folder] {
      std::error_code ignored;
      fs::remove_all(folder, ignored);
    };
    if (outcome == FileOpener::Outcome::opened) {
      DispatchQueue::main()->asyncAfter(kViewerCopyLifetime, removeCopy);
    } else {
      removeCopy();
    }
  });
  // A refusal after 0.2 seconds is reported as failed and this call at 0.75 seconds is ignored. If
  // the opener is still running at 0.75 seconds, the sheet closes as opened and the opener's later
  // answer only decides when the copy is removed.
  DispatchQueue::main()->asyncAfter(kHandOverWait, [report] { report(FileOpener::Outcome::opened); });
}

void ActivityViewController::cancel() {
  // While the save chooser is up, the sheet stays: dismissing would take the
  // chooser away instead.
  if (finished_ || presentedViewController()) return;
  finish(std::nullopt, false, std::nullopt);
}

void ActivityViewController::finish(std::optional<ActivityType> type, bool completed,
                                    std::optional<std::string> error) {
  // Keeps the completion handler to one call even if a second choice arrives while the sheet is
  // being dismissed.
  if (finished_) return;
  finished_ = true;
  // Copied out so that the callback does not touch the sheet, which may no longer exist when the
  // dismissal ends.
  auto handler = completionWithItemsHandler;
  dismiss(true, [handler, type, completed, error] {
    if (handler) handler(type, completed, {}, error);
  });
}

std::vector<KeyCommand> ActivityViewController::keyCommands() {
  return {
      {KeyInput::escape, kKeyModifierNone, localized("ActivityViewController", "Cancel"), [weak = weak_from_this()] {
         // A weak pointer keeps the command from extending the sheet's life; after the sheet has
         // gone, the key does nothing.
         if (auto self = std::static_pointer_cast<ActivityViewController>(weak.lock())) self->cancel();
       }}};
}
