/*
 * Drives a file chooser sheet through opening, saving, moving between folders and cancelling, and
 * checks the folder listing, the lookup of the Pictures folder and the wording of file sizes. The
 * fixture builds a small home folder on disk, presents choosers from a host screen and moves a
 * manual main queue's clock forward, so transitions finish without real waiting. A recording
 * delegate notes what each sheet reports and dismisses it. The host shows one chooser at a time,
 * so a test that wants another first dismisses the old one and advances the clock. The folder last
 * used outlives a chooser and decides where the next one starts.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "AlertController.h"
#include "FileChooserCell.h"
#include "FileChooserViewController.h"
#include "FolderListing.h"
#include "ManualQueue.h"
#include "TemporaryHome.h"
#include "UserDefaults.h"
#include "UserFolders.h"
#include "UserHome.h"

namespace fs = std::filesystem;

namespace {

// Keeps the order of the listing, so comparing the result checks the sorting as well as the
// contents.
std::vector<std::string> names(const std::vector<FolderEntry>& entries) {
  std::vector<std::string> list;
  for (const auto& entry : entries) list.push_back(entry.name);
  return list;
}

// Extensions are given in lower case and without the dot; files such as b.JPG still have to match.
const FileTypeFilter kPhotos{"Photos", {"jpg", "jpeg", "png", "heic"}};

// Every call is recorded, so a sheet that reports twice shows up in the counts. Dismissing is the
// delegate's part here; the chooser closes itself only when it has none.
class RecordingChooserDelegate : public FileChooserViewControllerDelegate {
 public:
  std::vector<fs::path> chosen;
  int cancels = 0;
  void fileChooserDidChoose(FileChooserViewController& chooser, const fs::path& file) override {
    chosen.push_back(file);
    chooser.dismiss(true);
  }
  void fileChooserDidCancel(FileChooserViewController& chooser) override {
    ++cancels;
    chooser.dismiss(true);
  }
};

// A home with Pictures (named in user-dirs.dirs) holding a few files and
// folders, and a screen to present choosers from.
class FileChooser : public ::testing::Test {
 protected:
  FileChooser() {
    // With the Photos filter this folder lists Dogs at index 0 and beagle.jpg at index 1, while
    // notes.txt is left out. Tests below pick entries by these indexes, so adding a picture or
    // folder here can shift them.
    user.makeFile("Pictures/beagle.jpg");
    user.makeFile("Pictures/Dogs/pug.png");
    user.makeFile("Pictures/notes.txt");
    host->loadViewIfNeeded();
  }

  std::shared_ptr<FileChooserViewController> present(FileChooserMode mode, std::string name = "") {
    auto chooser = std::make_shared<FileChooserViewController>(mode);
    // The first filter is the one a chooser starts with, so each test begins by seeing photos
    // only.
    chooser->filters = {kPhotos, FileTypeFilter::allFiles()};
    chooser->suggestedName = std::move(name);
    chooser->defaultExtension = "jpg";
    chooser->chooserDelegate = delegate;
    host->present(chooser, true);
    // Lets the presentation finish, so the caller gets a sheet that is fully up.
    main->advance(0.5);
    return chooser;
  }
  // Gives null both when nothing is presented and when what is presented is not an alert, so it
  // also serves to check that no question was asked.
  std::shared_ptr<AlertController> alertOver(const std::shared_ptr<FileChooserViewController>& chooser) {
    return std::dynamic_pointer_cast<AlertController>(chooser->presentedViewController());
  }

  // Order matters: members are built from top to bottom, and user needs the path of home. They go
  // in reverse, so the host and the delegate are gone before the queue and the folder.
  TemporaryHome home;
  ManualMainQueue main;
  UserHome user{home.path()};
  std::shared_ptr<ViewController> host = std::make_shared<ViewController>("Host");
  std::shared_ptr<RecordingChooserDelegate> delegate = std::make_shared<RecordingChooserDelegate>();
};

}  // namespace

TEST_F(FileChooser, ListsFoldersFirstThenTheFilesTheFilterLetsThroughByNameIgnoringCase) {
  fs::path folder = home.path() / "mixed";
  fs::create_directories(folder);
  // Covers extensions in mixed case, a type the filter refuses, a dot file that stays out under
  // both filters, and a name without an extension that appears only under All Files.
  for (const char* file : {"b.JPG", "a.png", "Cat.jpeg", "photo.HeIc", "notes.txt", ".hidden.jpg", "noextension"}) {
    std::ofstream(folder / file) << "x";
  }
  // Sorting by bytes would put Zeta before alpha, since capitals come first; ignoring case puts it
  // last of the folders.
  fs::create_directories(folder / "Zeta");
  fs::create_directories(folder / "alpha");
  fs::create_directories(folder / ".cache");
  // A link to a folder counts as a folder and is sorted among them, between alpha and Zeta.
  fs::create_directory_symlink(folder / "alpha", folder / "link to alpha");
  // This link and the next end in .jpg, so the filter alone would let them through. They are left
  // out because they lead to no file, and they must not make the whole listing fail.
  fs::create_symlink(folder / "nowhere.jpg", folder / "broken.jpg");
  fs::create_symlink(folder / "loop.jpg", folder / "loop.jpg");
  fs::create_directory_symlink(folder, folder / "alpha" / "back up");  // a cycle through the tree

  struct Case {
    FileTypeFilter filter;
    std::vector<std::string> expected;
  };
  for (const auto& c : std::vector<Case>{
           {kPhotos, {"alpha", "link to alpha", "Zeta", "a.png", "b.JPG", "Cat.jpeg", "photo.HeIc"}},
           {FileTypeFilter::allFiles(),
            {"alpha", "link to alpha", "Zeta", "a.png", "b.JPG", "Cat.jpeg", "noextension", "notes.txt",
             "photo.HeIc"}},
       }) {
    auto listing = listFolder(folder, c.filter);
    ASSERT_TRUE(listing) << listing.error().message;
    EXPECT_EQ(names(*listing), c.expected) << c.filter.name;
  }
  // Following the cycle only makes the path longer; it lists like the original.
  auto again = listFolder(folder / "alpha" / "back up" / "alpha" / "back up", kPhotos);
  ASSERT_TRUE(again);
  // The same seven as the Photos case above: three folders and four pictures.
  EXPECT_EQ(again->size(), 7u);
}

TEST_F(FileChooser, AFolderThatCannotBeReadShowsWhyInsteadOfAList) {
  fs::path folder = home.path() / "places";
  fs::create_directories(folder);
  std::ofstream(folder / "file") << "x";
  // A link to itself is neither missing nor a plain file, so it gets the general message.
  fs::create_directory_symlink(folder / "loop", folder / "loop");
  struct Case {
    fs::path path;
    std::string says;
  };
  std::vector<Case> cases = {
      {folder / "gone", "\u201Cgone\u201D no longer exists"},
      {folder / "file", "\u201Cfile\u201D is not a folder"},
      {folder / "loop", "could not be read"},
  };
  if (geteuid() != 0) {  // permissions do not stop the superuser
    fs::create_directories(folder / "locked");
    fs::permissions(folder / "locked", fs::perms::none);
    cases.push_back({folder / "locked", "You don't have permission to see the contents of \u201Clocked\u201D"});
  }
  auto chooser = present(FileChooserMode::open);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path.string());
    auto listing = listFolder(c.path, kPhotos);
    ASSERT_FALSE(listing);
    EXPECT_EQ(listing.error().kind, Error::Kind::cannotOpen);
    // The chooser moves to the folder even though it cannot be read, then shows the reason with no
    // entries left over from the folder before.
    chooser->goToFolder(c.path);
    EXPECT_NE(chooser->message().find(c.says), std::string::npos) << chooser->message();
    EXPECT_TRUE(chooser->entries().empty());
    EXPECT_EQ(chooser->emptyLabel->text(), "") << "an error is not an empty folder";
    // Each path lies directly in "places", so going up has to land there, even from a folder that
    // does not exist or a link that cannot be followed.
    chooser->goUp();  // the way back still works
    EXPECT_EQ(chooser->currentFolder(), folder);
    EXPECT_EQ(chooser->message(), "");
  }
  // Gives the rights back so that the temporary home can be cleared away.
  if (geteuid() != 0) fs::permissions(folder / "locked", fs::perms::owner_all);
}

TEST_F(FileChooser, PicturesIsTheFolderTheDesktopNamesInUserDirs) {
  // The quotes in this name are written with backslashes in user-dirs.dirs, so the lookup has to
  // undo the escapes to find the folder. It is created first because a folder that does not exist
  // is not accepted.
  fs::create_directories(home.path() / "elsewhere" / "My \"Pics\"");
  struct Case {
    std::vector<std::string> lines;
    std::optional<fs::path> expected;
  };
  // A trailing slash is dropped, and an entry for a missing folder does not keep a later valid one
  // from counting. An entry that names the home folder itself means there is no Pictures folder.
  for (const auto& c : std::vector<Case>{
           {{"XDG_PICTURES_DIR=\"$HOME/Pictures\""}, user.pictures()},
           {{"# comment", "  XDG_PICTURES_DIR=\"$HOME/Pictures/\""}, user.pictures()},
           {{"XDG_PICTURES_DIR=\"" + (home.path() / "elsewhere" / "My \\\"Pics\\\"").string() + "\""},
            home.path() / "elsewhere" / "My \"Pics\""},
           {{"XDG_PICTURES_DIR=\"$HOME/Nope\"", "XDG_PICTURES_DIR=\"$HOME/Pictures\""}, user.pictures()},
           {{"XDG_PICTURES_DIR=\"$HOME/\""}, std::nullopt},  // switched off
           {{"XDG_PICTURES_DIR=\"$HOME\""}, std::nullopt},
           {{"XDG_PICTURES_DIR=\"Pictures\""}, std::nullopt},  // not absolute
           {{"XDG_PICTURES_DIR=\"$HOME/Missing\""}, std::nullopt},
           {{"XDG_PICTURES_DIR=$HOME/Pictures"}, std::nullopt},  // not quoted
           {{"XDG_DESKTOP_DIR=\"$HOME/Pictures\""}, std::nullopt},
       }) {
    // The file is rewritten for each case, so the lookup must see the new contents and not an
    // answer kept from the case before.
    user.writeUserDirs(c.lines);
    EXPECT_EQ(UserFolders::pictures(), c.expected) << c.lines.back();
    // No folder has been used yet in this test, so the start is Pictures if there is one and the
    // home folder otherwise.
    EXPECT_EQ(UserFolders::start(), c.expected.value_or(user.path())) << c.lines.back();
  }
}

TEST_F(FileChooser, StartsInTheFolderLastUsedInThisOrAnEarlierRun) {
  EXPECT_EQ(present(FileChooserMode::open)->currentFolder(), user.pictures());
  // The first sheet closes without a choice, so the next one still starts in Pictures.
  host->dismiss(false);
  main->advance(0.5);

  auto chooser = present(FileChooserMode::open);
  chooser->activateEntry(0);  // "Dogs"
  ASSERT_EQ(chooser->currentFolder(), user.pictures() / "Dogs");
  // Choosing a file is what makes its folder the last used one. The delegate dismisses the sheet,
  // and the advance below lets it go.
  chooser->activateEntry(0);  // "pug.png"
  ASSERT_EQ(delegate->chosen, std::vector<fs::path>{user.pictures() / "Dogs" / "pug.png"});
  main->advance(0.5);
  // Opening and saving share the remembered folder: the file was opened from Dogs, and the save
  // sheet starts there.
  EXPECT_EQ(present(FileChooserMode::save)->currentFolder(), user.pictures() / "Dogs");
  host->dismiss(false);
  main->advance(0.5);

  // Drops what this run holds in memory, so the folder checked below has to come from the stored
  // defaults.
  TemporaryHome::simulateNewProcess();
  UserFolders::resetForTesting();
  EXPECT_EQ(UserDefaults::standard()->stringForKey(UserFolders::kLastFolderKey),
            (user.pictures() / "Dogs").string());
  EXPECT_EQ(present(FileChooserMode::open)->currentFolder(), user.pictures() / "Dogs");
  host->dismiss(false);
  main->advance(0.5);

  // The stored value still names Dogs, so the chooser has to notice that the folder is gone and
  // fall back on Pictures.
  fs::remove_all(user.pictures() / "Dogs");
  EXPECT_EQ(present(FileChooserMode::open)->currentFolder(), user.pictures()) << "a folder that went away";
}

TEST_F(FileChooser, MovesThroughFoldersByTapsShortcutsAndTypedLocations) {
  fs::create_directories(user.path() / "Documents");
  auto chooser = present(FileChooserMode::open);
  EXPECT_EQ(names(chooser->entries()), (std::vector<std::string>{"Dogs", "beagle.jpg"}));
  EXPECT_FALSE(chooser->picturesButton->isHidden());
  chooser->goUp();
  EXPECT_EQ(chooser->currentFolder(), user.path());
  EXPECT_EQ(chooser->locationField->text(), "~") << "the home folder is shown as people type it";
  EXPECT_EQ(names(chooser->entries()), (std::vector<std::string>{"Documents", "Pictures"}));
  chooser->goToPictures();
  EXPECT_EQ(chooser->currentFolder(), user.pictures());
  chooser->goHome();
  EXPECT_EQ(chooser->currentFolder(), user.path());

  struct Case {
    std::string typed;
    fs::path folder;
    std::string shown;
    std::string message;
  };
  // The cases run in order on one chooser, and relative ones start from the folder the case before
  // reached: ".." goes from Dogs to Pictures, and "Pictures" is looked up in the home folder. The
  // last one fails, so the chooser stays in Pictures.
  for (const auto& c : std::vector<Case>{
           {"~/Pictures/Dogs/", user.pictures() / "Dogs", "~/Pictures/Dogs", ""},
           {"..", user.pictures(), "~/Pictures", ""},
           {"~", user.path(), "~", ""},
           {"Pictures", user.pictures(), "~/Pictures", ""},
           {"/", "/", "/", ""},
           {home.path().string(), home.path(), home.path().string(), ""},
           {user.pictures().string(), user.pictures(), "~/Pictures", ""},
           {"No Such Place", user.pictures(), "~/Pictures", "There is no folder or file at \u201CNo Such Place\u201D."},
       }) {
    chooser->locationField->userSetText(c.typed);
    EXPECT_EQ(chooser->currentFolder(), c.folder) << c.typed;
    EXPECT_EQ(chooser->message(), c.message) << c.typed;
    // The field is rewritten after each entry: a trailing slash goes, a path inside the home
    // folder is shortened to "~", and a failed entry gives way to the current folder.
    EXPECT_EQ(chooser->locationField->text(), c.shown) << c.typed;
  }
  EXPECT_TRUE(delegate->chosen.empty());
  // Typing the path of a file chooses it at once, whereas the folders typed above only moved the
  // chooser.
  chooser->locationField->userSetText("~/Pictures/Dogs/pug.png");
  EXPECT_EQ(delegate->chosen, std::vector<fs::path>{user.pictures() / "Dogs" / "pug.png"});
}

TEST_F(FileChooser, TheFilterButtonSwitchesToEveryFileAndBack) {
  auto chooser = present(FileChooserMode::open);
  EXPECT_EQ(chooser->filterButton->title(), "Photos");
  EXPECT_FALSE(chooser->filterButton->isHidden());
  chooser->nextFilter();
  EXPECT_EQ(chooser->filterButton->title(), "All Files");
  // Changing the filter lists the folder again, which brings in notes.txt. With two filters the
  // next step wraps round to Photos.
  EXPECT_EQ(names(chooser->entries()), (std::vector<std::string>{"Dogs", "beagle.jpg", "notes.txt"}));
  chooser->nextFilter();
  EXPECT_EQ(chooser->filterButton->title(), "Photos");
  fs::create_directories(user.path() / "Empty");
  chooser->goToFolder(user.path() / "Empty");
  // The text names the filter, since the folder may hold files of other types.
  EXPECT_EQ(chooser->emptyLabel->text(), "No \u201CPhotos\u201D in this folder.");
}

TEST_F(FileChooser, TheTableShowsEachEntryWithItsSymbolAndAFolderTapOpensIt) {
  auto chooser = present(FileChooserMode::open);
  chooser->tableView->layoutIfNeeded();
  ASSERT_EQ(chooser->tableView->numberOfRows(0), 2);
  auto folder = std::dynamic_pointer_cast<FileChooserCell>(chooser->tableView->cellForRow({0, 0}));
  auto photo = std::dynamic_pointer_cast<FileChooserCell>(chooser->tableView->cellForRow({0, 1}));
  ASSERT_TRUE(folder && photo);
  EXPECT_EQ(folder->nameLabel->text(), "Dogs");
  EXPECT_EQ(folder->symbol(), "folder");
  EXPECT_EQ(folder->accessoryType(), TableViewCellAccessoryType::disclosureIndicator);
  EXPECT_EQ(photo->nameLabel->text(), "beagle.jpg");
  EXPECT_EQ(photo->detailLabel->text(), "1 byte");
  EXPECT_EQ(photo->symbol(), "photo");
  chooser->tableView->userSelectRow({0, 0});
  EXPECT_EQ(chooser->currentFolder(), user.pictures() / "Dogs");
  // The selection is cleared after the tap; otherwise a row of the newly opened folder would look
  // chosen.
  EXPECT_FALSE(chooser->tableView->indexPathForSelectedRow());
}

TEST_F(FileChooser, SavingOffersTheNameAndSaveWritesWhereTheUserIs) {
  auto chooser = present(FileChooserMode::save, "scan.jpg");
  EXPECT_EQ(chooser->nameField->text(), "scan.jpg");
  EXPECT_FALSE(chooser->nameField->isHidden());
  EXPECT_EQ(chooser->confirmButton->title(), "Save");
  EXPECT_FALSE(chooser->confirmButton->isHidden());
  chooser->activateEntry(1);  // a file's name is taken, nothing is written yet
  EXPECT_EQ(chooser->nameField->text(), "beagle.jpg");
  EXPECT_TRUE(delegate->chosen.empty());
  chooser->nameField->userSetText("my dog");
  chooser->confirmButton->sendActions();
  // "my dog" has no extension, so the chooser adds its default one, jpg.
  EXPECT_EQ(delegate->chosen, std::vector<fs::path>{user.pictures() / "my dog.jpg"}) << "the type's extension added";
  // Saving records the folder as last used, just as opening does.
  EXPECT_EQ(UserFolders::lastUsed(), user.pictures());
}

TEST_F(FileChooser, SavingRefusesNamesThatCannotBeFileNamesAndSaysWhy) {
  auto chooser = present(FileChooserMode::save, "scan.jpg");
  // The name ends in .jpg like a picture, so only a look at the disk shows that it cannot be
  // written as a file.
  fs::create_directories(user.pictures() / "album.jpg");
  struct Case {
    std::string name;
    std::string message;
  };
  // Names of blanks count as empty, and 300 letters exceed the 255 bytes that common Linux file
  // systems allow for a name.
  for (const auto& c : std::vector<Case>{
           {"", "Enter a name for the file."},
           {"   ", "Enter a name for the file."},
           {"dogs/scan.jpg", "A file name cannot contain \u201C/\u201D."},
           {"..", "\u201C..\u201D cannot be used as a file name."},
           {std::string(300, 'a'), "This name is too long."},
           {"album.jpg", "\u201Calbum.jpg\u201D is a folder. Choose another name."},
       }) {
    chooser->nameField->userSetText(c.name);
    chooser->confirm();
    EXPECT_EQ(chooser->message(), c.message) << c.name;
    EXPECT_FALSE(alertOver(chooser));
    // Any edit clears the message, even when the new text is no better: "dogs/scan.jpgx" still has
    // a slash, but names are judged only on confirming.
    chooser->nameField->userSetText(c.name + "x");
    EXPECT_EQ(chooser->message(), "") << "a corrected name clears the complaint";
  }
  if (geteuid() != 0) {
    // Without the write right the folder can still be entered and listed, so the refusal has to
    // come when saving.
    fs::permissions(user.pictures() / "Dogs", fs::perms::owner_read | fs::perms::owner_exec);
    chooser->goToFolder(user.pictures() / "Dogs");
    chooser->nameField->userSetText("scan.jpg");
    chooser->confirm();
    EXPECT_EQ(chooser->message(), "You can't save in \u201CDogs\u201D. Choose another folder.");
    fs::permissions(user.pictures() / "Dogs", fs::perms::owner_all);
  }
  // None of the refused names reached the delegate, and the sheet stays up for another try.
  EXPECT_TRUE(delegate->chosen.empty());
  EXPECT_EQ(host->presentedViewController(), chooser);
}

TEST_F(FileChooser, AnExistingFileIsReplacedOnlyAfterTheUserAgrees) {
  auto chooser = present(FileChooserMode::save, "beagle.jpg");
  chooser->confirm();
  auto alert = alertOver(chooser);
  ASSERT_TRUE(alert);
  EXPECT_EQ(alert->title(), "Replace \u201Cbeagle.jpg\u201D?");
  EXPECT_EQ(alert->message(),
            "A file with that name already exists in \u201CPictures\u201D. Replacing it will overwrite its contents.");
  ASSERT_EQ(alert->actions().size(), 2u);
  EXPECT_EQ(alert->actions()[0].title, "Cancel");
  EXPECT_EQ(alert->actions()[1].title, "Replace");
  EXPECT_EQ(alert->actions()[1].style, AlertActionStyle::destructive);
  chooser->cancel();  // Escape while asking leaves the question up
  EXPECT_EQ(host->presentedViewController(), chooser);
  // Index 0 is Cancel: only the question goes away, and the sheet stays with nothing chosen.
  alert->chooseAction(0);
  main->advance(0.5);
  EXPECT_TRUE(delegate->chosen.empty());
  EXPECT_EQ(host->presentedViewController(), chooser);

  // The earlier refusal is not remembered as an answer, so confirming the same name asks again.
  chooser->confirm();
  alertOver(chooser)->chooseAction(1);
  // The choice has been reported by the end of this step; the second advance gives the sheet that
  // the delegate dismisses time to leave.
  main->advance(0.5);
  EXPECT_EQ(delegate->chosen, std::vector<fs::path>{user.pictures() / "beagle.jpg"});
  main->advance(0.5);
  EXPECT_FALSE(host->presentedViewController());
}

TEST_F(FileChooser, AChoiceOrACancelIsHeardOnceAndTheSheetThenDoesNothing) {
  auto chooser = present(FileChooserMode::open);
  // The clock stands still over these three calls, so the later two reach a sheet that is already
  // on its way out. Only the first may be reported.
  chooser->activateEntry(1);
  chooser->activateEntry(1);  // a double click while the sheet goes away
  chooser->cancel();
  main->advance(1.0);
  EXPECT_EQ(delegate->chosen.size(), 1u);
  EXPECT_EQ(delegate->cancels, 0);
  EXPECT_FALSE(host->presentedViewController());

  // The delegate is the same one, so its counts carry on from the part above: the two presses have
  // to raise cancels from 0 to 1.
  chooser = present(FileChooserMode::open);
  chooser->cancelButton->sendActions();
  chooser->cancelButton->sendActions();
  main->advance(1.0);
  EXPECT_EQ(delegate->cancels, 1);
  EXPECT_FALSE(host->presentedViewController());

  // Without a delegate the sheet closes itself.
  chooser = present(FileChooserMode::open);
  chooser->chooserDelegate.reset();
  chooser->activateEntry(1);
  main->advance(1.0);
  EXPECT_FALSE(host->presentedViewController());
}

// Units go up in steps of 1000, not 1024. Small amounts keep one decimal and larger ones none, as
// in 2.4 MB and 812 KB. 999,600 bytes would round to 1000 KB, so it is shown in the next unit as
// 1.0 MB.
TEST(FileSizes, ReadAsAFileListShowsThem) {
  struct Case {
    std::uintmax_t bytes;
    const char* text;
  };
  for (const auto& c : std::vector<Case>{{0, "0 bytes"},
                                         {1, "1 byte"},
                                         {999, "999 bytes"},
                                         {1000, "1.0 KB"},
                                         {812'345, "812 KB"},
                                         {999'600, "1.0 MB"},
                                         {2'400'000, "2.4 MB"},
                                         {1'100'000'000, "1.1 GB"}}) {
    EXPECT_EQ(formattedFileSize(c.bytes), c.text) << c.bytes;
  }
}
