/*
 * Drives the photo chooser and the Save As chooser of a launched app with mouse clicks, key events
 * and accessibility actions, then checks the visible texts, the presented controllers and the
 * files on disk. The fixture fills the temporary pictures folder before launch, so the choosers
 * list known entries. Clicks and key presses go through helpers that run the event loop
 * afterwards, so the checks that follow see a settled screen. Sheets are reached through
 * `presentedViewController()`: the screen presents the share sheet or picker, and the share sheet
 * presents the Save As chooser.
 */
#include <gtest/gtest.h>

#include <QAccessible>
#include <QKeyEvent>
#include <QQuickWindow>
#include <filesystem>
#include <fstream>
#include <functional>

#include "AccessibilityProbe.h"
#include "ActivityViewController.h"
#include "AlertController.h"
#include "AppOnScreen.h"
#include "FileChooserViewController.h"
#include "ImagePickerController.h"
#include "ScanResultViewController.h"
#include "ScanViewController.h"
#include "SharedPhotos.h"
#include "UserHome.h"

namespace fs = std::filesystem;

namespace {


// The choosers of a launched app, offscreen, used with the mouse and the
// keyboard, and seen as a screen reader sees them.
class FileChooserOnScreen : public AppOnScreen {
 protected:
  FileChooserOnScreen() {
    fs::copy_file(kNamedDogPhoto, user.pictures() / "dalmatian.jpg");
    // The name ends in .jpg but the content is plain text, so the file is listed like a photo and
    // can only be refused once it is read.
    std::ofstream(user.pictures() / "notes.jpg") << "not a photo";
    fs::create_directories(user.pictures() / "Walks");
    // No screen reader runs beside the tests, so accessibility is switched on by hand. The flag
    // belongs to the whole process, which is why the destructor switches it off again.
    QAccessible::setActive(true);
  }
  ~FileChooserOnScreen() override {
    // The window goes while accessibility is still on. The base destructor resets the same pointer
    // again, which does nothing on an empty one.
    frontEnd.reset();
    QAccessible::setActive(false);
  }

  // The keys go to the window with the focus.
  void launch(std::vector<std::string> arguments = {"woofsy"}) {
    AppOnScreen::launch(std::move(arguments));
    // This `launch` hides the base's, which does not activate the window; without the focus, the
    // key presses of these tests could miss the field or list meant to hear them.
    frontEnd->window()->requestActivate();
    runEventsFor(100);
  }
  // The text item reading `text` inside the topmost presented sheet.
  QQuickItem* sheetText(const QString& text) const {
    QQuickItem* found = nullptr;
    std::function<void(QQuickItem*)> visit = [&](QQuickItem* item) {
      // A hidden or almost transparent item ends the visit for its whole subtree, so texts inside
      // a faded-out sheet are not found.
      if (!item->isVisible() || item->opacity() <= 0.01) return;
      // The walk goes on after a match and a later match overwrites it. When a screen and the
      // sheet above it both read "Cancel", the sheet's item is the one returned.
      if (item->inherits("QQuickText") && item->property("text").toString() == text) found = item;
      for (auto* child : item->childItems()) visit(child);
    };
    visit(frontEnd->window()->contentItem());  // later items are drawn on top
    return found;
  }
  void clickText(const QString& text) {
    auto* item = sheetText(text);
    ASSERT_TRUE(item) << text.toStdString() << " is not on screen: " << texts();
    click(frontEnd->window(), item);
    runEventsFor(700);
  }
  void press(Qt::Key key) {
    // `sendEvent` delivers at once, so press and release have both been handled before the event
    // loop runs. The window passes them to the item with the keyboard focus.
    QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier);
    QCoreApplication::sendEvent(frontEnd->window(), &down);
    QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier);
    QCoreApplication::sendEvent(frontEnd->window(), &up);
    runEventsFor(700);
  }
  std::string tree() const { return AccessibilityProbe::describe(frontEnd->window()).toStdString(); }
  void saveScreenshot(const QString& name) { keepScreenshot(frontEnd->grab(), name); }
  void saveWideScreenshot(const QString& name) {
    frontEnd->window()->resize(800, 844);
    runEventsFor(400);
    saveScreenshot(name);
    // The usual width comes back so that later clicks and checks meet the same layout as before
    // the picture.
    frontEnd->window()->resize(390, 844);
    runEventsFor(300);
  }

  // Initialised from the base's `home`, which is already built when the members of this class are.
  UserHome user{home.path()};
};

