// With the German catalogue loaded, every text a screen shows comes from the
// catalogue (a translation, its %1 filled in with whatever) or is the user's
// own data (a file's name, a size). A text shown as it is written in the
// code, without going through the catalogue, fails here with its words.
#include <gtest/gtest.h>

#include <QFile>
#include <QLocale>
#include <QRegularExpression>
#include <QXmlStreamReader>
#include <filesystem>
#include <fstream>

#include "ActivityViewController.h"
#include "AppOnScreen.h"
#include "FileChooserViewController.h"
#include "ImagePickerController.h"
#include "PupkinRepository.h"
#include "ScanResultViewController.h"
#include "ScanViewController.h"
#include "SettingsViewController.h"
#include "SharedPhotos.h"
#include "Translations.h"
#include "UserHome.h"

namespace fs = std::filesystem;

namespace {

// Every translation of the catalogue as a pattern its shown text matches.
std::vector<QRegularExpression> catalogueTexts() {
  std::vector<QRegularExpression> patterns;
  QFile ts(WOOFSY_GERMAN_TS);
  if (!ts.open(QIODevice::ReadOnly)) return patterns;
  QXmlStreamReader xml(&ts);
  while (!xml.atEnd()) {
    xml.readNext();
    if (!xml.isStartElement() || xml.name() != QLatin1String("translation")) continue;
    const QString translation = xml.readElementText();
    // As written, and in capitals, as a section title shows it.
    for (const QString& shown : {translation, translation.toUpper()}) {
      QString text = QRegularExpression::escape(shown);
      text.replace(QRegularExpression(R"(\\?%\d)"), "(.+)");
      patterns.emplace_back("^" + text + "$", QRegularExpression::DotMatchesEverythingOption);
    }
  }
  return patterns;
}

class CatalogueOnScreen : public AppOnScreen {
 protected:
  CatalogueOnScreen() {
    EXPECT_TRUE(installTranslations(QLocale(QLocale::German, QLocale::Germany)));
    fs::copy_file(kNamedDogPhoto, user.pictures() / "dalmatian.jpg");
    std::ofstream(user.pictures() / "notes.jpg") << "not a photo";
    fs::create_directories(user.pictures() / "Walks");
  }
  ~CatalogueOnScreen() override {
    frontEnd.reset();
    removeTranslations();
  }

  // The texts on screen that are neither from the catalogue nor in `data`.
  std::vector<std::string> textsNotFromTheCatalogue(const std::vector<std::string>& data) const {
    static const std::vector<QRegularExpression> catalogue = catalogueTexts();
    static const QRegularExpression size(R"(^\d+(,\d)? (KB|MB|GB|TB)$)");
    static const QRegularExpression word(R"(\p{L})");
    std::vector<std::string> foreign;
    static const QRegularExpression signs(R"(^[\s‹›▾•]+|[\s‹›▾•]+$)");
    for (QString text : frontEnd->visibleTexts()) {
      text.remove(signs);  // a chooser's ▾, a back button's ‹
      if (std::find(data.begin(), data.end(), text.toStdString()) != data.end()) continue;
      // A size, or a sign that is no word (a chevron, a bullet).
      if (size.match(text).hasMatch() || !word.match(text).hasMatch()) continue;
      bool known = std::any_of(catalogue.begin(), catalogue.end(),
                               [&](const QRegularExpression& pattern) { return pattern.match(text).hasMatch(); });
      if (!known) foreign.push_back(text.toStdString());
    }
    return foreign;
  }
  void expectOnlyTheCatalogue(const char* where, const std::vector<std::string>& data = {}) {
    runEventsFor(700);
    EXPECT_EQ(textsNotFromTheCatalogue(data), std::vector<std::string>{}) << where << ": " << texts();
  }

  UserHome user{home.path()};
  const std::vector<std::string> files{"Walks", "dalmatian.jpg", "notes.jpg"};
  // The breed table's texts stay English (there is no German version of
  // them); a result behind a sheet shows them.
  static std::vector<std::string> breedTexts(const std::string& identifier) {
    std::vector<std::string> texts;
    if (auto d = PupkinRepository().details(identifier)) {
      texts = {d->name, d->description, d->personality, d->height, d->weight, d->origin, d->litterSize, d->lifeSpan};
    }
    return texts;
  }
};

}  // namespace

TEST_F(CatalogueOnScreen, ThePhotoChooserSpeaksOnlyTheCatalogue) {
  launch();
  auto scan = top<ScanViewController>();
  ASSERT_TRUE(scan);
  expectOnlyTheCatalogue("the scan screen");
  scan->fromPhotosTapped();
  runEventsFor(700);
  auto picker = std::dynamic_pointer_cast<ImagePickerController>(scan->presentedViewController());
  ASSERT_TRUE(picker);
  expectOnlyTheCatalogue("the chooser", files);
  picker->finishPicking(user.pictures() / "notes.jpg");
  expectOnlyTheCatalogue("a file that is no photo", files);
  picker->goToFolder(user.pictures() / "Walks");
  expectOnlyTheCatalogue("a folder without photos", files);
  picker->nextFilter();
  expectOnlyTheCatalogue("every file", files);
  picker->goToLocation("/no/such/place");
  expectOnlyTheCatalogue("a place that is not there", files);
}

TEST_F(CatalogueOnScreen, SaveAsAndTheShareSheetSpeakOnlyTheCatalogue) {
  launch({"woofsy", "--photo", kNamedDogPhoto.string()});
  auto result = top<ScanResultViewController>();
  ASSERT_TRUE(result);
  result->sharePhoto();
  auto sheet = std::dynamic_pointer_cast<ActivityViewController>(result->presentedViewController());
  ASSERT_TRUE(sheet);
  auto data = breedTexts("dalmatian");
  data.push_back("scan.jpg");
  expectOnlyTheCatalogue("the share sheet", data);
  sheet->chooseSaveDestination();
  auto chooser = std::dynamic_pointer_cast<FileChooserViewController>(sheet->presentedViewController());
  ASSERT_TRUE(chooser);
  data.insert(data.end(), files.begin(), files.end());
  expectOnlyTheCatalogue("Save As", data);
  chooser->nameField->userSetText("a/b");
  chooser->confirm();
  expectOnlyTheCatalogue("a name with a slash", data);
  chooser->nameField->userSetText("Walks");
  chooser->confirm();
  expectOnlyTheCatalogue("a name that is a folder", data);
}

TEST_F(CatalogueOnScreen, TheSettingsSpeakOnlyTheCatalogue) {
  launch();
  auto scan = top<ScanViewController>();
  ASSERT_TRUE(scan);
  scan->settingsTapped();
  ASSERT_TRUE(top<SettingsViewController>());
  expectOnlyTheCatalogue("the settings");
}
