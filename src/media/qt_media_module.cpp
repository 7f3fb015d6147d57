// The media backend over Qt Multimedia, built as a module of its own and loaded only when a
// script first plays a sound or video, so that other scripts never load the media libraries.
// The devices keep the truth about mode and position; this only makes the sound heard.
#include <QAudioDevice>
#include <QAudioOutput>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QTimer>
#include <QUrl>
#include <memory>

#include "sys/mci_devices.h"

namespace {

class QtMediaOutput : public orbek::MediaOutput {
public:
    explicit QtMediaOutput(const std::string& linuxPath) {
        player_.setAudioOutput(&audio_);
        player_.setSource(QUrl::fromLocalFile(QString::fromStdString(linuxPath)));
        end_.setSingleShot(true);
        QObject::connect(&end_, &QTimer::timeout, &player_, &QMediaPlayer::pause);
    }
    void play(std::int64_t fromMs, std::int64_t toMs) override {
        player_.setPosition(fromMs);
        player_.play();
        // The device ends the play at `to`; the player follows it there.
        if (toMs > fromMs && toMs - fromMs < 0x7FFFFFFF) end_.start(static_cast<int>(toMs - fromMs));
    }
    void pause() override {
        end_.stop();
        player_.pause();
    }
    void stop() override {
        end_.stop();
        player_.stop();
    }
    void setVolume(int perMille) override { audio_.setVolume(static_cast<float>(perMille) / 1000.0f); }
    void setMuted(bool muted) override { audio_.setMuted(muted); }

private:
    QMediaPlayer player_;
    QAudioOutput audio_;
    QTimer end_;
};

}  // namespace

extern "C" __attribute__((visibility("default"))) void orbek_media_backend(orbek::MediaBackend* backend) {
    backend->makeOutput = [](const std::string& linuxPath,
                             const orbek::MediaInfo&) -> std::unique_ptr<orbek::MediaOutput> {
        // Without a sound device the devices play silently on the clock.
        if (QMediaDevices::audioOutputs().isEmpty()) return nullptr;
        return std::make_unique<QtMediaOutput>(linuxPath);
    };
}
