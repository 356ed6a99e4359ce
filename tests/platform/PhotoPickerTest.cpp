/*
 * Tests the photo picker and the share sheet's "Save As…" chooser in a temporary home folder, with
 * a main queue whose time the test moves by hand. PhotoPicker puts a good photo and a text file
 * named as a photo in the pictures folder, then presents a picker whose delegate records what it
 * hears. SaveAs builds on it, sharing its home, queue and host, and adds a scan to save and a list
 * of the sheet's reports. Work posted to the main queue waits for main->advance(). A fake desktop
 * chooser is installed before presenting, and the base fixture's destructor removes it.
 */
#include <gtest/gtest.h>

#include <map>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "FileChooserCell.h"
#include "ActivityViewController.h"
#include "AlertController.h"
#include "DesktopFileChooser.h"
#include "ImageEncoding.h"
#include "ImagePickerController.h"
#include "ManualQueue.h"
#include "PixelBuffer.h"
#include "SystemServices.h"
#include "TemporaryHome.h"
#include "UserFolders.h"
#include "UserHome.h"

namespace fs = std::filesystem;

namespace {

// The pixel values wrap at 256 (x = 100, y = 0 gives 300, stored as 44), so the picture has enough
// detail to fill a real JPEG. The result is dereferenced unchecked: the tests rely on this encode
// succeeding.
std::vector<std::uint8_t> jpegPhoto() {
  auto pixels = PixelBuffer::create(64, 48, PixelFormat::BGRA32);
  for (int y = 0; y < 48; ++y) {
    for (int x = 0; x < 64 * 4; ++x) pixels->row(y)[x] = static_cast<std::uint8_t>(x * 3 + y * 5);
  }
  return *jpegData(*pixels, 0.9);
}

// A file that cannot be opened reads as an empty string, so a missing copy differs from any file
// that has bytes.
std::string contents(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

void write(const fs::path& file, const std::vector<std::uint8_t>& bytes) {
  std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), long(bytes.size()));
}

// Hears the picker as the scan screen does: a pick with a picture dismisses it.
class RecordingPickerDelegate : public ImagePickerControllerDelegate {
 public:
  std::vector<ImagePickerInfo> picks;
  int cancels = 0;
  void imagePickerControllerDidCancel(ImagePickerController& picker) override {
    ++cancels;
    picker.dismiss(true);
  }
  void imagePickerControllerDidFinishPickingMediaWithInfo(ImagePickerController& picker,
                                                          const ImagePickerInfo& info) override {
    picks.push_back(info);
    if (info.count(ImagePickerInfoKey::originalImage)) picker.dismiss(true);
  }
};

// The desktop's chooser as the picker sees it: it writes down what it was
// asked and answers when the test says.
class FakeDesktopChooser : public DesktopFileChooser {
 public:
  std::vector<Request> requests;
  int closes = 0;
  void run(const Request& request, Completion completion) override {
    // Requests are kept for the whole test, also after an answer, so their number shows whether
    // the picker asked again.
    requests.push_back(request);
    pending_ = std::move(completion);
  }
  void close() override {
    ++closes;
    // Dropping the completion means a closed chooser can no longer answer, and isOpen() turns
    // false.
    pending_ = nullptr;
  }
  bool isOpen() const { return pending_ != nullptr; }
  // Call this only while a request is open, because the queued task calls the completion without
  // testing it. The answer reaches the picker at the next main->advance(), not inside this call.
  void answer(Outcome outcome, fs::path file = {}) {
    auto completion = std::move(pending_);
    // A moved-from completion is not guaranteed to be empty, so it is cleared by hand. That must
    // happen before the answer runs, since the picker may ask again from there and store a new
    // completion.
    pending_ = nullptr;
    DispatchQueue::main()->async([completion, outcome, file] { completion({outcome, file}); });
  }

 private:
  Completion pending_;
};

class PhotoPicker : public ::testing::Test {
 protected:
  PhotoPicker() {
    write(photo, jpegPhoto());
    // The name passes the photo filter but the contents are text, so this file is listed and then
    // refused when picked.
    std::ofstream(user.pictures() / "notes.jpg") << "shopping list";
    host->loadViewIfNeeded();
  }
  // The installed chooser is shared by the whole process. Without this, the next test would start
  // with this test's fake instead of the app's own browser.
  ~PhotoPicker() override { DesktopFileChooser::install(nullptr); }

  std::shared_ptr<ImagePickerController> present() {
    auto picker = std::make_shared<ImagePickerController>();
    picker->delegate = delegate;
    host->present(picker, true);
    // Half a second lets the animated presentation finish, and with it anything the picker starts
    // on appearing, such as its request to the desktop.
    main->advance(0.5);
    return picker;
  }

