/*
 * Runs a file chooser sheet in two ways: through the desktop's chooser when one is installed, or
 * through a folder list of its own. Typed locations, taps and shortcuts lead to show(), which
 * lists a folder and refreshes the controls around it. A pick from either way ends in
 * fileChosen(), saving first passing the name checks and, if something is already there, a
 * question about replacing it. handOver() and cancel() then report the result, with done_ blocking
 * further moves meanwhile. folder_ is shared by both ways, so switching from the desktop to the
 * list keeps the place.
 */
#include "FileChooserViewController.h"

#include <unistd.h>

#include "AlertController.h"
#include "FileChooserCell.h"
#include "Localized.h"
#include "UserFolders.h"

namespace fs = std::filesystem;

namespace {

std::string inQuotes(const std::string& text) { return "\u201C" + text + "\u201D"; }

// A folder's name as people see it; the root's is "/".
std::string folderName(const fs::path& folder) {
  // Normalizing "/a/b/" keeps its trailing separator, which leaves the file name empty; the parent
  // is then "/a/b", named "b". For "/" the parent is "/" again, so the whole path is returned.
  fs::path normal = folder.lexically_normal();
  if (!normal.has_filename()) normal = normal.parent_path();
  return normal.has_filename() ? normal.filename().string() : normal.string();
}

// Gives a folder one spelling, so that comparing with the root works and parent_path() really goes
// up: the parent of "/a/b/" is "/a/b", but that of "/a/b" is "/a". The root keeps its separator,
// being nothing without it.
fs::path withoutTrailingSeparator(const fs::path& path) {
  fs::path normal = path.lexically_normal();
  return normal.has_filename() || normal == normal.root_path() ? normal : normal.parent_path();
}

// A folder as the location field shows it: inside the home folder, from "~".
std::string shownLocation(const fs::path& folder) {
  fs::path home = withoutTrailingSeparator(UserFolders::home());
  // With the root as home, every absolute path would lie inside it and "~" would tell nothing, so
  // paths stay whole.
  if (home == home.root_path()) return folder.string();
  // Compares whole path components, not characters. With home "/home/u", "/home/u/Pictures" gives
  // "Pictures" and is shown as "~/Pictures", while "/home/u2" gives "../u2" and stays absolute.
  // Home itself gives ".".
  fs::path inside = folder.lexically_relative(home);
  if (inside.empty() || *inside.begin() == "..") return folder.string();
  return inside == "." ? "~" : "~/" + inside.string();
}

// Why `name` cannot be a file name, or nothing when it can.
std::optional<std::string> nameProblem(const std::string& name) {
  // Also catches the empty name. Spaces around other characters are accepted and kept, since the
  // name is not trimmed.
  if (name.find_first_not_of(" \t") == std::string::npos)
    return localized("FileChooserViewController", "Enter a name for the file.");
  // Joined to the folder, "x/y" would land in a subfolder, and a name starting with "/" would
  // replace the folder altogether.
  if (name.find('/') != std::string::npos)
    return localized("FileChooserViewController", "A file name cannot contain \u201C/\u201D.");
  if (name == "." || name == "..")
    return withArguments(localized("FileChooserViewController", "\u201C%1\u201D cannot be used as a file name."),
                         {name});
  // Counts bytes, not characters: 128 letters of two bytes each make 256 and are refused.
  if (name.size() > 255) return localized("FileChooserViewController", "This name is too long.");
  return std::nullopt;
}

}  // namespace

FileChooserViewController::FileChooserViewController(FileChooserMode mode)
    : FileChooserViewController(kClassName, mode) {}

// Lets a subclass pass its own class name to ViewController while sharing the rest of the setup.
FileChooserViewController::FileChooserViewController(std::string className, FileChooserMode mode)
    : ViewController(std::move(className)), mode_(mode) {
  // Only a default: the caller may replace it until viewDidLoad() copies it into the title. Later
  // changes still reach the desktop's chooser, which is given the prompt with each request.
  prompt = mode == FileChooserMode::open ? localized("FileChooserViewController", "Open")
                                         : localized("FileChooserViewController", "Save As");
}

