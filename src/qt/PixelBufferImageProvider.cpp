/*
 * Gives pixel buffers image URLs that Qt Quick can load, and turns them into pictures when it
 * asks. urlFor() files a buffer under a number, requestImage() looks that number up and toQImage()
 * converts the pixels. The two maps mirror each other and change together under the mutex, because
 * Qt may request images from another thread.
 */
#include "PixelBufferImageProvider.h"

#include <atomic>

#include <QMutexLocker>

#include "PixelBuffer.h"

PixelBufferImageProvider::PixelBufferImageProvider() : QQuickImageProvider(QQuickImageProvider::Image) {}

QString PixelBufferImageProvider::urlFor(const std::shared_ptr<const PixelBuffer>& buffer) {
  QMutexLocker lock(&mutex_);
  // Forget buffers that are gone, so the maps stay small on a live camera.
  for (auto it = buffers_.begin(); it != buffers_.end();) {
    if (it->second.expired()) {
      for (auto id = ids_.begin(); id != ids_.end(); ++id) {
        if (id->second == it->first) {
          ids_.erase(id);
          break;
        }
      }
      it = buffers_.erase(it);
    } else {
      ++it;
    }
  }
  quint64 id;
  // ids_ is keyed by bare address, which a new buffer may take over from a dead one. The sweep
  // above has to come first, or that buffer would inherit the old number.
  if (auto known = ids_.find(buffer.get()); known != ids_.end()) {
    id = known->second;
  } else {
    // Qt caches pictures by address for the whole process, so an address is
    // never used twice, not even by a later provider.
    static std::atomic<quint64> processWide{1};
    id = processWide++;
    ids_[buffer.get()] = id;
    buffers_[id] = buffer;
  }
  return QStringLiteral("image://%1/%2").arg(QString::fromLatin1(kName)).arg(id);
}

QImage PixelBufferImageProvider::requestImage(const QString& id, QSize* size, const QSize& requestedSize) {
  std::shared_ptr<const PixelBuffer> buffer;
  {
    QMutexLocker lock(&mutex_);
    // Text that is no number parses as 0, which is never handed out. The strong reference keeps
    // the buffer alive for the conversion after the lock is released.
    auto it = buffers_.find(id.toULongLong());
    if (it != buffers_.end()) buffer = it->second.lock();
  }
  if (!buffer) return {};
  QImage image = toQImage(*buffer);
  // The size reported is the unscaled one; 640x480 asked for at 320x320 is returned as 320x240.
  if (size) *size = image.size();
  if (requestedSize.isValid() && !requestedSize.isEmpty()) {
    image = image.scaled(requestedSize, Qt::KeepAspectRatio, Qt::SmoothTransformation);
  }
  return image;
}

QImage toQImage(const PixelBuffer& buffer) {
  QImage image(buffer.width(), buffer.height(), QImage::Format_ARGB32);
  for (int y = 0; y < buffer.height(); ++y) {
    const std::uint8_t* source = buffer.row(y);
    auto* target = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < buffer.width(); ++x) {
      const std::uint8_t* p = source + 4 * x;
      // BGRA bytes 10, 20, 30, 255 give red 30, green 20, blue 10, alpha 255.
      target[x] = buffer.format() == PixelFormat::BGRA32 ? qRgba(p[2], p[1], p[0], p[3])
                                                         : qRgba(p[1], p[2], p[3], p[0]);
    }
  }
  return image;
}
