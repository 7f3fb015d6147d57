// The multimedia devices behind the command strings: each open device plays on the runtime's
// clock, so mode, position and length are right with or without a sound card; an output of
// the media backend, when there is one, makes it heard and seen.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sys/mci_command.h"
#include "sys/media_probe.h"
#include "sys/midi_output.h"

namespace orbek {

class Host;

// Playback a person hears or sees. The device tells it what to do; it never decides state.
class MediaOutput {
  public:
    virtual ~MediaOutput() = default;
    virtual void play(std::int64_t fromMs, std::int64_t toMs) = 0;
    virtual void pause() = 0;
    virtual void stop() = 0;
    virtual void setVolume(int perMille) = 0;  // 0 … 1000
    virtual void setMuted(bool muted) = 0;
    // Where a video shows: inside the window of that handle (0 or an unknown handle: a window
    // of its own), in the rectangle of it given in pixels (none: at 0,0 in its own size), or
    // over the whole screen; hidden when not `shown`. Sound has nothing to place.
    virtual void placeVideo(std::int64_t /*parentHandle*/,
                            const std::optional<std::array<std::int64_t, 4>>& /*rect*/,
                            bool /*fullScreen*/, bool /*shown*/) {}
};

// One picture of a video-capture device or video: rows top-down of 0xAARRGGBB pixels.
struct CapturedFrame {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
};

// A video-capture device (or the first frame of a video file) that the backend keeps open.
class CaptureSource {
  public:
    virtual ~CaptureSource() = default;
    // The newest frame; false when none came.
    virtual bool frame(CapturedFrame& out) = 0;
};

// What the media backend offers; empty members mean "none" (silent play on the clock, and only
// the formats the header reader knows).
struct MediaBackend {
    std::function<std::unique_ptr<MediaOutput>(const std::string& linuxPath, const MediaInfo&)>
        makeOutput;
    std::function<std::optional<MediaInfo>(const std::string& linuxPath)> probe;
    // The MIDI synthesizer behind the sequencer; null when it cannot be reached.
    std::function<std::unique_ptr<MidiSink>()> openMidi;
    // The n-th video input, or, when `videoFile` is given, that file (Linux path) standing in
    // for it; null when it cannot be opened or gives no picture.
    std::function<std::unique_ptr<CaptureSource>(int index, const std::string& videoFile)>
        openCapture;
};

class MciDevices {
  public:
    MciDevices(Host& host, MediaBackend& backend) : host_(host), backend_(backend) {}
    ~MciDevices();

    // Runs one command string; the answer text goes to `answer`. Returns 0 or an error code.
    int send(std::string_view command, std::string& answer);
    bool isOpen(std::string_view alias) const;
    void closeAll();

    // The wave-sound service: one sound at a time, outside the aliases. A new one ends the
    // previous. Without `async` the call returns after the sound's end.
    bool playWave(const std::string& linuxPath, bool async, bool loop);
    void stopWave();
    bool wavePlaying();

    // The text of an error code, as the platform's multimedia interface words it.
    static std::string errorText(int code);

  private:
    struct Device {
        std::string file;  // Linux path
        std::string type;
        MediaInfo info;
        enum class Mode { Stopped, Playing, Paused } mode = Mode::Stopped;
        std::int64_t position = 0;  // while not playing
        std::int64_t playFrom = 0, playTo = 0, startedAt = 0;
        bool repeat = false;
        int volume = 1000;
        bool audioOn = true;
        std::int64_t handle = 0;
        bool shown = true;
        bool fullScreen = false;  // the last play asked for the whole screen
        std::optional<std::array<std::int64_t, 4>> destination;
        std::unique_ptr<MediaOutput> out;
    };

    Device* find(std::string_view alias);
    const Device* find(std::string_view alias) const;
    void update(Device& d);
    std::int64_t positionOf(Device& d);
    void start(Device& d, std::int64_t from, std::int64_t to, bool repeat);
    void waitForEnd(Device& d);
    int open(const MciCommand& c, std::string& answer);
    int play(Device& d, const MciCommand& c);
    int status(Device& d, const std::string& item, std::string& answer);
    int capability(const Device& d, const std::string& item, std::string& answer) const;
    int openDevice(Device& d, const std::string& linuxPath, const std::string& type);
    // Tells a video's output where it shows now.
    static void place(Device& d);

    Host& host_;
    MediaBackend& backend_;
    std::map<std::string, Device> devices_;  // by lower-case alias
    std::unique_ptr<Device> wave_;
};

}  // namespace orbek
