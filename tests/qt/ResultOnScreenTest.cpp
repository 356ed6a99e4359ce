/*
 * Starts the app with a photo on its command line and checks the screen it leads to: a named
 * breed, a mixed breed, or an alert. The photos go through the app's own recognition, so the
 * expected names and percentages depend on its models. Language model replies come from a local
 * stub server that must be set up before launching, since the app finds it through environment
 * variables. Checks read the visible texts, the accessibility tree and grabbed images, after the
 * event loop has run long enough for animations to end.
 */
#include <gtest/gtest.h>

#include <QAccessible>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQuickWindow>
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QRegularExpression>
#include <unistd.h>
#include <cstdlib>

#include "AIModelTableViewCell.h"
#include "ActivityViewController.h"
#include "AlertController.h"
#include "Application.h"
#include "AppOnScreen.h"
#include "FrontEnd.h"
#include "GalleryViewController.h"
#include "AccessibilityProbe.h"
#include "LLMManager.h"
#include "NavigationController.h"
#include "ScanResultViewController.h"
#include "SharedPhotos.h"
#include "StubLanguageModelServer.h"
#include "SystemLanguageModel.h"
#include "TemporaryHome.h"
#include "UserSettings.h"
#include "WoofsyClasses.h"

namespace {

const std::string kShared = WOOFSY_SHARED_DIR;
// 70.6 % sure with one view, 76.3 % with three.
const std::string kBorderCollie = kShared + "/photos/dogs/border_collie/n02106166_Border_collie.JPEG";
const std::string kMixed = kShared + "/photos/dogs/unknown_breed/coral_pets.jpg";
const std::string kNoDog = kShared + "/photos/other/coral_bird.bmp";

// The result screen of `woofsy --photo FILE`, drawn offscreen.
class ResultOnScreen : public AppOnScreen {
 protected:
  // Accessibility is switched on before any window exists; accessibleNames() depends on it.
  ResultOnScreen() { QAccessible::setActive(true); }
  ~ResultOnScreen() override {
    // The window goes before accessibility is switched off, and before `server`, which is
    // destroyed after this body.
    frontEnd.reset();
    QAccessible::setActive(false);
    // Environment variables last as long as the process, so a later test would otherwise find a
    // model configured.
    unsetenv("WOOFSY_LLM_URL");
    unsetenv("WOOFSY_LLM_MODEL");
  }

  void useStubModel(const std::string& answer) {
    server.setModels({"stub-model"});
    server.setChatContent(answer);
    setenv("WOOFSY_LLM_URL", server.url().c_str(), 1);
    setenv("WOOFSY_LLM_MODEL", "stub-model", 1);
    // The default model is dropped after the variables are set, so that the next request for it
    // picks up the stub's address. The check that follows proves the stub answers before the app
    // depends on it.
    SystemLanguageModel::resetDefaultForTesting();
    ASSERT_TRUE(SystemLanguageModel::defaultModel()->checkAvailability(5).isAvailable());
  }

  std::shared_ptr<ScanResultViewController> resultScreen() const {
    auto nav = navigation();
    // Null while there is no navigation controller and also while another screen is on top, so it
    // can be polled during a launch.
    return nav ? std::dynamic_pointer_cast<ScanResultViewController>(nav->topViewController()) : nullptr;
  }