  // The order of these members matters: they are made from top to bottom, so the temporary home
  // exists before `user` takes its path, and `photo` is built from `user`.
  TemporaryHome home;
  ManualMainQueue main;
  UserHome user{home.path()};
  fs::path photo = user.pictures() / "beagle.jpg";
  std::shared_ptr<ViewController> host = std::make_shared<ViewController>("Host");
  std::shared_ptr<RecordingPickerDelegate> delegate = std::make_shared<RecordingPickerDelegate>();
};

}  // namespace

TEST_F(PhotoPicker, OffersThePhotosOfTheDesktopsPicturesFolderWithAChoiceOfEveryFile) {
  auto picker = present();
  EXPECT_EQ(picker->titleLabel->text(), "Choose a Photo");
  EXPECT_EQ(picker->currentFolder(), user.pictures());
  EXPECT_EQ(picker->filterButton->title(), "Photos");
  EXPECT_TRUE(picker->confirmButton->isHidden()) << "a tap on a photo chooses it";
  EXPECT_TRUE(picker->nameField->isHidden());
  // The mixed case is deliberate: extensions must match whatever their case, as in "a.JPG" and
  // "e.HEIF".
  for (const char* name : {"a.JPG", "b.jpeg", "c.png", "d.heic", "e.HEIF", "f.webp", "g.bmp", "h.tif", "i.tiff"}) {
    EXPECT_TRUE(picker->currentFilter().matches(name)) << name;
  }
  EXPECT_FALSE(picker->currentFilter().matches("notes.txt"));
  picker->nextFilter();
  EXPECT_EQ(picker->filterButton->title(), "All Files");
}

TEST_F(PhotoPicker, AFileThatIsNoReadablePhotoKeepsThePickerOpenAndSaysWhy) {
  std::vector<std::uint8_t> whole = jpegPhoto();
  // The first half keeps the JPEG's opening bytes, so a check of the signature alone would let it
  // through; only decoding shows that the picture is incomplete.
  write(user.pictures() / "cut.jpg", std::vector<std::uint8_t>(whole.begin(), whole.begin() + long(whole.size() / 2)));
  std::vector<std::uint8_t> huge = whole;
  // The search starts at 2, past the two-byte start marker, and stops while i + 8, the last byte
  // written below, is still inside the file.
  for (std::size_t i = 2; i + 9 < huge.size(); ++i) {
    if (huge[i] == 0xFF && huge[i + 1] == 0xC0) {  // the frame header declares 40000 x 40000
      // In a baseline frame header the height sits 5 and 6 bytes after the marker and the width 7
      // and 8, high byte first. 0x9C40 is 40000, so a file of a few kilobytes claims 1.6 billion
      // pixels and has to be refused by its declared size.
      huge[i + 5] = huge[i + 7] = 0x9C;
      huge[i + 6] = huge[i + 8] = 0x40;
      break;
    }
  }
  write(user.pictures() / "huge.jpg", huge);
  struct Case {
    fs::path file;
    std::string reason;
  };
  // One picker takes all four refusals in turn, so each pass also shows that the refusal before it
  // left the picker usable.
  auto picker = present();
  for (const auto& c : std::vector<Case>{
           {user.pictures() / "gone.jpg", "This file could not be opened"},
           {user.pictures() / "notes.jpg", "This is not a photo Woofsy can read"},
           {user.pictures() / "cut.jpg", "This is not a photo Woofsy can read"},
           {user.pictures() / "huge.jpg", "This photo is too large"},
       }) {
    picker->finishPicking(c.file);
    main->advance(1.0);
    // The message puts the file name in curly quotes before the reason, as in “gone.jpg”: This
    // file could not be opened.
    EXPECT_EQ(picker->message(), "\u201C" + c.file.filename().string() + "\u201D: " + c.reason) << c.file;
    EXPECT_EQ(host->presentedViewController(), picker) << c.file;
  }
  EXPECT_TRUE(delegate->picks.empty()) << "only a picture is handed over";
  // The folder is remembered only for a pick that succeeds; four refusals leave no last used
  // folder.
  EXPECT_FALSE(UserFolders::lastUsed());

  // Each refused file in the list says why; the others keep their size.
  picker->goToFolder(user.pictures());
  picker->tableView->layoutIfNeeded();
  // Rows are looked up by file name, so the checks below do not depend on the order of the list.
  std::map<std::string, std::pair<bool, std::string>> rows;
  for (int i = 0; i < picker->tableView->numberOfRows(0); ++i) {
    auto cell = std::dynamic_pointer_cast<FileChooserCell>(picker->tableView->cellForRow({0, i}));
    ASSERT_TRUE(cell);
    rows[cell->nameLabel->text()] = {cell->isRefused(), cell->detailLabel->text()};
  }
  EXPECT_EQ(rows["notes.jpg"], std::make_pair(true, std::string("This is not a photo Woofsy can read")));
  EXPECT_EQ(rows["huge.jpg"], std::make_pair(true, std::string("This photo is too large")));
  EXPECT_FALSE(rows["beagle.jpg"].first);
  // The good photo was never picked here, so its detail is still a size in KB and not a reason.
  EXPECT_NE(rows["beagle.jpg"].second.find("KB"), std::string::npos) << rows["beagle.jpg"].second;
}

