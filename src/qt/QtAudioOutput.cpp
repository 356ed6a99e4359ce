/*
 * Turns sample buffers into sound and puts images and text on the clipboard. play() posts each
 * buffer to the application's thread, where the player queues it and starts it if idle. When the
 * sink goes idle or stops, a queued playNext() replaces it with one for the next buffer, until
 * none are pending.
 */
#include "QtAudioOutput.h"

#include <QAudioFormat>
#include <QAudioSink>
#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMediaDevices>
#include <QPointer>
#include <deque>

// Plays queued sound on the GUI thread, one buffer at a time.
class SoundPlayer : public QObject {
 public:
  void enqueue(PCMBuffer buffer) {
    if (buffer.samples.empty() || buffer.sampleRate <= 0) return;
    if (QMediaDevices::audioOutputs().isEmpty()) return;
    pending_.push_back(std::move(buffer));
    // A non-null sink_ means a buffer is still in progress; its state change will fetch this one
    // later.
    if (!sink_) playNext();
  }

 private:
  void playNext() {
    finish();
    if (pending_.empty()) return;
    PCMBuffer buffer = std::move(pending_.front());
    pending_.pop_front();
    QAudioFormat format;
    format.setSampleRate(buffer.sampleRate);
    format.setChannelCount(std::max(1, buffer.channelCount));
    format.setSampleFormat(QAudioFormat::Int16);
    // The local buffer dies on return while the sink is still reading, so its samples are copied
    // into a member; 480 samples make 960 bytes.
    bytes_ = QByteArray(reinterpret_cast<const char*>(buffer.samples.data()),
                        static_cast<qsizetype>(buffer.samples.size() * sizeof(std::int16_t)));
    source_ = new QBuffer(&bytes_, this);
    source_->open(QIODevice::ReadOnly);
    sink_ = new QAudioSink(QMediaDevices::defaultAudioOutput(), format, this);
    connect(sink_, &QAudioSink::stateChanged, this, [this](QAudio::State state) {
      if (state == QAudio::IdleState || state == QAudio::StoppedState) {
        // Queued because playNext() discards the sink, which must not happen inside that sink's
        // own signal.
        QMetaObject::invokeMethod(this, [this] { playNext(); }, Qt::QueuedConnection);
      }
    });
    sink_->start(source_);
  }

  void finish() {
    if (sink_) {
      // Disconnect first: stop() could otherwise report StoppedState and queue another playNext(),
      // cutting off the following buffer.
      sink_->disconnect(this);
      sink_->stop();
      sink_->deleteLater();
      sink_ = nullptr;
    }
    if (source_) {
      source_->deleteLater();
      source_ = nullptr;
    }
  }

  std::deque<PCMBuffer> pending_;
  QByteArray bytes_;
  QBuffer* source_ = nullptr;
  QAudioSink* sink_ = nullptr;
};

QtAudioOutput::QtAudioOutput() : player_(new SoundPlayer) {}

QtAudioOutput::~QtAudioOutput() { player_->deleteLater(); }

void QtAudioOutput::play(PCMBuffer buffer) {
  auto* application = QCoreApplication::instance();
  if (!application) return;
  // The player is only touched on the GUI thread; by the time the task
  // runs it may be gone.
  QPointer<SoundPlayer> player = player_;
  QMetaObject::invokeMethod(
      application,
      [player, buffer = std::move(buffer)]() mutable {
        if (player) player->enqueue(std::move(buffer));
      },
      Qt::QueuedConnection);
}

bool QtPasteboard::setImageFromFile(const std::filesystem::path& file) {
  QImage image(QString::fromStdString(file.string()));
  // An undecodable file leaves both the clipboard and imageFile_ as they were.
  if (image.isNull()) return false;
  QGuiApplication::clipboard()->setImage(image);
  imageFile_ = file;
  return true;
}

void QtPasteboard::setString(const std::string& text) {
  QGuiApplication::clipboard()->setText(QString::fromStdString(text));
  string_ = text;
}