// Needs the object to be owned by a shared_ptr already, so it cannot be used from the
// constructors.
std::weak_ptr<FileChooserViewController> FileChooserViewController::weakSelf() {
  return std::static_pointer_cast<FileChooserViewController>(shared_from_this());
}

// Returns a reference, so the filter used when none are set must outlive the call and is static.
// The remainder keeps the index in range even if the list has become shorter.
const FileTypeFilter& FileChooserViewController::currentFilter() const {
  static const FileTypeFilter all = FileTypeFilter::allFiles();
  return filters.empty() ? all : filters[filterIndex_ % filters.size()];
}

void FileChooserViewController::loadView() {
  ViewController::loadView();
  titleLabel = std::make_shared<Label>();
  cancelButton = std::make_shared<Button>();
  confirmButton = std::make_shared<Button>();
  browserView = std::make_shared<View>();
  nameField = std::make_shared<TextField>();
  locationField = std::make_shared<TextField>();
  upButton = std::make_shared<Button>();
  homeButton = std::make_shared<Button>();
  picturesButton = std::make_shared<Button>();
  filterButton = std::make_shared<Button>();
  messageLabel = std::make_shared<Label>();
  emptyLabel = std::make_shared<Label>();
  tableView = std::make_shared<TableView>(TableViewStyle::plain);
  desktopView = std::make_shared<View>();
  desktopLabel = std::make_shared<Label>();
  desktopButton = std::make_shared<Button>();
  // A new control needs both its creation above and an entry here.
  for (auto& [name, view] : std::vector<std::pair<const char*, std::shared_ptr<View>>>{
           {"titleLabel", titleLabel},       {"cancelButton", cancelButton},   {"confirmButton", confirmButton},
           {"browserView", browserView},     {"nameField", nameField},         {"locationField", locationField},
           {"upButton", upButton},           {"homeButton", homeButton},       {"picturesButton", picturesButton},
           {"filterButton", filterButton},   {"messageLabel", messageLabel},   {"emptyLabel", emptyLabel},
           {"tableView", tableView},
           {"desktopView", desktopView},     {"desktopLabel", desktopLabel},   {"desktopButton", desktopButton}}) {
    connectOutlet(name, view);
  }
  connectAction("cancel", &FileChooserViewController::cancel, cancelButton);
  connectAction("confirm", &FileChooserViewController::confirm, confirmButton);
  connectAction("goUp", &FileChooserViewController::goUp, upButton);
  connectAction("goHome", &FileChooserViewController::goHome, homeButton);
  connectAction("goToPictures", &FileChooserViewController::goToPictures, picturesButton);
  connectAction("nextFilter", &FileChooserViewController::nextFilter, filterButton);
  connectAction("chooseOnDesktop", &FileChooserViewController::chooseOnDesktop, desktopButton);
  // The fields belong to this controller, so a strong capture in their actions would keep both
  // alive in a cycle.
  auto weak = weakSelf();
  // The location takes effect when the user enters it (Enter), not per key.
  locationField->addEditingChangedAction([weak] {
    if (auto self = weak.lock()) self->goToLocation(self->locationField->text());
  });
  // A name being corrected makes the complaint about the last one stale.
  nameField->addEditingChangedAction([weak] {
    if (auto self = weak.lock()) self->messageLabel->setText("");
  });
  // Must come before the first reload: cellForRowAt() dequeues by this identifier and casts the
  // result to FileChooserCell unchecked.
  tableView->registerNib(TableViewCellNib::of<FileChooserCell>(), FileChooserCell::kReuseIdentifier);
}

