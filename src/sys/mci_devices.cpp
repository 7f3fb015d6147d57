// Opening, playing, seeking and asking the multimedia devices.
#include "sys/mci_devices.h"

#include "base/text.h"
#include "interp/host.h"
#include "platform/win_path.h"

namespace orbek {

namespace {

// Device types by file extension, as the platform's registry maps them.
std::string typeOfFile(std::string_view path) {
    // Only the text after the last dot counts, lower-cased, so "Clip.WAV" gives waveaudio. A name
    // without a dot gets an empty extension and, like any unknown extension, ends as mpegvideo.
    const std::size_t dot = path.find_last_of('.');
    const std::string ext =
        dot == std::string_view::npos ? std::string() : lower(path.substr(dot + 1));
    if (ext == "wav") return "waveaudio";
    if (ext == "mid" || ext == "midi" || ext == "rmi") return "sequencer";
    if (ext == "avi") return "avivideo";
    return "mpegvideo";
}

// open consults this list only after the file test has failed, to answer UnsupportedFunction
// instead of FileNotFound for a device name written where a file was expected.
bool isDeviceTypeName(std::string_view w) {
    for (std::string_view t : {"waveaudio", "sequencer", "cdaudio", "avivideo", "mpegvideo",
                               "digitalvideo", "videodisc", "vcr", "new"})
        if (equalsNoCase(w, t)) return true;
    return false;
}

}  // namespace

MciDevices::~MciDevices() = default;

// Keys in devices_ are lower case, so the alias is lowered before the lookup and "Clip" and "CLIP"
// find the same device. Returns null when no device has that alias.
MciDevices::Device* MciDevices::find(std::string_view alias) {
    auto it = devices_.find(lower(alias));
    return it == devices_.end() ? nullptr : &it->second;
}
const MciDevices::Device* MciDevices::find(std::string_view alias) const {
    auto it = devices_.find(lower(alias));
    return it == devices_.end() ? nullptr : &it->second;
}

bool MciDevices::isOpen(std::string_view alias) const { return find(alias) != nullptr; }

// Each output is stopped before the map is cleared; clearing destroys the devices and their
// outputs. The wave-sound device in wave_ is not part of the map and is left alone.
void MciDevices::closeAll() {
    for (auto& [name, d] : devices_)
        if (d.out) d.out->stop();
    devices_.clear();
}

// The end of a play is derived from the runtime clock alone: position = playFrom + milliseconds
// since startedAt. Example: from 1000, to 4000, started at clock 10000, now 13500 gives 4500, past
// the end, so a non-repeating device stops with position 4000. Devices that are not playing are
// left unchanged.
void MciDevices::update(Device& d) {
    if (d.mode != Device::Mode::Playing) return;
    const std::int64_t span = d.playTo - d.playFrom;
    const std::int64_t pos = d.playFrom + (host_.nowMs() - d.startedAt);
    if (pos < d.playTo) return;
    // Moving startedAt forward by whole passes keeps the elapsed time inside the current pass. In
    // the example above, span 3000 gives passes = 1, startedAt becomes 13000 and the position
    // reads 1500. A span of 0 cannot repeat, so it falls through and stops.
    if (d.repeat && span > 0) {
        // Each pass starts again at `from`; the output starts its next pass on its own clock.
        const std::int64_t passes = (pos - d.playFrom) / span;
        d.startedAt += passes * span;
        if (d.out) d.out->play(d.playFrom, d.playTo);
        return;
    }
    d.mode = Device::Mode::Stopped;
    d.position = d.playTo;
    if (d.out) d.out->stop();
}

// update runs first, so a play that ran past its end reports playTo rather than a larger value.
// While still playing the position is computed live; otherwise the stored one is returned.
std::int64_t MciDevices::positionOf(Device& d) {
    update(d);
    if (d.mode == Device::Mode::Playing) return d.playFrom + (host_.nowMs() - d.startedAt);
    return d.position;
}

// position is set to `from` so that a stop or pause right after the start reads a sensible value.
// The closing update stops a zero-length play (from == to) at once.
void MciDevices::start(Device& d, std::int64_t from, std::int64_t to, bool repeat) {
    d.playFrom = from;
    d.playTo = to;
    d.repeat = repeat;
    d.startedAt = host_.nowMs();
    d.mode = Device::Mode::Playing;
    d.position = from;
    if (d.out) d.out->play(from, to);
    update(d);
}

void MciDevices::waitForEnd(Device& d) {
    // A waiting play blocks the thread; no events run meanwhile. A repeating one waits for its
    // first pass only, so that the runtime cannot hang for good.
    while (d.mode == Device::Mode::Playing) {
        // positionOf runs update, so `left` reflects the clock now. Example: 2500 ms left sleeps
        // 1000, then 1000, then 500, after which update stops the device and the loop ends.
        const std::int64_t left = d.playTo - positionOf(d);
        // For a repeating play the loop ends on its first check, and repeat is then cleared below.
        // The play therefore ends at playTo after the current pass, like a single play.
        if (d.repeat || left <= 0) break;
        host_.sleepMs(static_cast<int>(std::min<std::int64_t>(left, 1000)));
        update(d);
    }
    if (d.repeat) d.repeat = false;
    update(d);
}

// The built-in header reader is tried first and the backend's probe only when it fails. When
// neither gives a result the file is refused with InvalidFile and d is left untouched. An explicit
// type wins over the guess from the extension. Without makeOutput the device has no `out` and
// plays silently on the clock.
int MciDevices::openDevice(Device& d, const std::string& linuxPath, const std::string& type) {
    std::optional<MediaInfo> info = probeMediaFile(linuxPath);
    if (!info && backend_.probe) info = backend_.probe(linuxPath);
    if (!info) return mcierr::InvalidFile;
    d.file = linuxPath;
    d.type = type.empty() ? typeOfFile(linuxPath) : type;
    d.info = *info;
    if (backend_.makeOutput) d.out = backend_.makeOutput(linuxPath, d.info);
    return mcierr::None;
}

// Only video devices with an output are told where to show. Handle, rectangle and visibility are
// still stored in d for the others.
void MciDevices::place(Device& d) {
    if (d.out && d.info.hasVideo) d.out->placeVideo(d.handle, d.destination, d.fullScreen, d.shown);
}

// The alias defaults to the device text as written. The duplicate test comes before any file
// access, so reopening a taken alias fails with DuplicateAlias even when the file is missing.
int MciDevices::open(const MciCommand& c, std::string& answer) {
    const std::string alias = c.alias.empty() ? c.device : c.alias;
    if (find(alias)) return mcierr::DuplicateAlias;
    std::string path = c.device;
    // "type!file" names the device type and the file together.
    std::string type = c.type;
    // For "waveaudio!clip.wav" the part before the bang becomes the type, unless a type keyword
    // was given, and the rest becomes the path. bang > 0 keeps a leading "!" as part of the path.
    if (const std::size_t bang = path.find('!'); bang != std::string::npos && bang > 0) {
        if (type.empty()) type = lower(path.substr(0, bang));
        path = path.substr(bang + 1);
    }
    const std::string linux = nativePath(path);
    // The existence test uses the path as the script wrote it; the native path is what the device
    // stores and probes.
    if (!FileExists(path, 6)) {
        if (isDeviceTypeName(path)) return mcierr::UnsupportedFunction;  // recording, CDs
        return mcierr::FileNotFound;
    }
    Device d;
    d.handle = c.parent.value_or(0);
    // The device is built locally and inserted only after a successful open, so a failed open
    // leaves no entry behind.
    if (int e = openDevice(d, linux, type)) return e;
    place(d);
    devices_.emplace(lower(alias), std::move(d));
    answer = "1";
    return mcierr::None;
}

// `from` defaults to the current position and `to` to the length. Both must lie in 0 … length and
// to ≥ from. With a length of 5000, "play from 6000" gives OutOfRange, and a bare play at position
// 2000 plays 2000 … 5000.
int MciDevices::play(Device& d, const MciCommand& c) {
    const std::int64_t length = d.info.lengthMs;
    const std::int64_t from = c.from.value_or(positionOf(d));
    const std::int64_t to = c.to.value_or(length);
    if (from < 0 || from > length || to < 0 || to > length) return mcierr::OutOfRange;
    if (to < from) return mcierr::OutOfRange;
    // The mute state is applied again on each play, so an output that lost it is brought back in
    // line.
    if (d.out) d.out->setMuted(!d.audioOn);
    // The fullscreen flag is not sticky. A play without it on a device that was full screen sends
    // it back to its placed window.
    if (d.info.hasVideo && c.fullscreen != d.fullScreen) {
        d.fullScreen = c.fullscreen;
        place(d);
    }
    start(d, from, to, c.repeat);
    if (c.wait) waitForEnd(d);
    return mcierr::None;
}

int MciDevices::status(Device& d, const std::string& item, std::string& answer) {
    using Mode = Device::Mode;
    // Item words arrive lower case and joined by single blanks, so they are compared as exact
    // strings. Several items have fixed answers because the clock model has one track, normal
    // speed and milliseconds only.
    update(d);
    if (item == "ready" || item == "media present")
        answer = "true";
    else if (item == "mode")
        answer = d.mode == Mode::Playing  ? "playing"
                 : d.mode == Mode::Paused ? "paused"
                                          : "stopped";
    else if (item == "length")
        answer = std::to_string(d.info.lengthMs);
    else if (item == "position")
        answer = std::to_string(positionOf(d));
    else if (item == "start position")
        answer = "0";
    else if (item == "volume")
        answer = std::to_string(d.volume);
    else if (item == "audio")
        answer = d.info.hasAudio && d.audioOn ? "on" : "off";
    else if (item == "time format")
        answer = "milliseconds";
    else if (item == "window handle")
        answer = std::to_string(d.handle);
    else if (item == "window visible")
        answer = d.shown ? "true" : "false";
    else if (item == "number of tracks" || item == "current track")
        answer = "1";
    else if (item == "speed")
        answer = "1000";
    else
        return mcierr::UnrecognizedKeyword;
    return mcierr::None;
}

// Answers come from what the probe found about the file. "can stretch" follows "has video".
int MciDevices::capability(const Device& d, const std::string& item, std::string& answer) const {
    const bool video = d.info.hasVideo;
    if (item == "can play" || item == "uses files" || item == "compound device")
        answer = "true";
    else if (item == "has audio")
        answer = d.info.hasAudio ? "true" : "false";
    else if (item == "has video" || item == "can stretch")
        answer = video ? "true" : "false";
    else if (item == "can record" || item == "can save" || item == "can eject" ||
             item == "can freeze" || item == "can reverse")
        answer = "false";
    else if (item == "device type")
        answer = d.type;
    else
        return mcierr::UnrecognizedKeyword;
    return mcierr::None;
}

// Parse errors are returned before any lookup. Open is dispatched first because its alias is not
// in the map yet. "close all" is matched without regard to case before a device named "all" could
// be looked up.
int MciDevices::send(std::string_view text, std::string& answer) {
    answer.clear();
    const MciParse p = parseMciCommand(text);
    if (p.error) return p.error;
    const MciCommand& c = p.command;
    if (c.verb == MciVerb::Open) return open(c, answer);
    if (c.verb == MciVerb::Close && equalsNoCase(c.device, "all")) {
        closeAll();
        return mcierr::None;
    }
    Device* d = find(c.device);
    if (!d) return mcierr::InvalidDeviceName;
    using Mode = Device::Mode;
    switch (c.verb) {
        case MciVerb::Open:
            break;
        case MciVerb::Close:
            if (d->out) d->out->stop();
            // The erase destroys *d, so the case returns at once.
            devices_.erase(lower(c.device));
            return mcierr::None;
        case MciVerb::Play:
            return play(*d, c);
        case MciVerb::Pause:
            // positionOf can run update, which stops a play that ended meanwhile. The mode is
            // therefore checked again, so a finished play stays Stopped instead of becoming
            // Paused.
            if (d->mode == Mode::Playing) {
                d->position = positionOf(*d);
                if (d->mode == Mode::Playing) d->mode = Mode::Paused;
                if (d->out) d->out->pause();
            }
            return mcierr::None;
        case MciVerb::Resume:
            // Restarting from the stored position with a fresh startedAt keeps the paused time
            // from counting. The old end and repeat flag are kept.
            if (d->mode == Mode::Paused) start(*d, d->position, d->playTo, d->repeat);
            return mcierr::None;
        case MciVerb::Stop:
            // The live position is stored first, so a later play without `from` continues from
            // there.
            d->position = positionOf(*d);
            d->mode = Mode::Stopped;
            if (d->out) d->out->stop();
            return mcierr::None;
        case MciVerb::Seek: {
            // SeekTo::Start and SeekTo::None both leave the target at 0.
            std::int64_t to = 0;
            if (c.seek == MciCommand::SeekTo::End) to = d->info.lengthMs;
            if (c.seek == MciCommand::SeekTo::Position) to = c.seekPosition;
            if (to < 0 || to > d->info.lengthMs) return mcierr::OutOfRange;
            // Seeking stops a playing device, as the platform's devices do.
            d->mode = Mode::Stopped;
            d->position = to;
            if (d->out) d->out->stop();
            return mcierr::None;
        }
        case MciVerb::Status:
            return status(*d, c.item, answer);
        case MciVerb::Capability:
            return capability(*d, c.item, answer);
        case MciVerb::Set:
            if (c.timeFormat && *c.timeFormat != "milliseconds") return mcierr::BadTimeFormat;
            if (c.audio) {
                d->audioOn = *c.audio;
                if (d->out) d->out->setMuted(!d->audioOn);
            }
            return mcierr::None;
        case MciVerb::SetAudio:
            if (c.volume) {
                d->volume = static_cast<int>(*c.volume);
                if (d->out) d->out->setVolume(d->volume);
            }
            if (c.audio) {
                d->audioOn = *c.audio;
                if (d->out) d->out->setMuted(!d->audioOn);
            }
            return mcierr::None;
        case MciVerb::Window:
            if (c.handle) d->handle = *c.handle;
            if (c.show) d->shown = *c.show;
            place(*d);
            return mcierr::None;
        case MciVerb::Put:
            // A put without "at" keeps the previous destination and only places the video again.
            if (!d->info.hasVideo) return mcierr::UnsupportedFunction;
            if (c.rect) d->destination = c.rect;
            place(*d);
            return mcierr::None;
        case MciVerb::Where:
            // The item is checked before the video test, so an unknown item reports
            // UnrecognizedKeyword even on a sound device.
            if (c.item != "source" && c.item != "destination") return mcierr::UnrecognizedKeyword;
            if (!d->info.hasVideo) return mcierr::UnsupportedFunction;
            // "source" answers the natural size as "0 0 width height". "destination" falls back to
            // the same answer until a put gave a rectangle.
            if (c.item == "destination" && d->destination) {
                const auto& r = *d->destination;
                answer = std::to_string(r[0]) + " " + std::to_string(r[1]) + " " +
                         std::to_string(r[2]) + " " + std::to_string(r[3]);
            } else {
                answer =
                    "0 0 " + std::to_string(d->info.width) + " " + std::to_string(d->info.height);
            }
            return mcierr::None;
        // Break commands are accepted and have no effect here.
        case MciVerb::Break:
            return mcierr::None;
        case MciVerb::Info:
            // The stored native path is turned back into the script's path form.
            if (c.item == "file")
                answer = scriptPathFromNative(d->file);
            else if (c.item == "product")
                answer = d->type;
            else
                return mcierr::UnrecognizedKeyword;
            return mcierr::None;
    }
    // Reached only through the Open case's break.
    return mcierr::None;
}

// The previous wave sound is stopped first, so at most one exists. If the new file cannot be
// opened, wave_ stays empty. Without async the call blocks in waitForEnd, which also clears a loop
// request.
bool MciDevices::playWave(const std::string& linuxPath, bool async, bool loop) {
    stopWave();
    auto d = std::make_unique<Device>();
    if (openDevice(*d, linuxPath, "waveaudio") != mcierr::None) return false;
    wave_ = std::move(d);
    start(*wave_, 0, wave_->info.lengthMs, loop);
    if (!async) waitForEnd(*wave_);
    return true;
}

void MciDevices::stopWave() {
    if (wave_ && wave_->out) wave_->out->stop();
    wave_.reset();
}

// update can end the play, so the answer follows the clock even when no one asked for status.
bool MciDevices::wavePlaying() {
    if (!wave_) return false;
    update(*wave_);
    return wave_->mode == Device::Mode::Playing;
}

}  // namespace orbek