// The accessible element of `role` named `name`, as a screen reader finds it.
QAccessibleInterface* accessible(QAccessibleInterface* node, QAccessible::Role role, const QString& name) {
  // An invisible node is skipped with its children. The search is depth first and returns the
  // first match, unlike `sheetText`, which keeps the last.
  if (!node || !node->isValid() || node->state().invisible) return nullptr;
  if (node->role() == role && node->text(QAccessible::Name) == name) return node;
  for (int i = 0; i < node->childCount(); ++i) {
    if (auto* found = accessible(node->child(i), role, name)) return found;
  }
  return nullptr;
}

}  // namespace

TEST_F(FileChooserOnScreen, ThePhotoButtonsChooserRefusesANonPhotoAndClosesForGoodOnAPhoto) {
  launch();
  auto scan = top<ScanViewController>();
  ASSERT_TRUE(scan);
  scan->fromPhotosTapped();
  runEventsFor(900);
  auto picker = std::dynamic_pointer_cast<ImagePickerController>(scan->presentedViewController());
  ASSERT_TRUE(picker);
  QStringList shown = frontEnd->visibleTexts();
  for (const char* text : {"Cancel", "Choose a Photo", "Home", "Pictures", "Walks", "dalmatian.jpg", "notes.jpg"}) {
    EXPECT_TRUE(shown.contains(text)) << text << ": " << texts();
  }
  std::string described = tree();
  // Each fragment holds name and role side by side, so an element with the right name but the
  // wrong role fails.
  for (const char* element : {R"("name":"dalmatian.jpg","role":"listitem")", R"("name":"Cancel","role":"button")",
                              R"("name":"Files","role":"list")", R"("name":"Location","role":"textfield")"}) {
    EXPECT_NE(described.find(element), std::string::npos) << element << " in " << described;
  }
  saveScreenshot("chooser-open.png");
  saveWideScreenshot("chooser-open-wide.png");

  clickText("notes.jpg");
  // `contains` compares whole texts, so this line and the next look for two separate items: the
  // message led by the file's name, and the message alone.
  EXPECT_TRUE(frontEnd->visibleTexts().contains("\u201Cnotes.jpg\u201D: This is not a photo Woofsy can read"))
      << texts();
  EXPECT_TRUE(frontEnd->visibleTexts().contains("This is not a photo Woofsy can read")) << "under its name: " << texts();
  // The refusal must leave the same picker open, ready for another choice.
  EXPECT_EQ(scan->presentedViewController(), picker);
  saveScreenshot("chooser-refused.png");

  clickText("dalmatian.jpg");
  auto result = top<ScanResultViewController>();
  ASSERT_TRUE(result);
  // A sheet that came back late would appear during this wait, before the checks that nothing is
  // presented.
  runEventsFor(1500);
  EXPECT_FALSE(scan->presentedViewController());
  EXPECT_FALSE(result->presentedViewController()) << "nothing reopens over the result";
  EXPECT_FALSE(frontEnd->visibleTexts().contains("Choose a Photo")) << texts();
  EXPECT_TRUE(frontEnd->visibleTexts().contains("Dalmatian")) << texts();
}

