#pragma once

#include <QPointer>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>
#include <memory>

class CaptureVideoPreviewLayer;
class LayerView;

// Draws the live layers of a LayerView (the camera preview) in a layout, as
// "PreviewLayer { view: controller.outlet(...) }" from the "Woofsy" module.
// Frames arrive on the camera's thread; each only marks the item for a
// repaint on the GUI thread (several frames between two paints collapse into
// one), so the camera and capture queues never wait for the screen. The item
// reports its size back to the view, which is when the screen lays out.
// GUI thread.
class PreviewLayerItem : public QQuickPaintedItem {
  Q_OBJECT
  QML_NAMED_ELEMENT(PreviewLayer)
  Q_PROPERTY(QObject* view READ view WRITE setView NOTIFY viewChanged)
  Q_PROPERTY(bool hasPicture READ hasPicture NOTIFY hasPictureChanged)
  // A camera needs a moment to deliver its first frame; only a picture still
  // missing after that is worth telling the user about.
  Q_PROPERTY(bool pictureOverdue READ pictureOverdue NOTIFY pictureOverdueChanged)

 public:
  explicit PreviewLayerItem(QQuickItem* parent = nullptr);
  ~PreviewLayerItem() override;

  QObject* view() const { return viewProxy_; }
  void setView(QObject* view);
  bool hasPicture() const { return hasPicture_; }
  bool pictureOverdue() const { return pictureOverdue_; }
  static constexpr int kFirstPictureGraceMilliseconds = 2500;

  void paint(QPainter* painter) override;

 signals:
  void viewChanged();
  void hasPictureChanged();
  void pictureOverdueChanged();

 protected:
  void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;

 private:
  struct FrameRelay;
  void attachLayers();
  void detachLayers();
  void reportBounds();

  QPointer<QObject> viewProxy_;
  std::shared_ptr<LayerView> layerView_;
  std::shared_ptr<CaptureVideoPreviewLayer> layer_;
  std::shared_ptr<FrameRelay> relay_;
  int observerToken_ = -1;
  bool hasPicture_ = false;
  bool pictureOverdue_ = false;
};
