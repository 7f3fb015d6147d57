// The media backend over Qt Multimedia, built as a module of its own and loaded only when a
// script first plays a sound or video, so that other scripts never load the media libraries.
// The devices keep the truth about mode and position; this only makes the media heard and seen.
#include <QAudioDevice>
#include <QAudioOutput>
#include <QCamera>
#include <QCameraDevice>
#include <QEventLoop>
#include <QFileInfo>
#include <QImage>
#include <QLibraryInfo>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QPointer>
#include <QTimer>
#include <QUrl>
#include <QVideoFrame>
#include <QVideoSink>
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

// How long a device or video may take to deliver its first picture, and a running camera its
// next one. Cameras need a moment to adjust after they start; a file that decodes at all gives
// its first frame far sooner.
constexpr int kFirstFrameMs = 5000;
constexpr int kNextFrameMs = 1000;

// A camera through a capture session, or a video file through a player, both into a video sink
// that keeps the newest frame.
class QtCaptureSource : public orbek::CaptureSource {
  public:
    QtCaptureSource() {
        // The sink may report from a decoder thread; the frame is taken in this one.
        QObject::connect(&sink_, &QVideoSink::videoFrameChanged, &sink_,
                         [this](const QVideoFrame& frame) {
                             if (!frame.isValid()) return;
                             const QImage image = frame.toImage();
                             if (image.isNull()) return;
                             latest_ = image;
                             ++frames_;
                         });
    }
    ~QtCaptureSource() override {
        if (camera_) camera_->stop();
        if (player_) player_->stop();
    }

    bool openFile(const std::string& linuxPath) {
        player_ = std::make_unique<QMediaPlayer>();
        player_->setVideoSink(&sink_);
        player_->setSource(QUrl::fromLocalFile(QString::fromStdString(linuxPath)));
        player_->play();
        const bool got = waitForFrame(kFirstFrameMs);
        player_->stop();  // the first frame is the device's picture from now on
        return got;
    }

    bool openCamera(int index) {
        const QList<QCameraDevice> inputs = QMediaDevices::videoInputs();
        if (index < 0 || index >= inputs.size()) return false;
        camera_ = std::make_unique<QCamera>(inputs[index]);
        session_.setCamera(camera_.get());
        session_.setVideoSink(&sink_);
        camera_->start();
        return waitForFrame(kFirstFrameMs);
    }

    bool frame(orbek::CapturedFrame& out) override {
        if (camera_) waitForFrame(kNextFrameMs);  // a fresh picture, else the last one
        if (latest_.isNull()) return false;
        const QImage argb = latest_.convertToFormat(QImage::Format_ARGB32);
        out.width = argb.width();
        out.height = argb.height();
        out.pixels.resize(static_cast<std::size_t>(out.width) *
                          static_cast<std::size_t>(out.height));
        for (int y = 0; y < out.height; ++y) {
            const auto* row = reinterpret_cast<const std::uint32_t*>(argb.constScanLine(y));
            std::copy(row, row + out.width,
                      out.pixels.begin() + static_cast<std::ptrdiff_t>(y) * out.width);
        }
        return true;
    }

  private:
    // Lets events run until a new frame came, the source failed, or `ms` passed. User input
    // waits, as it does while a picture loads.
    bool waitForFrame(int ms) {
        const int before = frames_;
        QEventLoop loop;
        QTimer limit;
        limit.setSingleShot(true);
        QObject::connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
        QObject::connect(&sink_, &QVideoSink::videoFrameChanged, &loop, [&] {
            if (frames_ > before) loop.quit();
        });
        if (player_)
            QObject::connect(player_.get(), &QMediaPlayer::errorOccurred, &loop, &QEventLoop::quit);
        if (camera_)
            QObject::connect(camera_.get(), &QCamera::errorOccurred, &loop, &QEventLoop::quit);
        limit.start(ms);
        if (frames_ == before) loop.exec(QEventLoop::ExcludeUserInputEvents);
        return frames_ > before;
    }

    QVideoSink sink_;
    QMediaCaptureSession session_;
    std::unique_ptr<QCamera> camera_;
    std::unique_ptr<QMediaPlayer> player_;
    QImage latest_;
    int frames_ = 0;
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
    backend->openCapture =
        [](int index, const std::string& videoFile) -> std::unique_ptr<orbek::CaptureSource> {
        auto source = std::make_unique<QtCaptureSource>();
        const bool open =
            videoFile.empty() ? source->openCamera(index) : source->openFile(videoFile);
        if (!open) return nullptr;
        return source;
    };
}
