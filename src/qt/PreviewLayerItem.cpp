/*
 * Paints the current frame of a view's last layer and tracks whether a picture has appeared.
 * setView() observes the view, attachLayers() installs a frame handler on the layer, and the
 * handler queues a repaint through the relay; paint() then fetches the layer's current frame
 * itself, so the handler passes on no pixels. The relay's mutex ties the handler to the item's
 * lifetime: the destructor clears the pointer under it.
 */
#include "PreviewLayerItem.h"

#include <QPainter>
#include <QQmlEngine>
#include <QTimer>
#include <atomic>
#include <mutex>

#include "CaptureVideoPreviewLayer.h"
#include "LayerView.h"
#include "PixelBuffer.h"
#include "PixelBufferImageProvider.h"
#include "ViewProxy.h"

// Shared with the layer's frame handler, which may outlive the item.
struct PreviewLayerItem::FrameRelay {
  std::mutex mutex;
  PreviewLayerItem* item = nullptr;
  std::atomic<bool> repaintPending{false};
};

PreviewLayerItem::PreviewLayerItem(QQuickItem* parent)
    : QQuickPaintedItem(parent), relay_(std::make_shared<FrameRelay>()) {
  relay_->item = this;
  setOpaquePainting(false);
  QTimer::singleShot(kFirstPictureGraceMilliseconds, this, [this] {
    if (hasPicture_) return;
    pictureOverdue_ = true;
    emit pictureOverdueChanged();
  });
}

PreviewLayerItem::~PreviewLayerItem() {
  if (layerView_) layerView_->removeObserver(observerToken_);
  detachLayers();
  // A handler already running either queues its call before this or finds the pointer null.
  std::lock_guard lock(relay_->mutex);
  relay_->item = nullptr;
}


void PreviewLayerItem::setView(QObject* view) {
  if (view == viewProxy_) return;
  detachLayers();
  if (layerView_) layerView_->removeObserver(observerToken_);
  viewProxy_ = view;
  layerView_.reset();
  if (auto* proxy = qobject_cast<ViewProxy*>(view)) {
    layerView_ = std::dynamic_pointer_cast<LayerView>(proxy->view());
    // A layer joins the view when the camera is set up, after the layout.
    if (layerView_) {
      observerToken_ = layerView_->addObserver([this](const std::string& property) {
        if (property == "sublayerCount") attachLayers();
      });
    }
  }
  attachLayers();
  reportBounds();
  emit viewChanged();
}

void PreviewLayerItem::attachLayers() {
  if (!layerView_ || layerView_->sublayers().empty()) return;
  auto layer = layerView_->sublayers().back();
  // Runs again for each sublayer change; an unchanged last layer keeps its handler.
  if (layer == layer_) return;
  detachLayers();
  layer_ = layer;
  std::weak_ptr<FrameRelay> weakRelay = relay_;
  layer_->setFrameHandler([weakRelay](const std::shared_ptr<PixelBuffer>&) {
    auto relay = weakRelay.lock();
    // Only the frame that turns the flag from false to true queues a call; three frames before the
    // GUI thread runs give one.
    if (!relay || relay->repaintPending.exchange(true)) return;
    std::lock_guard lock(relay->mutex);
    if (!relay->item) return;
    // Queued to the GUI thread; dropped by Qt if the item is gone by then.
    QMetaObject::invokeMethod(relay->item, [item = relay->item] {
      // Cleared before update(), so a frame arriving from here on can ask for another repaint.
      item->relay_->repaintPending = false;
      item->update();
    }, Qt::QueuedConnection);
  });
  update();
}

void PreviewLayerItem::detachLayers() {
  if (layer_) layer_->setFrameHandler(nullptr);
  layer_.reset();
}

void PreviewLayerItem::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) {
  QQuickPaintedItem::geometryChange(newGeometry, oldGeometry);
  reportBounds();
}

void PreviewLayerItem::reportBounds() {
  if (layerView_) layerView_->setBounds({0, 0, width(), height()});
}

void PreviewLayerItem::paint(QPainter* painter) {
  std::shared_ptr<PixelBuffer> frame = layer_ ? layer_->currentFrame() : nullptr;
  bool picture = frame != nullptr;
  if (picture != hasPicture_) {
    hasPicture_ = picture;
    emit hasPictureChanged();
    // The timer fires once, so after this the flag stays false even if the picture later goes
    // away.
    if (picture && pictureOverdue_) {
      pictureOverdue_ = false;
      emit pictureOverdueChanged();
    }
  }
  if (!frame) return;
  // BGRA bytes are Qt's 32-bit RGB on this byte order: draw them in place.
  QImage image;
  if (frame->format() == PixelFormat::BGRA32) {
    // The image borrows the frame's memory, which `frame` keeps alive while it is drawn. The row
    // length is passed because rows may be longer than width * 4 bytes.
    image = QImage(frame->baseAddress(), frame->width(), frame->height(), static_cast<qsizetype>(frame->bytesPerRow()),
                   QImage::Format_RGB32);
  } else {
    image = toQImage(*frame);
  }
  LayerRect rect = layer_->videoRect();
  QRectF target(rect.x, rect.y, rect.width, rect.height);
  // While the layer's video rectangle is empty, the frame is stretched over the whole item.
  if (target.isEmpty()) target = boundingRect();
  painter->setRenderHint(QPainter::SmoothPixmapTransform, true);
  painter->setClipRect(boundingRect());
  painter->drawImage(target, image);
}
