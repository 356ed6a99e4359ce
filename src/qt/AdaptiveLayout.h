#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

// How a screen of a given size arranges itself: the phone column as it is on
// a phone, or, where the room allows, two columns (a picture or banner beside
// the details) and lists kept at a readable width. A layout gives it its own
// size, as "AdaptiveLayout { width: screen.width; height: screen.height }"
// from the "Woofsy" module, and binds to what it answers, so a screen judges
// the room it has (a sheet, the window) rather than the screen's. GUI thread.
class AdaptiveLayout : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(qreal width READ width WRITE setWidth NOTIFY changed)
  Q_PROPERTY(qreal height READ height WRITE setHeight NOTIFY changed)
  // Height over width of the picture the first column shows (0 for none):
  // that column is never wider than the picture can be shown whole.
  Q_PROPERTY(qreal mediaAspect READ mediaAspect WRITE setMediaAspect NOTIFY changed)
  // What the first column shows besides the picture (margins, a switch).
  Q_PROPERTY(qreal mediaChrome READ mediaChrome WRITE setMediaChrome NOTIFY changed)
  Q_PROPERTY(bool twoColumns READ twoColumns NOTIFY changed)
  Q_PROPERTY(qreal mediaWidth READ mediaWidth NOTIFY changed)
  Q_PROPERTY(qreal detailWidth READ detailWidth NOTIFY changed)
  Q_PROPERTY(qreal columnWidth READ columnWidth NOTIFY changed)

 public:
  // A column narrower than a small phone's screen cramps its rows.
  static constexpr qreal kMinColumn = 340;
  // Rows wider than this are hard to read across.
  static constexpr qreal kMaxColumn = 680;
  // A window much taller than wide reads better as one column, a tablet
  // held upright say.
  static constexpr qreal kMaxTwoColumnTallness = 1.4;

  explicit AdaptiveLayout(QObject* parent = nullptr);

  qreal width() const { return width_; }
  void setWidth(qreal width);
  qreal height() const { return height_; }
  void setHeight(qreal height);
  qreal mediaAspect() const { return mediaAspect_; }
  void setMediaAspect(qreal aspect);
  qreal mediaChrome() const { return mediaChrome_; }
  void setMediaChrome(qreal chrome);

  // Whether the screen shows its picture beside its details.
  bool twoColumns() const;
  // The first column's width when there are two, else 0.
  qreal mediaWidth() const;
  // The second column's width when there are two, else the whole width.
  qreal detailWidth() const;
  // The width a single column of rows takes, centred: all of a narrow
  // screen, at most kMaxColumn of a wide one.
  qreal columnWidth() const;


 signals:
  void changed();

 private:
  void update(qreal& field, qreal value);

  qreal width_ = 0;
  qreal height_ = 0;
  qreal mediaAspect_ = 0;
  qreal mediaChrome_ = 0;
};
