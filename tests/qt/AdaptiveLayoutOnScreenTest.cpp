// The window at a phone's width and wider: the phone column as it is on a
// phone, and on a wide window the screens using the room, with every control
// still whole, apart, named and reached by Tab.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeyEvent>
#include <QQuickWindow>
#include <QRectF>
#include <limits>

#include "AppOnScreen.h"
#include "AccessibilityProbe.h"
#include "AdaptiveLayout.h"
#include "Application.h"
#include "BreedPageViewController.h"
#include "FrontEnd.h"
#include "LLMManager.h"
#include "NavigationController.h"
#include "ScanResultViewController.h"
#include "ScanViewController.h"
#include "SharedPhotos.h"
#include "SystemLanguageModel.h"
#include "TemporaryHome.h"
#include "UserSettings.h"
#include "WoofsyClasses.h"

namespace {

struct RoomCase {
  qreal width, height, mediaAspect, mediaChrome;
  bool twoColumns;
  qreal mediaWidth, detailWidth, columnWidth;
};

TEST(AdaptiveLayout, ArrangesAScreenByTheRoomItHas) {
  const RoomCase cases[] = {
      // Before its first layout pass a screen has no size: the phone column.
      {0, 0, 0.82, 86, false, 0, 0, 0},
      {390, 844, 0.82, 86, false, 0, 390, 390},
      // The narrowest window that takes two columns, and one just short of it.
      {680, 600, 0.82, 86, true, 340, 340, 680},
      {679, 600, 0.82, 86, false, 0, 679, 679},
      {800, 844, 0.82, 86, true, 400, 400, 680},
      {1280, 844, 0.82, 86, true, 640, 640, 680},
      // A short window: the photo as wide as the height shows it whole.
      {1280, 560, 0.82, 86, true, 578, 702, 680},
      // A large one: the details keep a readable column, the photo the rest.
      {1920, 1080, 0.82, 86, true, 1212, 708, 680},
      // A window so short that the photo would shrink below a column.
      {1000, 300, 0.82, 86, true, 340, 660, 680},
      // Upright like a tablet: one column, kept readable.
      {800, 1280, 0.82, 86, false, 0, 800, 680},
      // No picture: the columns share the width.
      {1280, 844, 0, 0, true, 640, 640, 680},
  };
  for (const auto& room : cases) {
    AdaptiveLayout layout;
    layout.setWidth(room.width);
    layout.setHeight(room.height);
    layout.setMediaAspect(room.mediaAspect);
    layout.setMediaChrome(room.mediaChrome);
    SCOPED_TRACE(testing::Message() << room.width << "x" << room.height << " aspect " << room.mediaAspect);
    EXPECT_EQ(layout.twoColumns(), room.twoColumns);
    EXPECT_EQ(layout.mediaWidth(), room.mediaWidth);
    EXPECT_EQ(layout.detailWidth(), room.detailWidth);
    EXPECT_EQ(layout.columnWidth(), room.columnWidth);
  }
}

TEST(AdaptiveLayout, TellsItsBindingsOnlyWhenTheRoomChanges) {
  AdaptiveLayout layout;
  int changes = 0;
  QObject::connect(&layout, &AdaptiveLayout::changed, [&changes] { ++changes; });
  layout.setWidth(1280);
  layout.setWidth(1280);
  layout.setHeight(std::numeric_limits<qreal>::quiet_NaN());  // a broken binding reads as no room
  EXPECT_EQ(changes, 1);
  EXPECT_FALSE(layout.twoColumns());
}

struct Element {
  QString role;
  QString name;
  QRectF rect;  // in the window
  bool focused = false;
};

class AdaptiveOnScreen : public AppOnScreen {
 protected:
  AdaptiveOnScreen() { QAccessible::setActive(true); }
  ~AdaptiveOnScreen() override {
    frontEnd.reset();
    QAccessible::setActive(false);
  }

  void resize(int width, int height) {
    frontEnd->window()->resize(width, height);
    runEventsFor(500);
  }