TEST_F(FileChooserOnScreen, SaveAsOffersScanJpgEnterSavesAndAnExistingFileIsReplacedOnlyAfterAsking) {
  launch({"woofsy", "--photo", kNamedDogPhoto.string()});
  auto result = top<ScanResultViewController>();
  ASSERT_TRUE(result);

  // The first round saves where no scan.jpg exists; the second finds the one left behind and must
  // ask first.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round == 0 ? "a new file" : "over the saved file");
    result->sharePhoto();
    runEventsFor(700);
    clickText("Save As…");
    auto sheet = std::dynamic_pointer_cast<ActivityViewController>(result->presentedViewController());
    ASSERT_TRUE(sheet);
    auto chooser = std::dynamic_pointer_cast<FileChooserViewController>(sheet->presentedViewController());
    ASSERT_TRUE(chooser);
    QStringList shown = frontEnd->visibleTexts();
    for (const char* text : {"Cancel", "Save As", "Save", "Name", "Walks", "dalmatian.jpg"}) {
      EXPECT_TRUE(shown.contains(text)) << text << ": " << texts();
    }
    std::string described = tree();
    EXPECT_NE(described.find(R"("name":"File name","role":"textfield","value":"scan.jpg")"), std::string::npos)
        << described;
    EXPECT_NE(described.find(R"("name":"Save","role":"button")"), std::string::npos) << described;
    if (round == 0) {
      saveScreenshot("chooser-save.png");
      saveWideScreenshot("chooser-save-wide.png");
    }

    press(Qt::Key_Return);  // the name field has the keyboard
    if (round == 1) {
      ASSERT_TRUE(std::dynamic_pointer_cast<AlertController>(chooser->presentedViewController()));
      EXPECT_TRUE(frontEnd->visibleTexts().contains("Replace \u201Cscan.jpg\u201D?")) << texts();
      saveScreenshot("chooser-replace.png");
      clickText("Replace");
    }
    runEventsFor(700);
    EXPECT_FALSE(result->presentedViewController()) << texts();
    ASSERT_TRUE(fs::exists(user.pictures() / "scan.jpg"));
    EXPECT_GT(fs::file_size(user.pictures() / "scan.jpg"), 1000u);
    std::ofstream(user.pictures() / "scan.jpg") << "an older picture";
  }
  result->sharePhoto();
  runEventsFor(700);
  ASSERT_TRUE(result->presentedViewController());
  press(Qt::Key_Escape);
  EXPECT_FALSE(result->presentedViewController()) << "Escape closes the share sheet";
}

TEST_F(FileChooserOnScreen, TheKeyboardAndAScreenReaderWorkTheChooser) {
  launch();
  auto scan = top<ScanViewController>();
  ASSERT_TRUE(scan);
  scan->fromPhotosTapped();
  runEventsFor(900);
  ASSERT_TRUE(scan->presentedViewController());
  press(Qt::Key_Escape);
  EXPECT_FALSE(scan->presentedViewController());

  // The arrow keys move through the list and Enter opens the row.
  scan->fromPhotosTapped();
  runEventsFor(900);
  auto picker = std::dynamic_pointer_cast<ImagePickerController>(scan->presentedViewController());
  ASSERT_TRUE(picker);
  // Down, Down, Up is a net move of one row, and it must end on Walks for Return to open that
  // folder.
  press(Qt::Key_Down);
  press(Qt::Key_Down);
  press(Qt::Key_Up);
  press(Qt::Key_Return);
  EXPECT_EQ(picker->currentFolder(), user.pictures() / "Walks");
  // Back to the pictures folder, so that the accessible press below has to open Walks by itself.
  picker->goUp();
  runEventsFor(300);

  auto* window = QAccessible::queryAccessibleInterface(frontEnd->window());
  auto* walks = accessible(window, QAccessible::ListItem, "Walks");
  ASSERT_TRUE(walks && walks->actionInterface()) << tree();
  // The press action is what a screen reader triggers: no mouse or key event is involved.
  walks->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
  runEventsFor(500);
  EXPECT_EQ(picker->currentFolder(), user.pictures() / "Walks");
  auto* cancel = accessible(window, QAccessible::Button, "Cancel");
  ASSERT_TRUE(cancel && cancel->actionInterface());
  cancel->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
  runEventsFor(700);
  EXPECT_FALSE(scan->presentedViewController());
}
