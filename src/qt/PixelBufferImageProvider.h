#pragma once

#include <QMutex>
#include <QQuickImageProvider>
#include <map>
#include <memory>

class PixelBuffer;

// Serves pixel buffers (photos, camera frames) to layouts as
// "image://woofsy/<n>". Holds each buffer weakly: a picture nobody shows any
// more is not kept alive by having been shown.
class PixelBufferImageProvider : public QQuickImageProvider {
 public:
  static constexpr const char* kName = "woofsy";

  PixelBufferImageProvider();
  QString urlFor(const std::shared_ptr<const PixelBuffer>& buffer);
  QImage requestImage(const QString& id, QSize* size, const QSize& requestedSize) override;

 private:
  QMutex mutex_;
  std::map<quint64, std::weak_ptr<const PixelBuffer>> buffers_;
  std::map<const PixelBuffer*, quint64> ids_;
};

// A copy of `buffer` as a QImage (ARGB32 or BGRA byte order understood).
QImage toQImage(const PixelBuffer& buffer);
