#include "QtSoundFilePlayer.h"

#include <QAudioDevice>
#include <QAudioOutput>
#include <QFileInfo>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QUrl>
#include <memory>

#include "SoundFilePlayer.h"

namespace {

class QtSoundFilePlayer final : public SoundFilePlayer {
 public:
  explicit QtSoundFilePlayer(const QString& file) {
    output_.setVolume(1.0);
    player_.setAudioOutput(&output_);
    player_.setSource(QUrl::fromLocalFile(file));
    QObject::connect(&player_, &QMediaPlayer::errorOccurred, &player_, [this] { failed_ = true; });
  }

  bool play() override {
    if (failed_) return false;
    started_ = true;
    player_.play();
    return true;
  }

  // Loading is asynchronous: a started sound counts as playing until the
  // player has reached its end or failed.
  bool isPlaying() const override {
    if (!started_ || failed_) return false;
    auto status = player_.mediaStatus();
    if (status == QMediaPlayer::EndOfMedia || status == QMediaPlayer::InvalidMedia) return false;
    return player_.playbackState() == QMediaPlayer::PlayingState;
  }

 private:
  QAudioOutput output_;
  QMediaPlayer player_;
  bool started_ = false;
  bool failed_ = false;
};

}  // namespace

void installQtSoundFilePlayer() {
  SoundFilePlayer::installFactory(
      [](const std::filesystem::path& file) -> Result<std::shared_ptr<SoundFilePlayer>> {
        QFileInfo info(QString::fromStdString(file.string()));
        if (!info.isFile() || !info.isReadable()) return Error{Error::Kind::cannotOpen, "cannot read " + file.string()};
        // Without an output the media back end would only complain on the
        // console for every sound; there is nothing to play it on anyway.
        if (QMediaDevices::audioOutputs().isEmpty()) return Error{Error::Kind::unsupported, "no audio output device"};
        return std::shared_ptr<SoundFilePlayer>(std::make_shared<QtSoundFilePlayer>(info.absoluteFilePath()));
      });
}
