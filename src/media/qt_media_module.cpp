// The media backend over Qt Multimedia, built as a module of its own and loaded only when a
// script first plays a sound or video, so that other scripts never load the media libraries.
// The devices keep the truth about mode and position; this only makes the media heard and seen.
#include <QAudioDevice>
#include <QAudioOutput>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QPointer>
#include <QTimer>
#include <QUrl>
#include <QVideoWidget>
#include <algorithm>
#include <memory>

#include "media/alsa_midi_sink.h"
#include "sys/mci_devices.h"

namespace {

class QtMediaOutput : public orbek::MediaOutput {
  public:
    QtMediaOutput(const std::string& linuxPath, const orbek::MediaInfo& info, bool withSound) {
        if (withSound) {
            audio_ = std::make_unique<QAudioOutput>();
            player_.setAudioOutput(audio_.get());
        }
        if (info.hasVideo) {
            video_ = new QVideoWidget;
            video_->setAspectRatioMode(Qt::IgnoreAspectRatio);  // the script sizes the picture
            video_->resize(info.width > 0 ? info.width : 1, info.height > 0 ? info.height : 1);
            player_.setVideoOutput(video_.data());
        }
        player_.setSource(QUrl::fromLocalFile(QString::fromStdString(linuxPath)));
        end_.setSingleShot(true);
        QObject::connect(&end_, &QTimer::timeout, &player_, &QMediaPlayer::pause);
    }
    ~QtMediaOutput() override {
        player_.stop();
        // The video widget may already have gone with the display window it lived in.
        delete video_.data();
    }
    void play(std::int64_t fromMs, std::int64_t toMs) override {
        player_.setPosition(fromMs);
        player_.play();
        // The device ends the play at `to`; the player follows it there.
        if (toMs > fromMs && toMs - fromMs < 0x7FFFFFFF)
            end_.start(static_cast<int>(toMs - fromMs));
    }
    void pause() override {
        end_.stop();
        player_.pause();
    }
    void stop() override {
        end_.stop();
        player_.stop();
    }
    void setVolume(int perMille) override {
        if (audio_) audio_->setVolume(static_cast<float>(perMille) / 1000.0f);
    }
    void setMuted(bool muted) override {
        if (audio_) audio_->setMuted(muted);
    }
    void placeVideo(std::int64_t parentHandle,
                    const std::optional<std::array<std::int64_t, 4>>& rect, bool fullScreen,
                    bool shown) override {
        if (!video_) return;
        // The display window of that handle: the handle is its native window id.
        QWidget* parent =
            parentHandle > 0 ? QWidget::find(static_cast<WId>(parentHandle)) : nullptr;
        if (fullScreen) parent = nullptr;
        if (video_->parentWidget() != parent) video_->setParent(parent);
        if (rect) {
            video_->setGeometry(static_cast<int>((*rect)[0]), static_cast<int>((*rect)[1]),
                                static_cast<int>(std::max<std::int64_t>((*rect)[2], 1)),
                                static_cast<int>(std::max<std::int64_t>((*rect)[3], 1)));
        } else if (parent) {
            video_->move(0, 0);
        }
        if (!shown) {
            video_->hide();
        } else if (fullScreen) {
            video_->showFullScreen();
        } else {
            video_->show();
            video_->raise();
        }
    }

  private:
    QMediaPlayer player_;
    std::unique_ptr<QAudioOutput> audio_;
    QPointer<QVideoWidget> video_;
    QTimer end_;
};

}  // namespace

extern "C" __attribute__((visibility("default"))) void orbek_media_backend(
    orbek::MediaBackend* backend) {
    // FFmpeg decodes the containers and codecs that scripts bring (AVI, MPEG, WMV) without the
    // optional GStreamer plug-in sets. Only where its plug-in is installed: naming a missing
    // backend leaves Qt with none. A backend chosen by the user stays.
    const QString ffmpeg =
        QLibraryInfo::path(QLibraryInfo::PluginsPath) + "/multimedia/libffmpegmediaplugin.so";
    if (qEnvironmentVariableIsEmpty("QT_MEDIA_BACKEND") && QFileInfo::exists(ffmpeg))
        qputenv("QT_MEDIA_BACKEND", "ffmpeg");
    backend->makeOutput = [](const std::string& linuxPath,
                             const orbek::MediaInfo& info) -> std::unique_ptr<orbek::MediaOutput> {
        // Without a sound device a sound plays silently on the clock; a video is still shown.
        const bool sound = !QMediaDevices::audioOutputs().isEmpty();
        if (!sound && !info.hasVideo) return nullptr;
        return std::make_unique<QtMediaOutput>(linuxPath, info, sound);
    };
    backend->openMidi = orbek::openAlsaFluidSynth;
}