// The same bad file picked twice says the same words: they are said anew (a
// transition the layout shows), so the second pick is seen to be heard.
TEST_F(PhotoPicker, ASecondBadPickIsAcknowledged) {
  auto picker = present();
  picker->finishPicking(user.pictures() / "notes.jpg");
  main->advance(1.0);
  const std::string said = picker->message();
  // The text alone cannot show that the second pick was heard, because it stays the same. The
  // count of transitions can: it must go up by exactly one.
  const auto before = picker->messageLabel->transitionCount();
  picker->finishPicking(user.pictures() / "notes.jpg");
  main->advance(1.0);
  EXPECT_EQ(picker->message(), said);
  EXPECT_EQ(picker->messageLabel->transitionCount(), before + 1);
  EXPECT_EQ(host->presentedViewController(), picker);
}

TEST_F(PhotoPicker, APhotoGoesToTheDelegateOnceAndThePickerNeverComesBack) {
  auto picker = present();
  ASSERT_EQ(picker->entries().size(), 2u);  // beagle.jpg, notes.jpg
  // The pick is checked below before the queue is advanced, so the photo must be read and handed
  // over within this call.
  picker->activateEntry(0);
  // The picker is still closing, as no time has passed; it must ignore this call or the delegate
  // would get the photo twice.
  picker->activateEntry(0);  // a second click while it closes
  ASSERT_EQ(delegate->picks.size(), 1u);
  const ImagePickerInfo& info = delegate->picks[0];
  ASSERT_TRUE(info.count(ImagePickerInfoKey::originalImage));
  EXPECT_DOUBLE_EQ(std::get<StillImage>(info.at(ImagePickerInfoKey::originalImage)).size().width, 64);
  EXPECT_EQ(std::get<fs::path>(info.at(ImagePickerInfoKey::imageURL)), photo);
  // Ten seconds is far more than the dismissal takes, so anything still queued that could present
  // the picker again or repeat the pick would have run.
  main->advance(10.0);
  EXPECT_FALSE(host->presentedViewController());
  EXPECT_EQ(delegate->picks.size(), 1u);
  EXPECT_EQ(UserFolders::lastUsed(), user.pictures());
}

// --- The desktop's own chooser ---

TEST_F(PhotoPicker, WithADesktopChooserThePickerAsksItOnceAndHandsOverItsPhoto) {
  auto desktop = std::make_shared<FakeDesktopChooser>();
  DesktopFileChooser::install(desktop);
  auto picker = present();
  ASSERT_EQ(desktop->requests.size(), 1u);
  // This refers into the vector and is valid only until another request is recorded, since that
  // may move the elements.
  const auto& request = desktop->requests[0];
  EXPECT_EQ(request.mode, FileChooserMode::open);
  EXPECT_EQ(request.title, "Choose a Photo");
  EXPECT_EQ(request.acceptLabel, "Open");
  EXPECT_EQ(request.currentFolder, user.pictures());
  ASSERT_EQ(request.filters.size(), 2u);
  EXPECT_EQ(request.filters[0].name, "Photos");
  // The picker shows one of two views: its own file browser, or a plain one while the desktop's
  // chooser does the work.
  EXPECT_TRUE(picker->browserView->isHidden());
  EXPECT_FALSE(picker->desktopView->isHidden());

  desktop->answer(DesktopFileChooser::Outcome::chosen, photo);
  main->advance(1.0);
  EXPECT_EQ(delegate->picks.size(), 1u);
  EXPECT_FALSE(host->presentedViewController());
  EXPECT_EQ(desktop->requests.size(), 1u);
}