  // What a screen reader finds, placed in the window.
  std::vector<Element> elements() const {
    auto tree = QJsonDocument::fromJson(AccessibilityProbe::describe(frontEnd->window())).object();
    QJsonObject window = tree["window"].toObject();
    std::vector<Element> found;
    for (const auto& value : tree["elements"].toArray()) {
      QJsonObject element = value.toObject();
      QRectF rect(element["x"].toDouble() - window["x"].toDouble(), element["y"].toDouble() - window["y"].toDouble(),
                  element["width"].toDouble(), element["height"].toDouble());
      found.push_back({element["role"].toString(), element["name"].toString(), rect, element["focused"].toBool()});
    }
    return found;
  }
  QRectF where(const QString& role, const QString& name) const {
    for (const auto& element : elements()) {
      if (element.role == role && element.name == name) return element.rect;
    }
    ADD_FAILURE() << "no " << role.toStdString() << " \"" << name.toStdString() << "\" on screen: " << described();
    return {};
  }
  QRectF whereText(const QString& text) const {
    auto* item = findText(frontEnd->window(), text);
    if (!item) {
      ADD_FAILURE() << "\"" << text.toStdString() << "\" is not on screen";
      return {};
    }
    return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
  }
  std::string described() const {
    std::string text;
    for (const auto& element : elements()) {
      QRectF r = element.rect;
      text += "\n  " + element.role.toStdString() + " \"" + element.name.toStdString() + "\" " +
              std::to_string(int(r.x())) + "," + std::to_string(int(r.y())) + " " + std::to_string(int(r.width())) +
              "x" + std::to_string(int(r.height()));
    }
    return text;
  }

  // The controls a person can reach on the window: each whole inside it and
  // none lying over another.
  void expectControlsWholeAndApart() const {
    QRectF window(0, 0, frontEnd->window()->width(), frontEnd->window()->height());
    std::vector<Element> controls;
    for (const auto& element : elements()) {
      if (element.role != "button" && element.role != "checkbox" && element.role != "textfield") continue;
      if (!element.rect.intersects(window)) continue;  // scrolled out of view
      controls.push_back(element);
    }
    ASSERT_FALSE(controls.empty()) << described();
    for (std::size_t i = 0; i < controls.size(); ++i) {
      // Across, nothing may be cut off; downwards a list scrolls.
      EXPECT_GE(controls[i].rect.left(), 0) << controls[i].name.toStdString() << described();
      EXPECT_LE(controls[i].rect.right(), window.right()) << controls[i].name.toStdString() << described();
      for (std::size_t j = i + 1; j < controls.size(); ++j) {
        EXPECT_FALSE(controls[i].rect.intersects(controls[j].rect))
            << controls[i].name.toStdString() << " lies over " << controls[j].name.toStdString() << described();
      }
    }
  }