void FileChooserViewController::viewDidLoad() {
  ViewController::viewDidLoad();
  bool saving = mode_ == FileChooserMode::save;
  titleLabel->setText(prompt);
  cancelButton->setTitle(localized("FileChooserViewController", "Cancel"));
  confirmButton->setTitle(saving ? localized("FileChooserViewController", "Save")
                                 : localized("FileChooserViewController", "Open"));
  confirmButton->setHidden(!saving);
  nameField->setHidden(!saving);
  nameField->setPlaceholder(localized("FileChooserViewController", "File name"));
  nameField->setText(suggestedName);
  locationField->setPlaceholder(localized("FileChooserViewController", "Folder"));
  upButton->setTitle(localized("FileChooserViewController", "Up"));
  homeButton->setTitle(localized("FileChooserViewController", "Home"));
  picturesButton->setTitle(localized("FileChooserViewController", "Pictures"));
  filterButton->setTitle(currentFilter().name);
  // With fewer than two filters there is nothing to switch to, and nextFilter() ignores the action
  // as well.
  filterButton->setHidden(filters.size() < 2);
  desktopButton->setTitle(localized("FileChooserViewController", "Choose Another File"));
  desktopButton->setHidden(true);
  tableView->setDataSource(std::static_pointer_cast<TableViewDataSource>(weakSelf().lock()));
  tableView->setDelegate(std::static_pointer_cast<TableViewDelegate>(weakSelf().lock()));
  // Set before the choice below because both ways start from it: the desktop's request carries it,
  // and useOwnChooser() shows it if the desktop cannot serve.
  folder_ = UserFolders::start();
  // Only settles which view is visible. The desktop's chooser itself is started in
  // viewDidAppear(), once the sheet is up.
  if (DesktopFileChooser::shared()) {
    usingDesktop_ = true;
    browserView->setHidden(true);
    confirmButton->setHidden(true);
    desktopLabel->setText(localized("FileChooserViewController", "Opening your desktop\u2019s file chooser\u2026"));
  } else {
    desktopView->setHidden(true);
    show(folder_);
  }
}

void FileChooserViewController::viewDidAppear(bool animated) {
  ViewController::viewDidAppear(animated);
  // Appearing again must not open a second desktop chooser; after the first time only
  // chooseOnDesktop() asks again.
  if (usingDesktop_ && !desktopAsked_) runDesktopChooser();
}

// --- The desktop's chooser ---

void FileChooserViewController::runDesktopChooser() {
  auto desktop = DesktopFileChooser::shared();
  if (!desktop) {
    useOwnChooser();
    return;
  }
  desktopAsked_ = true;
  desktopRunning_ = true;
  desktopButton->setHidden(true);
  desktopLabel->setText(
      mode_ == FileChooserMode::save
          ? localized("FileChooserViewController", "Choose where to save in your desktop's file chooser.")
          : localized("FileChooserViewController", "Choose a file in your desktop's file chooser."));
  DesktopFileChooser::Request request;
  request.mode = mode_;
  request.title = prompt;
  request.acceptLabel = confirmButton->title();
  request.currentFolder = folder_;
  request.currentName = suggestedName;
  request.filters = filters;
  // The answer may come after the sheet is gone, hence the weak capture. desktopRunning_ is
  // cleared first, so that cancel() below does not close a chooser that has already answered, and
  // an answer arriving after the sheet is done is dropped.
  desktop->run(request, [weak = weakSelf()](const DesktopFileChooser::Response& response) {
    auto self = weak.lock();
    if (!self) return;
    self->desktopRunning_ = false;
    if (self->done_) return;
    switch (response.outcome) {
      case DesktopFileChooser::Outcome::chosen:
        // Should the file be refused, the next request, or the app's own list, starts in the
        // folder it came from.
        self->folder_ = response.file.parent_path();
        self->fileChosen(response.file);
        break;
      case DesktopFileChooser::Outcome::cancelled:
        self->cancel();
        break;
      case DesktopFileChooser::Outcome::unavailable:
        self->useOwnChooser();
        break;
    }
  });
}

