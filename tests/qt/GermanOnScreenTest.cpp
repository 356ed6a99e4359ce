// The app in German: the shipped catalogue is complete, and with it loaded
// the screens speak German while what is kept stays English.
#include <gtest/gtest.h>

#include <QFile>
#include <QLocale>
#include <QQuickWindow>
#include <QTranslator>
#include <QXmlStreamReader>

#include "AppOnScreen.h"
#include "Application.h"
#include "BreedNames.h"
#include "Bundle.h"
#include "FrontEnd.h"
#include "HistoryViewController.h"
#include "LLMManager.h"
#include "Localized.h"
#include "NavigationController.h"
#include "PupkinRepository.h"
#include "ScanHistory.h"
#include "ScanResultViewController.h"
#include "ScanViewController.h"
#include "SettingsViewController.h"
#include "SystemLanguageModel.h"
#include "TemporaryHome.h"
#include "TwoDogBeach.h"
#include "Translations.h"
#include "UserSettings.h"
#include "WoofsyClasses.h"

namespace {

const std::string kBoxer = WOOFSY_SHARED_DIR "/photos/dogs/boxer/n02108089_boxer.JPEG";

// Every message of a .ts file that a translator has not finished: no
// translation, an empty one, or one marked unfinished, vanished or obsolete.
QStringList unfinishedMessages(const QString& file) {
  // An unreadable file comes back as an entry of the list, so the test fails instead of taking it
  // for a complete catalogue.
  QFile ts(file);
  if (!ts.open(QIODevice::ReadOnly)) return {"cannot read " + file};
  QStringList unfinished;
  QXmlStreamReader xml(&ts);
  QString context, source;
  bool translated = false;
  while (!xml.atEnd()) {
    xml.readNext();
    // The context's name comes before its messages, so it is kept and put in front of each source
    // text reported from that context.
    if (xml.isStartElement() && xml.name() == QLatin1String("name")) context = xml.readElementText();
    if (xml.isStartElement() && xml.name() == QLatin1String("message")) {
      // Both values start afresh with each message. Otherwise a message without a translation
      // element would inherit the result of the one before it.
      source.clear();
      translated = false;
    }
    if (xml.isStartElement() && xml.name() == QLatin1String("source")) source = xml.readElementText();
    if (xml.isStartElement() && xml.name() == QLatin1String("translation")) {
      // Whatever the type says, its presence marks the message as not finished. The attribute is
      // read first because `readElementText` moves the reader on to the closing tag.
      const bool marked = !xml.attributes().value("type").isEmpty();
      translated = !marked && !xml.readElementText().trimmed().isEmpty();
    }
    // The verdict falls at the closing tag, when source and translation have both been passed.
    // That is also how a message with no translation element is caught.
    if (xml.isEndElement() && xml.name() == QLatin1String("message") && !translated) {
      unfinished << context + ": " + source;
    }
  }
  // A parse error also ends the loop above, so without this line a file broken halfway would pass
  // on the strength of its first half.
  if (xml.hasError()) unfinished << file + ": " + xml.errorString();
  return unfinished;
}

TEST(GermanCatalogue, EveryMessageIsTranslated) {
  QStringList unfinished = unfinishedMessages(WOOFSY_GERMAN_TS);
  EXPECT_TRUE(unfinished.isEmpty()) << unfinished.join("\n").toStdString();
}

TEST(GermanCatalogue, EveryBreedOfTheTableHasAGermanName) {
  QTranslator german;
  // Loaded from the app's resources but not installed, so the lookups below ask this translator
  // directly and the rest of the process stays in English.
  ASSERT_TRUE(german.load(QLocale(QLocale::German), "woofsy", "_",
                          QString::fromStdString((Bundle::main().resourcePath() / "translations").string())));
  PupkinRepository repository;
  QStringList missing;
  for (const auto& identifier : repository.identifiers()) {
    const std::string name = repository.displayName(identifier);
    // `translate` gives an empty string for a text it does not know. All such names are collected,
    // so one run lists every missing breed.
    if (german.translate("Breed", name.c_str()).isEmpty()) missing << QString::fromStdString(name);
  }
  EXPECT_TRUE(missing.isEmpty()) << "add to translations/BreedNames.h and the catalogue: "
                                 << missing.join(", ").toStdString();
}

class GermanOnScreen : public AppOnScreen {
 protected:
  // Installed after the base has reset the process and before a test calls `launch`, so the
  // screens are built with German texts from the start.
  GermanOnScreen() { EXPECT_TRUE(installTranslations(QLocale(QLocale::German, QLocale::Germany))); }
  ~GermanOnScreen() override {
    // The screens go before the catalogue they were drawn with. Translations hold for the whole
    // process, so leaving them installed would turn later tests German.
    frontEnd.reset();
    removeTranslations();
  }

};

}  // namespace