  // The names Tab visits, from wherever the focus is.
  QStringList tabRound(int presses) {
    QStringList visited;
    for (int i = 0; i < presses; ++i) {
      QKeyEvent down(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
      QCoreApplication::sendEvent(frontEnd->window(), &down);
      QKeyEvent up(QEvent::KeyRelease, Qt::Key_Tab, Qt::NoModifier);
      QCoreApplication::sendEvent(frontEnd->window(), &up);
      runEventsFor(150);
      for (const auto& element : elements()) {
        if (element.focused) visited.append(element.name);
      }
    }
    return visited;
  }

  void saveScreenshot(const QString& name) { keepScreenshot(frontEnd->grab(), name); }

};

}  // namespace

TEST_F(AdaptiveOnScreen, TheResultStacksThePhotoOnAPhoneAndSetsTheDetailsBesideItOnAWideWindow) {
  launch({"woofsy", "--photo", kNamedDogPhoto.string()});
  ASSERT_TRUE(top<ScanResultViewController>());

  // As on a phone: the photo across the screen, the name and the details under it.
  QRectF photo = where("button", "Photo");
  QRectF name = whereText("Dalmatian");
  EXPECT_NEAR(photo.width(), 390 - 32, 1);
  EXPECT_GE(name.top(), photo.bottom());
  EXPECT_GE(whereText("About").top(), name.bottom());
  saveScreenshot("adaptive-result-390.png");

  for (int width : {800, 1280}) {
    SCOPED_TRACE(width);
    resize(width, 844);
    photo = where("button", "Photo");
    name = whereText("Dalmatian");
    QRectF about = whereText("About");
    // Beside, not below: the name starts level with the photo, right of it,
    // and the details follow the name in their own column.
    EXPECT_GE(name.left(), photo.right()) << described();
    EXPECT_LT(name.top(), photo.center().y());
    EXPECT_GE(about.left(), photo.right());
    EXPECT_LT(about.top(), photo.bottom()) << "the details start beside the photo";
    // The photo whole on the window, and the room used.
    EXPECT_GE(photo.left(), 0);
    EXPECT_LE(photo.bottom(), 844);
    EXPECT_GE(photo.width(), width / 2 - 40);
    expectControlsWholeAndApart();
    saveScreenshot(QString("adaptive-result-%1.png").arg(width));
  }

  // Back to a phone's width: the phone column again.
  resize(390, 844);
  photo = where("button", "Photo");
  EXPECT_GE(whereText("Dalmatian").top(), photo.bottom());
}

TEST_F(AdaptiveOnScreen, TabVisitsThePhotoThenTheNameInEitherLayout) {
  launch({"woofsy", "--photo", kNamedDogPhoto.string()});
  ASSERT_TRUE(top<ScanResultViewController>());
  for (int width : {390, 1280}) {
    SCOPED_TRACE(width);
    resize(width, 844);
    // The photo, its switch, then the name: the order of the phone column,
    // whichever way the screen is laid out.
    QStringList visited = tabRound(8);
    qsizetype photo = visited.indexOf("Photo");
    ASSERT_GE(photo, 0) << visited.join(", ").toStdString();
    EXPECT_EQ(visited.mid(photo, 3), QStringList({"Photo", "Why this breed", "Say the name"}))
        << visited.join(", ").toStdString();
  }
}

TEST_F(AdaptiveOnScreen, ABreedPageSetsItsBannerBesideTheDetailsOnAWideWindow) {
  launch();
  ASSERT_TRUE(top<ScanViewController>());
  navigation()->pushViewController(std::make_shared<BreedPageViewController>("bernese_mountain_dog"), false);
  ASSERT_TRUE(top<BreedPageViewController>());
  QRectF compare = where("button", "Compare with…");
  EXPECT_GE(whereText("About").top(), compare.bottom()) << "on a phone the details follow the banner";

  resize(1280, 844);
  compare = where("button", "Compare with…");
  QRectF about = whereText("About");
  EXPECT_GE(about.left(), compare.right()) << described();
  EXPECT_LT(about.top(), compare.bottom());
  expectControlsWholeAndApart();
  saveScreenshot("adaptive-breed-1280.png");
}

TEST_F(AdaptiveOnScreen, AWideWindowKeepsSheetsToACentredColumn) {
  launch({"woofsy", "--photo", kNamedDogPhoto.string()});
  auto result = top<ScanResultViewController>();
  ASSERT_TRUE(result);
  resize(1280, 844);
  result->sharePhoto();
  runEventsFor(700);
  QRectF cancel = where("button", "Cancel");
  qreal column = AdaptiveLayout::kMaxColumn;
  EXPECT_GE(cancel.left(), (1280 - column) / 2) << described();
  EXPECT_LE(cancel.right(), (1280 + column) / 2);
  EXPECT_NEAR(cancel.center().x(), 640, 2);
  saveScreenshot("adaptive-share-1280.png");
}

// The smallest window the app allows still shows every control whole and
// apart, on the scan screen and on a result.
TEST_F(AdaptiveOnScreen, AtTheSmallestSizeNoControlIsCutOffOrLiesOverAnother) {
  launch({"woofsy", "--photo", kNamedDogPhoto.string()});
  ASSERT_TRUE(top<ScanResultViewController>());
  QSize smallest = frontEnd->window()->minimumSize();
  ASSERT_GE(smallest.width(), 320);
  resize(smallest.width(), smallest.height());
  ASSERT_EQ(frontEnd->window()->size(), smallest);
  {
    SCOPED_TRACE("result");
    expectControlsWholeAndApart();
  }
  saveScreenshot("adaptive-result-smallest.png");
  navigation()->popViewController(false);
  ASSERT_TRUE(top<ScanViewController>());
  {
    SCOPED_TRACE("scan");
    expectControlsWholeAndApart();
  }
  saveScreenshot("adaptive-scan-smallest.png");
}