void FileChooserViewController::chooseOnDesktop() {
  // Allows one desktop request at a time; a second press while one is running does nothing.
  if (done_ || !usingDesktop_ || desktopRunning_) return;
  runDesktopChooser();
}

// Reached when the desktop answers that it is unavailable, or when it is no longer installed at
// the time of asking. Clearing usingDesktop_ also sends later messages to the list's line and lets
// confirm() work.
void FileChooserViewController::useOwnChooser() {
  usingDesktop_ = false;
  desktopView->setHidden(true);
  browserView->setHidden(false);
  confirmButton->setHidden(mode_ != FileChooserMode::save);
  show(folder_);
}

// --- Moving around ---

void FileChooserViewController::show(const fs::path& folder) {
  // A relative folder is resolved against the process's working directory, since going up and
  // comparing with the root need an absolute path.
  fs::path target = withoutTrailingSeparator(folder.is_absolute() ? folder : fs::absolute(folder));
  auto listing = listFolder(target, currentFilter());
  folder_ = target;
  locationField->setText(shownLocation(folder_));
  upButton->setEnabled(folder_ != folder_.root_path());
  picturesButton->setHidden(!UserFolders::pictures());
  messageLabel->setText(listing ? "" : listing.error().message);
  entries_ = listing ? std::move(*listing) : std::vector<FolderEntry>{};
  // A failed listing leaves this label blank, because calling an unreadable folder empty would
  // contradict the message.
  if (!listing || !entries_.empty()) {
    emptyLabel->setText("");
  } else if (currentFilter().extensions.empty()) {
    emptyLabel->setText(localized("FileChooserViewController", "This folder is empty."));
  } else {
    emptyLabel->setText(withArguments(localized("FileChooserViewController", "No \u201C%1\u201D in this folder."),
                                      {currentFilter().name}));
  }
  tableView->reloadData();
}

void FileChooserViewController::goToFolder(const fs::path& folder) {
  if (!done_) show(folder);
}

void FileChooserViewController::goUp() {
  if (!done_ && folder_ != folder_.root_path()) show(folder_.parent_path());
}

void FileChooserViewController::goHome() { goToFolder(UserFolders::home()); }

void FileChooserViewController::goToPictures() {
  if (auto pictures = UserFolders::pictures()) goToFolder(*pictures);
}

void FileChooserViewController::nextFilter() {
  if (done_ || filters.size() < 2) return;
  // Wraps around: with three filters, index 2 is followed by 0. The folder is then listed again,
  // as entries_ holds only what the previous filter let through.
  filterIndex_ = (filterIndex_ + 1) % filters.size();
  filterButton->setTitle(currentFilter().name);
  show(folder_);
}

void FileChooserViewController::goToLocation(const std::string& typed) {
  if (done_ || typed.empty()) return;
  fs::path path;
  // Only "~" alone or before a slash means home; "~x" is taken as a name in the current folder.
  if (typed == "~") {
    path = UserFolders::home();
  } else if (typed.rfind("~/", 0) == 0) {
    path = UserFolders::home() / typed.substr(2);
  } else {
    path = fs::path(typed).is_absolute() ? fs::path(typed) : folder_ / typed;
  }
  path = withoutTrailingSeparator(path);
  std::error_code error;
  // The error_code form reports a missing path as a status instead of throwing, which the branches
  // below rely on.
  auto status = fs::status(path, error);
  if (fs::is_directory(status)) {
    show(path);
  } else if (fs::is_regular_file(status)) {
    // Shown before the choice is made, because show() clears the message line and would wipe out a
    // refusal.
    show(path.parent_path());
    if (mode_ == FileChooserMode::open) {
      fileChosen(path);
    } else {
      nameField->setText(path.filename().string());
    }
  } else if (mode_ == FileChooserMode::save && !fs::exists(status) && fs::is_directory(path.parent_path(), error)) {
    show(path.parent_path());
    nameField->setText(path.filename().string());
  } else {
    // Put back where the user still is, and say why.
    locationField->setText(shownLocation(folder_));
    showMessage(withArguments(localized("FileChooserViewController", "There is no folder or file at \u201C%1\u201D."),
                              {typed}));
  }
}