TEST_F(PhotoPicker, ARefusedDesktopChoiceSaysWhyAndTheDesktopIsAskedAgainOnlyWhenTheUserSays) {
  auto desktop = std::make_shared<FakeDesktopChooser>();
  DesktopFileChooser::install(desktop);
  auto picker = present();
  desktop->answer(DesktopFileChooser::Outcome::chosen, user.pictures() / "notes.jpg");
  // The long wait gives an automatic retry time to show itself; the request count below must still
  // be 1.
  main->advance(10.0);
  EXPECT_EQ(picker->desktopLabel->text(), "\u201Cnotes.jpg\u201D: This is not a photo Woofsy can read");
  EXPECT_FALSE(picker->desktopButton->isHidden());
  EXPECT_EQ(picker->desktopButton->title(), "Choose Another File");
  EXPECT_EQ(desktop->requests.size(), 1u) << "never reopened by itself";
  EXPECT_EQ(host->presentedViewController(), picker);

  picker->desktopButton->sendActions();
  EXPECT_EQ(desktop->requests.size(), 2u);
  EXPECT_TRUE(picker->desktopButton->isHidden());
  // sendActions() is called on a button that is now hidden, so hiding it is not enough: the picker
  // must also refuse to ask while a request is open.
  picker->desktopButton->sendActions();  // one chooser at a time
  EXPECT_EQ(desktop->requests.size(), 2u);
  desktop->answer(DesktopFileChooser::Outcome::chosen, photo);
  main->advance(1.0);
  EXPECT_EQ(delegate->picks.size(), 1u);
}

TEST_F(PhotoPicker, TheDesktopsCancelEndsThePickAndNoDesktopChooserMeansTheAppsOwn) {
  auto desktop = std::make_shared<FakeDesktopChooser>();
  DesktopFileChooser::install(desktop);
  present();
  desktop->answer(DesktopFileChooser::Outcome::cancelled);
  main->advance(1.0);
  EXPECT_EQ(delegate->cancels, 1);
  EXPECT_FALSE(host->presentedViewController());

  auto picker = present();
  // "Unavailable" is not a cancel: the same picker stays up and falls back to its own browser,
  // filled with the folder's two files.
  desktop->answer(DesktopFileChooser::Outcome::unavailable);
  main->advance(1.0);
  EXPECT_FALSE(picker->browserView->isHidden());
  EXPECT_TRUE(picker->desktopView->isHidden());
  EXPECT_EQ(picker->entries().size(), 2u);
  picker->activateEntry(0);
  EXPECT_EQ(delegate->picks.size(), 1u);

  // Cancelling in the app while the desktop's chooser is open closes it.
  picker = present();
  ASSERT_TRUE(desktop->isOpen());
  picker->cancelButton->sendActions();
  EXPECT_EQ(desktop->closes, 1);
  // The count runs over the whole test: one cancel came from the desktop's answer above and one
  // from the button here.
  EXPECT_EQ(delegate->cancels, 2);
}

// --- "Save As…" from the share sheet ---

class SaveAs : public PhotoPicker {
 protected:
  SaveAs() {
    // This has to come before the write, because opening an output stream does not create missing
    // folders.
    FileSystem::shared().createDirectoriesIfNeeded();
    write(item, jpegPhoto());
  }
  std::shared_ptr<ActivityViewController> presentSheet() {
    auto sheet = std::make_shared<ActivityViewController>(std::vector<fs::path>{item});
    // The handler writes to this fixture through `this`. Reports are appended, not overwritten, so
    // a sheet that reported twice would show as two outcomes.
    sheet->completionWithItemsHandler = [this](std::optional<ActivityType> type, bool completed,
                                               std::vector<fs::path>, std::optional<std::string> error) {
      outcomes.push_back({type, completed, error});
    };
    host->present(sheet, true);
    main->advance(0.5);
    return sheet;
  }
  // Returns null when the sheet presented nothing or something other than a file chooser. The
  // chooser belongs to the sheet, not to the host, so cancelling it uncovers the sheet.
  std::shared_ptr<FileChooserViewController> chooserOver(const std::shared_ptr<ActivityViewController>& sheet) {
    sheet->saveButton->sendActions();
    main->advance(0.5);
    return std::dynamic_pointer_cast<FileChooserViewController>(sheet->presentedViewController());
  }

  struct Outcome {
    std::optional<ActivityType> type;
    bool completed;
    std::optional<std::string> error;
  };
  // Members of this class are made after the base fixture, so the outputs folder is asked for once
  // the temporary home is in place.
  fs::path item = FileSystem::shared().outputsURL() / "scan.jpg";
  std::vector<Outcome> outcomes;
};