TEST_F(GermanOnScreen, TheScanScreenAndTheSettingsSpeakGerman) {
  launch();
  auto scan = top<ScanViewController>();
  ASSERT_TRUE(scan);
  EXPECT_TRUE(shows("Kamera auf einen Hund richten")) << texts();
  keepScreenshot(frontEnd->grab(), "de-scan.png");
  scan->settingsTapped();
  ASSERT_TRUE(top<SettingsViewController>());
  EXPECT_TRUE(shows("Einstellungen")) << texts();
  EXPECT_TRUE(shows("Verlauf behalten")) << texts();
  keepScreenshot(frontEnd->grab(), "de-settings.png");
}

TEST_F(GermanOnScreen, AResultShowsTheGermanNameWhileTheHistoryKeepsTheEnglishKey) {
  launch({"woofsy", "--photo", kBoxer});
  auto result = top<ScanResultViewController>();
  ASSERT_TRUE(result);
  ASSERT_TRUE(result->historyEntryID);
  EXPECT_EQ(result->breedNameLabel->text(), "Deutscher Boxer");
  EXPECT_TRUE(shows("Deutscher Boxer")) << texts();
  EXPECT_TRUE(shows("Stimmt nicht?")) << texts();
  std::string sure = result->confidenceLabel->text();
  // German writes the decimal comma and puts a no-break space before the percent sign, as in 97,3
  // %. An English number format fails one of these two checks.
  EXPECT_NE(sure.find(','), std::string::npos) << sure;
  EXPECT_NE(sure.find("\u00A0%"), std::string::npos) << sure;
  keepScreenshot(frontEnd->grab(), "de-result.png");

  auto kept = ScanHistory::store()->entry(*result->historyEntryID);
  // Both the lookup's result and the entry inside it are checked before the entry is used.
  ASSERT_TRUE(kept && *kept);
  ASSERT_TRUE((*kept)->topBreed());
  EXPECT_EQ((*kept)->topBreed()->identifier, "boxer");
  // The listed name is still English although the German catalogue is installed; only the screens
  // checked below translate it.
  EXPECT_EQ(ScanHistory::listedName(**kept, BreedNames()), "Boxer");

  navigation()->popViewController(false);
  top<ScanViewController>()->historyTapped();
  ASSERT_TRUE(top<HistoryViewController>());
  EXPECT_TRUE(shows("Deutscher Boxer")) << texts();
  // Only the word for photo is translated; the file's name is data and stays as it is.
  EXPECT_TRUE(shows("Foto · n02108089_boxer.JPEG")) << texts();
}

TEST_F(GermanOnScreen, APhotoOfTwoDogsNamesItsTabsAndItsHistoryRowInGerman) {
  const std::string photo = (home.path() / "zwei-hunde.jpg").string();
  // The picture has to exist before launch, which gets its path as an argument. Two results mean
  // that both dogs were drawn.
  ASSERT_EQ(TwoDogBeach::write(photo).size(), 2u);
  launch({"woofsy", "--photo", photo});
  auto result = top<ScanResultViewController>();
  ASSERT_TRUE(result);
  ASSERT_EQ(result->dogPicker->count(), 2u);
  EXPECT_TRUE(shows("Hund 1") && shows("Hund 2")) << texts();
  // Tabs count from 0 and their spoken names from 1, so `tabs[1]` is dog 2 of 2.
  EXPECT_EQ(result->dogPicker->tabs[1]->accessibleName(), "Hund 2 von 2: Rottweiler");

  navigation()->popViewController(false);
  top<ScanViewController>()->historyTapped();
  ASSERT_TRUE(top<HistoryViewController>());
  // Of the two dogs one gives the row its name, which leaves one to count.
  EXPECT_TRUE(shows("+1 Hund")) << texts();
}

TEST_F(GermanOnScreen, WithTheCatalogueRemovedTheScreensAreEnglishAgain) {
  // Removed before launch, so no screen has been built in German yet.
  removeTranslations();
  // With no catalogue installed, the lookup falls back to the source text.
  EXPECT_EQ(localized("SettingsViewController", "Keep history"), "Keep history");
  launch();
  ASSERT_TRUE(top<ScanViewController>());
  EXPECT_TRUE(shows("Point the camera at a dog")) << texts();
}