// --- Choosing ---

void FileChooserViewController::activateEntry(std::size_t index) {
  if (done_ || index >= entries_.size()) return;
  // A copy, because show() replaces entries_ while the path is still in use.
  FolderEntry entry = entries_[index];
  if (entry.isFolder) {
    show(entry.path);
  } else if (mode_ == FileChooserMode::open) {
    fileChosen(entry.path);
  } else {
    nameField->setText(entry.name);
    messageLabel->setText("");
  }
}

void FileChooserViewController::confirm() {
  // While the desktop is in charge, the name field and list are hidden, so their contents must not
  // be acted on.
  if (done_ || usingDesktop_) return;
  if (mode_ == FileChooserMode::save) {
    save();
  } else if (auto selected = tableView->indexPathForSelectedRow()) {
    activateEntry(static_cast<std::size_t>(selected->row));
  }
}

void FileChooserViewController::save() {
  std::string name = nameField->text();
  if (auto problem = nameProblem(name)) {
    showMessage(*problem);
    return;
  }
  // With "jpg" as default, "beach" becomes "beach.jpg" and "beach.png" stays. Any extension
  // counts, so "v1.2" is left alone, while ".beach" has none and becomes ".beach.jpg".
  if (!defaultExtension.empty() && fs::path(name).extension().empty()) name += "." + defaultExtension;
  if (access(folder_.c_str(), W_OK) != 0) {
    showMessage(withArguments(
        localized("FileChooserViewController", "You can\u2019t save in \u201C%1\u201D. Choose another folder."),
        {folderName(folder_)}));
    return;
  }
  fs::path file = folder_ / name;
  std::error_code error;
  // Looks at the entry itself, so a link pointing nowhere still counts as existing and is asked
  // about. The folder test follows links, so a link to a folder is refused like a folder.
  auto status = fs::symlink_status(file, error);
  if (fs::is_directory(fs::status(file, error))) {
    showMessage(withArguments(localized("FileChooserViewController", "\u201C%1\u201D is a folder. Choose another name."),
                              {name}));
  } else if (fs::exists(status)) {
    askToReplace(file);
  } else {
    fileChosen(file);
  }
}

void FileChooserViewController::askToReplace(const fs::path& file) {
  auto alert = std::make_shared<AlertController>(
      withArguments(localized("FileChooserViewController", "Replace %1?"), {inQuotes(file.filename().string())}),
      withArguments(localized("FileChooserViewController",
                              "A file with that name already exists in %1. Replacing it will overwrite its contents."),
                    {inQuotes(folderName(file.parent_path()))}),
      AlertControllerStyle::alert);
  alert->addAction({localized("FileChooserViewController", kKeepAction), AlertActionStyle::cancel, nullptr});
  // The path is captured by value because the answer comes after this call has returned. Keeping
  // the file needs no handler: the sheet stays as it was, ready for another name.
  alert->addAction({localized("FileChooserViewController", kReplaceAction), AlertActionStyle::destructive, [weak = weakSelf(), file](const AlertAction&) {
                      if (auto self = weak.lock(); self && !self->done_) self->fileChosen(file);
                    }});
  present(alert, true);
}

// Choices from the list, a typed location, saving and the desktop all pass through here, so a
// subclass overriding it sees each of them.
void FileChooserViewController::fileChosen(const fs::path& file) { handOver(file); }