TEST_F(SaveAs, OffersScanJpgInTheChooserOverTheSheetAndEnterSavesIt) {
  auto sheet = presentSheet();
  auto chooser = chooserOver(sheet);
  ASSERT_TRUE(chooser);
  EXPECT_EQ(chooser->mode(), FileChooserMode::save);
  EXPECT_EQ(chooser->nameField->text(), "scan.jpg");
  EXPECT_EQ(chooser->confirmButton->title(), "Save");
  EXPECT_EQ(chooser->filterButton->title(), "JPEG Images");
  EXPECT_EQ(chooser->currentFolder(), user.pictures());
  // If this were obeyed, the sheet would close and report a cancel, and both checks after the
  // chooser's own cancel would fail.
  sheet->cancel();  // the sheet stays while its chooser is up
  chooser->cancel();
  main->advance(0.5);
  EXPECT_EQ(host->presentedViewController(), sheet) << "cancelling the chooser goes back to the sheet";
  EXPECT_TRUE(outcomes.empty());

  chooser = chooserOver(sheet);
  chooser->sendAction("confirm");  // Enter in the name field
  main->advance(1.0);
  ASSERT_EQ(outcomes.size(), 1u);
  EXPECT_EQ(outcomes[0].type, ActivityTypes::saveToFile);
  EXPECT_TRUE(outcomes[0].completed);
  EXPECT_EQ(contents(user.pictures() / "scan.jpg"), contents(item));
  EXPECT_FALSE(host->presentedViewController());
}

TEST_F(SaveAs, AnExistingFileIsReplacedWholeOnlyAfterAskingAndKeptWhenTheCopyFails) {
  std::ofstream(user.pictures() / "scan.jpg") << "the old picture";
  auto sheet = presentSheet();
  auto chooser = chooserOver(sheet);
  chooser->confirm();
  // The question is expected as soon as confirm() returns, without advancing the queue.
  auto alert = std::dynamic_pointer_cast<AlertController>(chooser->presentedViewController());
  ASSERT_TRUE(alert);
  // Action 0 keeps the old file and returns to the chooser, which must stay usable: the same one
  // confirms again below.
  alert->chooseAction(0);  // Cancel
  main->advance(0.5);
  EXPECT_EQ(contents(user.pictures() / "scan.jpg"), "the old picture");

  // With its source gone, the copy fails after the user has agreed to replace the file. The old
  // picture survives only if the target is left alone until the new one is complete.
  fs::remove(item);  // the copy will fail
  chooser->confirm();
  std::dynamic_pointer_cast<AlertController>(chooser->presentedViewController())->chooseAction(1);
  main->advance(1.5);
  ASSERT_EQ(outcomes.size(), 1u);
  EXPECT_FALSE(outcomes[0].completed);
  EXPECT_TRUE(outcomes[0].error);
  EXPECT_EQ(contents(user.pictures() / "scan.jpg"), "the old picture");
  // A failed copy must not leave its temporary file among the user's pictures either.
  for (const auto& entry : fs::directory_iterator(user.pictures())) {
    EXPECT_EQ(entry.path().filename().string().find("partial"), std::string::npos) << entry.path();
  }
}

TEST_F(SaveAs, WithADesktopChooserItNamesTheFileThereAndTheSheetWritesIt) {
  auto desktop = std::make_shared<FakeDesktopChooser>();
  DesktopFileChooser::install(desktop);
  auto sheet = presentSheet();
  auto chooser = chooserOver(sheet);
  ASSERT_TRUE(chooser);
  EXPECT_TRUE(chooser->confirmButton->isHidden()) << "the desktop's chooser has its own Save";
  ASSERT_EQ(desktop->requests.size(), 1u);
  const auto& request = desktop->requests[0];
  EXPECT_EQ(request.mode, FileChooserMode::save);
  EXPECT_EQ(request.currentName, "scan.jpg");
  EXPECT_EQ(request.acceptLabel, "Save");
  EXPECT_EQ(request.currentFolder, user.pictures());
  ASSERT_FALSE(request.filters.empty());
  EXPECT_EQ(request.filters[0].patterns().front(), "*.jpg");

  std::ofstream(home.path() / "kept.jpg") << "old";  // the desktop asked about replacing it
  // The target exists already, yet no alert is answered before the outcome is checked: the app
  // must not ask a second time after the desktop's chooser.
  desktop->answer(DesktopFileChooser::Outcome::chosen, home.path() / "kept.jpg");
  main->advance(1.0);
  ASSERT_EQ(outcomes.size(), 1u);
  EXPECT_TRUE(outcomes[0].completed);
  EXPECT_EQ(contents(home.path() / "kept.jpg"), contents(item));
  // The remembered folder follows the place chosen in the desktop's chooser, here the home folder
  // and not the pictures folder the request began in.
  EXPECT_EQ(UserFolders::lastUsed(), home.path());
}