  // Launches with --photo and waits for what the photo leads to.
  void launchWithPhoto(const std::string& photo, bool expectResult = true) {
    frontEnd = std::make_unique<FrontEnd>();
    Application::shared().launch({"woofsy", "--photo", photo}, "AppDelegate");
    ASSERT_TRUE(frontEnd->show());
    QElapsedTimer timer;
    timer.start();
    // Two endings count as arrival: a visible result screen, or, when no result is expected,
    // anything presented over the top controller. Both are polled because recognition finishes at
    // no fixed time.
    auto arrived = [&] {
      auto nav = navigation();
      if (!nav || !nav->topViewController()) return false;
      return expectResult ? resultScreen() && resultScreen()->isVisible()
                          : nav->topViewController()->presentedViewController() != nullptr;
    };
    while (!arrived() && timer.elapsed() < 30000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    ASSERT_TRUE(arrived());
    // Lets the transition finish, so texts and screenshots show the settled screen.
    runEventsFor(900);
  }

  QString texts() const { return frontEnd->visibleTexts().join(" | "); }
  // What a screen reader finds on the screen.
  QStringList accessibleNames() const {
    QStringList names;
    auto tree = QJsonDocument::fromJson(AccessibilityProbe::describe(frontEnd->window())).object();
    for (const auto& element : tree["elements"].toArray()) names.append(element.toObject()["name"].toString());
    return names;
  }

  void saveScreenshot(const QString& name) { keepScreenshot(frontEnd->grab(), name); }
  // The whole screen at once, in a window tall enough for every row.
  void saveTallScreenshot(const QString& name, int height) {
    // The usual 390 x 844 is restored afterwards, so checks that follow a tall screenshot see the
    // normal window.
    frontEnd->window()->resize(390, height);
    runEventsFor(500);
    saveScreenshot(name);
    frontEnd->window()->resize(390, 844);
    runEventsFor(300);
  }

  StubLanguageModelServer server;
};

}  // namespace

TEST_F(ResultOnScreen, ADogPhotoShowsThePhotoTheNameAndTheDetailCard) {
  launchWithPhoto(kNamedDogPhoto);
  QStringList shown = frontEnd->visibleTexts();
  EXPECT_TRUE(shown.contains("Scan Result")) << texts().toStdString();
  EXPECT_TRUE(shown.contains("Dalmatian"));
  EXPECT_TRUE(shown.contains("About"));
  // The list is compared by whole entries, so this needs a text item reading exactly "how sure",
  // not a sentence containing it.
  EXPECT_TRUE(shown.contains("how sure"));
  EXPECT_FALSE(shown.contains("likely")) << "the photo reads 99.8 %";
  EXPECT_FALSE(shown.contains("Get AI Insights")) << "no model is configured";
  ASSERT_TRUE(resultScreen()->imageView->image());
  saveScreenshot("result-confident.png");
  saveTallScreenshot("result-confident-full.png", 1500);
}

TEST_F(ResultOnScreen, ANameTheModelsAreNotSureOfIsFollowedByLikely) {
  launchWithPhoto(kBorderCollie);
  QStringList shown = frontEnd->visibleTexts();
  EXPECT_TRUE(shown.contains("Border Collie")) << texts().toStdString();
  // "likely" has to be a text of its own beside the name; "Border Collie likely" in one item would
  // fail both checks.
  EXPECT_TRUE(shown.contains("likely"));
  EXPECT_TRUE(shown.contains("how sure"));
  EXPECT_TRUE(accessibleNames().contains("Border Collie")) << "the name is read as it stands";
  saveScreenshot("result-likely.png");
}

TEST_F(ResultOnScreen, WhyThisBreedLaysTheHeatMapOverThePhotoWithItsLegend) {
  launchWithPhoto(kNamedDogPhoto);
  EXPECT_TRUE(frontEnd->visibleTexts().contains("Why this breed")) << texts().toStdString();
  EXPECT_FALSE(frontEnd->visibleTexts().contains("more evidence")) << "off on arrival";
  // Taken before the switch is touched, as the reference for the colour comparison below.
  QImage before = frontEnd->grab();
  resultScreen()->heatMap->toggle->userToggle(true);
  runEventsFor(900);
  EXPECT_TRUE(frontEnd->visibleTexts().contains("more evidence")) << texts().toStdString();
  QImage after = frontEnd->grab();
  // The middle of the photo: the same place, now tinted.
  QPoint middle(195, 200);
  // The point is in window units, 195 being half of the 390 width, while a grabbed image is in
  // device pixels. At a ratio of 2 it becomes (390, 400), still the same spot.
  EXPECT_NE(before.pixelColor(middle * before.devicePixelRatio()), after.pixelColor(middle * after.devicePixelRatio()));
  resultScreen()->heatMap->toggle->userToggle(false);
  runEventsFor(900);
  EXPECT_FALSE(frontEnd->visibleTexts().contains("more evidence"));
}

// A boxer half a beach's height, low on its right: found and named,
// and "Why this breed" lays its heat over the whole photo.
TEST_F(ResultOnScreen, ASmallDogInAWideSceneIsFoundNamedAndItsHeatShown) {
  QImage scene(QString::fromStdString(kShared + "/photos/other/inet_n09428293_seashore.JPEG"));
  QImage dog(QString::fromStdString(kShared + "/photos/dogs/boxer/n02108089_boxer.JPEG"));
  ASSERT_FALSE(scene.isNull() || dog.isNull());
  // A fixed width of 900 makes the placing predictable, and RGB32 is a format QPainter can draw on
  // whatever the file was stored as.
  scene = scene.scaledToWidth(900, Qt::SmoothTransformation).convertToFormat(QImage::Format_RGB32);
  dog = dog.scaledToHeight(scene.height() / 2, Qt::SmoothTransformation);
  {
    // The inner block ends the painter, and with it the drawing, before the image is saved.
    QPainter painter(&scene);
    // The dog's left edge is at 900 * 11 / 20 = 495, right of the middle, and its lower edge is 10
    // pixels above the bottom.
    painter.drawImage(QPoint(scene.width() * 11 / 20, scene.height() - dog.height() - 10), dog);
  }
  // The process number keeps test programs running side by side from overwriting each other's
  // photo.
  const QString photo = QDir::temp().filePath(QString("woofsy-small-dog-%1.jpg").arg(::getpid()));
  ASSERT_TRUE(scene.save(photo, "JPG", 92));
  launchWithPhoto(photo.toStdString());
  // Removed as soon as the result is shown, so the heat map switched on later has to work without
  // the file.
  QFile::remove(photo);
  EXPECT_TRUE(frontEnd->visibleTexts().contains("Boxer")) << texts().toStdString();
  EXPECT_FALSE(frontEnd->visibleTexts().contains("Mixed Breed")) << "named, not a mix";
  saveScreenshot("result-small-dog.png");

  resultScreen()->heatMap->toggle->userToggle(true);
  runEventsFor(900);
  EXPECT_TRUE(frontEnd->visibleTexts().contains("more evidence")) << texts().toStdString();
  saveScreenshot("result-heatmap-scene.png");
}

TEST_F(ResultOnScreen, AHardPhotoShowsMixedBreedWithFivePercentages) {
  launchWithPhoto(kMixed);
  QStringList shown = frontEnd->visibleTexts();
  EXPECT_TRUE(shown.contains("Mixed Breed")) << texts().toStdString();
  EXPECT_TRUE(shown.contains("Closest matches"));
  EXPECT_FALSE(shown.contains("how sure")) << "a mix has its bars in the row";
  // Drawn as five bars, each with its percentage ...
  EXPECT_EQ(shown.filter(QRegularExpression("^\\d+\\.\\d%$")).size(), 5) << texts().toStdString();
  // ... and read out as one line.
  QString list;
  // The spoken version is recognised by its closing "%)". Five entries in one string have four
  // separators between them, which the two counts below confirm.
  for (const auto& name : accessibleNames()) {
    if (name.contains("%)")) list = name;
  }
  EXPECT_EQ(list.count("%)"), 5) << list.toStdString();
  EXPECT_EQ(list.count(", "), 4);
  saveScreenshot("result-mixed.png");
}

TEST_F(ResultOnScreen, TheOfferWritesTheProfileShownAsPlainText) {
  // Two of the six facts carry HTML tags, to see what the screen does with markup in a model's
  // reply.
  DogFacts facts{"A merry <b>scent</b> hound.", "An active family.", "Measured meals.", "Ears and hips.",
                 "An hour a day.", "Follows <a href=\"http://x\">its nose</a> anywhere."};
  // Must come before the launch: the screen offers insights when a model is configured.
  useStubModel(facts.encoded());
  launchWithPhoto(kNamedDogPhoto);
  EXPECT_TRUE(frontEnd->visibleTexts().contains("Get AI Insights")) << texts().toStdString();
  saveTallScreenshot("result-offer-full.png", 1500);

  auto offer = std::dynamic_pointer_cast<AIModelTableViewCell>(resultScreen()->tableView->cellForRow({0, 1}));
  ASSERT_TRUE(offer);
  // The tap starts the request to the stub server; the reply arrives through the event loop, hence
  // the polling.
  offer->overlayView->tap();
  QElapsedTimer timer;
  timer.start();
  while (!resultScreen()->generatedFacts() && timer.elapsed() < 10000) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  ASSERT_TRUE(resultScreen()->generatedFacts());
  // Tall enough to have all six sections in view at once, since the check reads visible texts.
  frontEnd->window()->resize(390, 2000);
  runEventsFor(700);
  QStringList shown = frontEnd->visibleTexts();
  for (const char* title : {"Overview", "Home & Owner", "Diet", "Health", "Exercise", "Fun Fact"}) {
    EXPECT_TRUE(shown.contains(title)) << title;
  }
  // Markup from the model is shown as it came, never interpreted.
  EXPECT_TRUE(shown.contains("A merry <b>scent</b> hound.")) << texts().toStdString();
  EXPECT_TRUE(shown.contains("Follows <a href=\"http://x\">its nose</a> anywhere."));
  saveScreenshot("result-profile-full.png");
}

TEST_F(ResultOnScreen, ThePhotoOpensFullScreenAndTheShareSheetOffersItsChoices) {
  launchWithPhoto(kNamedDogPhoto);
  resultScreen()->sharePhoto();
  runEventsFor(700);
  QStringList shown = frontEnd->visibleTexts();
  for (const char* choice : {"scan.jpg", "Save As…", "Copy Image", "Open With…", "Cancel"}) {
    EXPECT_TRUE(shown.contains(choice)) << choice << ": " << texts().toStdString();
  }
  saveScreenshot("result-share.png");
  auto sheet = std::dynamic_pointer_cast<ActivityViewController>(resultScreen()->presentedViewController());
  ASSERT_TRUE(sheet);
  // The sheet has to be gone before the photo is tapped, or the presented controller found next
  // could still be the sheet.
  sheet->cancelButton->sendActions();
  runEventsFor(700);
  EXPECT_FALSE(resultScreen()->presentedViewController());

  resultScreen()->imageView->tap();
  runEventsFor(700);
  ASSERT_TRUE(std::dynamic_pointer_cast<GalleryViewController>(resultScreen()->presentedViewController()));
  saveScreenshot("result-photo.png");
}

TEST_F(ResultOnScreen, APhotoWithoutADogShowsNoResults) {
  // With `false` the launch waits for something presented, because this photo never leads to a
  // result screen.
  launchWithPhoto(kNoDog, false);
  auto alert = std::dynamic_pointer_cast<AlertController>(navigation()->topViewController()->presentedViewController());
  ASSERT_TRUE(alert);
  EXPECT_EQ(alert->title(), "No Results");
  EXPECT_TRUE(frontEnd->visibleTexts().contains(
      "It wasn't possible to find a Dog on this image. Try with another one.")) << texts().toStdString();
}

TEST_F(ResultOnScreen, AFolderGivenAsThePhotoSaysItCannotBeOpenedInsteadOfAborting) {
  // The temporary home is a path that exists but is a folder, so the failure comes from opening it
  // and not from a missing file. It gets its own title, distinct from the "No Results" of a
  // readable photo.
  launchWithPhoto(home.path().string(), false);
  auto alert = std::dynamic_pointer_cast<AlertController>(navigation()->topViewController()->presentedViewController());
  ASSERT_TRUE(alert);
  EXPECT_EQ(alert->title(), "This file could not be opened");
}