void FileChooserViewController::handOver(const fs::path& file, const std::function<bool()>& tell) {
  if (done_) return;
  // Set before anyone is told, so that a listener calling back into the chooser cannot cause a
  // second report.
  done_ = true;
  UserFolders::remember(file.parent_path());
  // The listener may release the last reference to the sheet, which is still used below.
  auto keepAlive = shared_from_this();
  bool heard = false;
  // When `tell` is given the delegate is not asked, even if `tell` returns false; the sheet then
  // dismisses itself.
  if (tell) {
    heard = tell();
  } else if (auto listener = chooserDelegate.lock()) {
    listener->fileChooserDidChoose(*this, file);
    heard = true;
  }
  if (!heard) dismiss(true);
  // A delegate that keeps the sheet up may still get another choice.
  if (presentingViewController()) done_ = false;
}

void FileChooserViewController::cancel() {
  // While the question about replacing a file is up, Esc must not end the sheet beneath it.
  if (done_ || presentedViewController()) return;
  done_ = true;
  if (desktopRunning_) {
    // Cleared before closing, with done_ already set, so an answer prompted by close() is ignored.
    desktopRunning_ = false;
    if (auto desktop = DesktopFileChooser::shared()) desktop->close();
  }
  auto keepAlive = shared_from_this();
  if (!tellCancelled()) dismiss(true);
  if (presentingViewController()) done_ = false;
}

bool FileChooserViewController::tellCancelled() {
  auto listener = chooserDelegate.lock();
  if (listener) listener->fileChooserDidCancel(*this);
  return listener != nullptr;
}

void FileChooserViewController::showMessage(const std::string& text) {
  // As a transition, so the same words said again (a second bad pick) are
  // seen to be said again rather than left standing.
  auto label = usingDesktop_ ? desktopLabel : messageLabel;
  View::transition(label, kMessageFlashDuration, AnimationOptions::transitionCrossDissolve,
                   [&label, &text] { label->setText(text); });
  // In the desktop's view the button is the way to try again after a message; runDesktopChooser()
  // hides it once more.
  if (usingDesktop_) desktopButton->setHidden(false);
}

void FileChooserViewController::refuse(const fs::path& file, const std::string& reason) {
  // Normalized here and when looked up, so "/a/./b.jpg" marks the row of "/a/b.jpg". Refusing a
  // file again replaces its reason.
  refused_[file.lexically_normal()] = reason;
  // The list is hidden while the desktop is in charge; if it is shown later, show() reloads it
  // with the marks.
  if (!usingDesktop_) tableView->reloadData();
  showMessage(withArguments(localized("FileChooserViewController", "\u201C%1\u201D: %2"),
                            {file.filename().string(), reason}));
}

// --- The list ---

int FileChooserViewController::numberOfRowsInSection(TableView&, int) { return static_cast<int>(entries_.size()); }

std::shared_ptr<TableViewCell> FileChooserViewController::cellForRowAt(TableView& table, const IndexPath& indexPath) {
  auto cell = std::static_pointer_cast<FileChooserCell>(
      table.dequeueReusableCell(FileChooserCell::kReuseIdentifier, indexPath));
  const FolderEntry& entry = entries_[static_cast<std::size_t>(indexPath.row)];
  // Judged by the first filter, not the current one, so pictures keep their symbol after switching
  // to a filter that shows every file. If the first filter has no extensions, no row counts as a
  // photo.
  bool photo = !filters.empty() && !filters.front().extensions.empty() && filters.front().matches(entry.path);
  auto refused = refused_.find(entry.path.lexically_normal());
  cell->configure(entry, photo, refused == refused_.end() ? std::nullopt : std::optional<std::string>(refused->second));
  return cell;
}

void FileChooserViewController::didSelectRowAt(TableView& table, const IndexPath& indexPath) {
  // Done before activating, since opening a folder replaces the rows and this index would then
  // mean another entry.
  table.deselectRow(indexPath, false);
  activateEntry(static_cast<std::size_t>(indexPath.row));
}

std::vector<KeyCommand> FileChooserViewController::keyCommands() {
  return {{KeyInput::escape, kKeyModifierNone, localized("FileChooserViewController", "Cancel"), [weak = weakSelf()] {
             if (auto self = weak.lock()) self->cancel();
           }}};
}
