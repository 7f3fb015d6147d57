// Sound, Video, the SOUND and VIDEO values and targets, MULTIMEDIA.
#include "sys/media_commands.h"

#include <cmath>

#include "base/number_text.h"
#include "base/numbers.h"
#include "base/text.h"
#include "interp/command_table.h"
#include "interp/errors.h"
#include "interp/line_services.h"
#include "interp/runtime.h"
#include "platform/win_path.h"
#include "sys/media_beep.h"
#include "sys/media_state.h"
#include "sys/window_handles.h"
#include "ui/window_core.h"
#include "ui/window_system.h"
#include "vars/evaluator.h"
#include "vars/name_registry.h"
#include "vars/variables.h"

namespace orbek {

namespace {

constexpr Cp1252Literal kSoundVolumeKey{"SOUND.LAUTSTÄRKE"};
constexpr Cp1252Literal kVideoVolumeKey{"VIDEO.LAUTSTÄRKE"};
constexpr Cp1252Literal kRunningItem{"LÄUFT"};
constexpr Cp1252Literal kVolumeItem{"LAUTSTÄRKE"};
constexpr Cp1252Literal kHeightItem{"HÖHE"};
// MULTIMEDIA keeps at most this many characters of an answer (a 200-character buffer).
constexpr std::size_t kAnswerRoom = 200;
// The SOUND and VIDEO items ask with a 20-character buffer.
constexpr std::size_t kGroupRoom = 20;

// The text ends at the first NUL, then keeps at most room − 1 characters, as a C buffer of `room`
// bytes with its terminator would. Room 20 keeps 19 characters; room 0 sets no limit.
std::string cutAnswer(std::string s, std::size_t room) {
    s = s.substr(0, s.find('\0'));
    if (room > 0 && s.size() > room - 1) s.resize(room - 1);
    return s;
}

}  // namespace

// On failure a message box shows the error text and false is returned. Callers use false to
// abandon the rest of a command sequence.
bool mciExecute(Runtime& rt, std::string_view command) {
    std::string answer;
    const int err = mediaDevices(rt).send(command, answer);
    if (err == 0) return true;
    showMessage(rt.dialogs, std::string(kMultimediaErrorTitle), MciDevices::errorText(err),
                DialogIcon::Error);
    return false;
}

// Sends "status <alias> <keyword>". Any error becomes an empty string, so callers cannot tell an
// error from an empty answer.
std::string MediaStatus(Runtime& rt, std::string_view keyword, std::string_view alias,
                        std::size_t room) {
    std::string answer;
    std::string cmd = "status ";
    cmd.append(alias).append(" ").append(keyword);
    if (mediaDevices(rt).send(cmd, answer) != 0) return {};
    return cutAnswer(answer, room);
}

namespace {

// "ready" answers "true" for any open device. An unknown alias fails with InvalidDeviceName,
// giving an empty answer and so false.
bool deviceOpen(Runtime& rt, std::string_view alias) {
    return MediaStatus(rt, "ready", alias, kGroupRoom).starts_with("true");
}

// Errors are ignored and no message box is shown.
void sendQuiet(Runtime& rt, const std::string& command) {
    std::string ignored;
    mediaDevices(rt).send(command, ignored);
}

}  // namespace

void StopAllSounds(Runtime& rt, bool keepAdditional) {
    // The MIDI output is ended even when no device object was ever created.
    if (rt.media->midi) rt.media->midi->terminate();
    if (!rt.media->devices) return;  // nothing was ever played
    MciDevices& d = mediaDevices(rt);
    d.stopWave();
    const std::string main(kMainSoundAlias);
    if (d.isOpen(main)) sendQuiet(rt, "close " + main);
    if (!keepAdditional) {
        // Additional sounds use the main alias followed by 1 … n. The counter is reset only when
        // they are closed.
        for (int n = 1; n <= rt.media->additionalSounds; ++n) {
            const std::string alias = main + std::to_string(n);
            if (d.isOpen(alias)) sendQuiet(rt, "close " + alias);
        }
        rt.media->additionalSounds = 0;
    }
}

// A name without a dot gets ".wav" appended. A file that is not found gives a plain beep instead
// of an error.
void PlaySoundFile(Runtime& rt, std::string file, SoundFlags flags, std::string alias) {
    if (alias.empty()) alias = kMainSoundAlias;
    if (file.find('.') == std::string::npos) file += ".wav";
    if (FileExists(file, 22))
        file = FindFile(rt, file);
    else
        file = FindFile(rt, file);
    if (!FileExists(file, 22)) {
        systemBeep(rt, BeepKind::Plain);
        return;
    }
    StopAllSounds(rt, true);
    // Non-wave files, or any file with flags.multimedia, go through command strings under the
    // alias; plain wave files use the single wave-sound service. The chain stops at its first
    // failure.
    if (!endsWithNoCase(file, ".wav") || flags.multimedia) {
        if (!mciExecute(rt, "open \"" + file + "\" alias " + alias)) return;
        std::string answer;
        mediaDevices(rt).send("capability " + alias + " can play", answer);
        if (!cutAnswer(answer, kGroupRoom).starts_with("true")) return;
        mciExecute(rt, "set " + alias + " time format milliseconds");
        // Without async the play waits. With async and loop it repeats; with async alone it
        // returns at once. A looping play that is not async gets " wait" and not " repeat".
        mciExecute(rt, "play " + alias + (!flags.async ? " wait" : flags.loop ? " repeat" : ""));
        return;
    }
    mediaDevices(rt).playWave(nativePath(file), flags.async, flags.loop);
}

namespace {

BeepKind beepKindOf(std::string_view kind) {
    // Only the first letter counts, without regard to case. An empty or unknown kind gives the
    // plain beep.
    const char k = kind.empty() ? '\0' : upperChar(kind.front());
    switch (k) {
        case 'A':
            return BeepKind::Information;
        case 'E':
            return BeepKind::Exclamation;
        case 'H':
            return BeepKind::Error;
        case 'Q':
            return BeepKind::Question;
        default:
            return BeepKind::Plain;
    }
}

int wholeNumber(Runtime& rt, const std::string& value) {
    // The value is evaluated as an expression and rounded half to even into a 32-bit integer.
    return toInt32HalfEven(Rechne(rt, value));
}

// Sound: file "|" options, the options in their order.
void soundCommand(Runtime& rt, std::string& parameter) {
    std::string file = parameter, options;
    SplitAtLastBar(file, options, true);
    SoundFlags flags;
    bool additional = false, play = false;
    char letter = 0;
    std::string value;
    std::int32_t pos = 0;
    const std::string main(kMainSoundAlias);
    // Options are read left to right. B, U, C and P end the command at once, so later options and
    // the file are skipped. W resets all three flags. A file plays only when F or S was seen and a
    // file was named.
    while (GetNextOption(options, letter, value, pos)) {
        switch (letter) {
            case 'B':
                systemBeep(rt, beepKindOf(value));
                return;
            case 'U':
                if (deviceOpen(rt, main)) mciExecute(rt, "pause " + main);
                return;
            case 'C':
                if (deviceOpen(rt, main)) mciExecute(rt, "resume " + main);
                return;
            case 'H':
                additional = true;
                break;
            case 'F':
                play = true;
                break;
            case 'W':
                flags = SoundFlags{false, false, false};
                break;
            case 'S':
                flags.loop = true;
                play = true;
                break;
            case 'M':
                flags.multimedia = true;
                break;
            case 'P':
                StopAllSounds(rt, false);
                return;
            case 'T':
                midiOutput(rt).setType(wholeNumber(rt, value));
                break;
            case 'V':
                rt.media->midiVolume = wholeNumber(rt, value);
                break;
            case 'N':
                midiOutput(rt).playNote(wholeNumber(rt, value), rt.media->midiVolume);
                break;
            default:
                break;
        }
    }
    if (!play || file.empty()) return;
    std::string alias;
    // The first additional sound gets the main alias plus "1". PlaySoundFile then stops other
    // sounds with keepAdditional set, so earlier additional sounds and the counter survive.
    if (additional) alias = main + std::to_string(++rt.media->additionalSounds);
    PlaySoundFile(rt, file, flags, alias);
}

// Video ------------------------------------------------------------------------------------

struct VideoSettings {
    double x = 0, y = 0, width = 0, height = 0, from = 0, to = 0;
    double innerWidth = 0, innerHeight = 0;  // of the current display window, in millimetres
    bool aspect = false, centre = false, repeat = false, soundOff = false, fullScreen = false,
         returnAtOnce = false;
};

bool openVideo(Runtime& rt, const std::string& written) {
    const std::string file = FindFile(rt, written);
    // Fails when no name was given, the file is not found, or the resolved name ends in a
    // backslash.
    if (written.empty() || !FileExists(file, 6) || file.back() == '\\') {
        std::string text = written.empty() ? std::string(kVideoNotGivenText)
                                           : std::string(kVideoMissingText) + "\r\n" + written;
        CallErrorIR(rt, text, kVideoErrorTitle, false, true);
        return false;
    }
    const std::string alias(kVideoAlias);
    // Any earlier video is closed first, because open refuses an alias that is already taken.
    if (deviceOpen(rt, alias)) sendQuiet(rt, "close " + alias);
    // The video plays inside the current display window (without one, in a window of its own).
    const std::int64_t parent = displayWindowHandle(rt, currentWindow(rt));
    if (!mciExecute(rt, "open \"" + file + "\" style child parent " + std::to_string(parent) +
                            " alias " + alias))
        return false;
    // The volume is set only for videos whose audio reports "on".
    if (MediaStatus(rt, "audio", alias) == "on")
        mciExecute(rt, "setaudio " + alias + " volume to 1000");
    return true;
}

std::int64_t toPixels(double mm, double mmPerPixel) {
    // Example: 25.4 mm at 0.254 mm per pixel gives 100 pixels.
    return static_cast<std::int64_t>(roundHalfEven(mm / mmPerPixel));
}

void playVideo(Runtime& rt, VideoSettings v) {
    const std::string alias(kVideoAlias);
    mciExecute(rt, "Set " + alias + (v.soundOff ? " audio all off" : " audio all on"));
    // The natural size: "0 0 width height" in pixels, stored in millimetres.
    std::string where;
    // An answer such as "0 0 640 480" is split at blanks, skipping empty pieces. Pieces 2 and 3
    // are scaled to millimetres, so 640 at 0.25 mm per pixel gives 160 mm.
    mediaDevices(rt).send("where " + alias + " source", where);
    where = cutAnswer(where, kAnswerRoom);
    double natW = 0, natH = 0;
    {
        std::vector<std::string> parts;
        std::size_t b = 0;
        while (b < where.size()) {
            const std::size_t e = std::min(where.find(' ', b), where.size());
            if (e > b) parts.push_back(where.substr(b, e - b));
            b = e + 1;
        }
        if (parts.size() >= 4) {
            natW = leadingDecimalNumber(parts[2]) * rt.eval.mmPerPixelX;
            natH = leadingDecimalNumber(parts[3]) * rt.eval.mmPerPixelY;
        }
    }
    // Stored to one decimal place for BREITE and HÖHE.
    SetVar(rt, kVideoWidthVar.view(), std::round(natW * 10) / 10);
    SetVar(rt, kVideoHeightVar.view(), std::round(natH * 10) / 10);
    const double givenW = v.width, givenH = v.height;
    // The missing side follows the natural ratio r = natW / natH; when both sides are given, the
    // larger fitting box wins. Example: natural 160 × 120 (r ≈ 1.333) with width 100 and height
    // 100 gives height 75. Height 60 alone gives width 80.
    if (v.aspect && !(v.width == 0 && v.height == 0) && natH > 0) {
        const double r = natW / natH;
        if (v.width == 0)
            v.width = v.height * r;
        else if (v.height == 0 || v.width < v.height * r)
            v.height = v.width / r;
        else
            v.width = v.height * r;
    }
    if (v.centre) {
        // The space is the given box, or otherwise the room from x or y to the window's inner
        // edge; the natural size stands in for a size not given. Example: inner width 200, x 0,
        // width 80 gives x = 60.
        const double spaceX = givenW != 0 ? givenW : v.innerWidth - v.x;
        const double spaceY = givenH != 0 ? givenH : v.innerHeight - v.y;
        v.x += (spaceX - (v.width != 0 ? v.width : natW)) / 2;
        v.y += (spaceY - (v.height != 0 ? v.height : natH)) / 2;
    }
    // A put is sent only when some value rounds to non-zero. Otherwise the device keeps its
    // default placement.
    if (roundHalfEven(v.x) != 0 || roundHalfEven(v.y) != 0 || roundHalfEven(v.width) != 0 ||
        roundHalfEven(v.height) != 0) {
        mciExecute(rt, "put " + alias + " Window at " +
                           std::to_string(toPixels(v.x, rt.eval.mmPerPixelX)) + " " +
                           std::to_string(toPixels(v.y, rt.eval.mmPerPixelY)) + " " +
                           std::to_string(toPixels(v.width, rt.eval.mmPerPixelX)) + " " +
                           std::to_string(toPixels(v.height, rt.eval.mmPerPixelY)));
    }
    mciExecute(rt, "set " + alias + " time format milliseconds");
    // MciDevices accepts break commands without effect.
    mciExecute(rt, "break " + alias + " on 27");
    std::string play = "play " + alias + " ";
    // Seconds become milliseconds, with 0 meaning "not given": 1.5 gives 1500.
    if (v.from != 0)
        play += " from " + std::to_string(static_cast<std::int64_t>(roundHalfEven(v.from * 1000)));
    if (v.to != 0)
        play += " to " + std::to_string(static_cast<std::int64_t>(roundHalfEven(v.to * 1000)));
    if (v.repeat) play += " repeat";
    if (v.fullScreen) play += " fullscreen";
    if (!v.returnAtOnce) play += " wait";
    mciExecute(rt, play);
    // A waiting play is closed once it has ended. A play that returns at once stays open for later
    // P, R and O options.
    if (!v.returnAtOnce)
        sendQuiet(rt, "close " + alias);
    else if (rt.windows)
        rt.windows->settle();  // the window shows the video at once
}

// The inner size of the current display window in millimetres; 0 without one.
void innerSize(Runtime& rt, VideoSettings& v) {
    const int w = currentWindow(rt);
    // Without a window system or a current window the inner size stays 0.
    if (!rt.windows || !w) return;
    const PixelRect r = rt.windows->innerRect(w);
    v.innerWidth = r.w * rt.eval.mmPerPixelX;
    v.innerHeight = r.h * rt.eval.mmPerPixelY;
}

void videoCommand(Runtime& rt, std::string& parameter) {
    std::string file = parameter, options;
    SplitAtLastBar(file, options, true);
    VideoSettings v;
    const std::string alias(kVideoAlias);
    char letter = 0;
    std::string value;
    std::int32_t pos = 0;
    // Option 7 names the window before the other options are read.
    while (GetNextOption(options, letter, value, pos))
        if (letter == '7') ActivateWindow(rt, value, false);
    innerSize(rt, v);
    pos = 0;
    auto number = [&] { return Rechne(rt, value); };
    // A negative length counts back from the window's inner right or bottom edge.
    auto fromEdge = [&](double inner) {
        // Example: inner width 200 and a value of −30 give 170.
        const double n = number();
        return n < 0 ? inner + n : n;
    };
    while (GetNextOption(options, letter, value, pos)) {
        switch (letter) {
            case 'X':
                v.x = fromEdge(v.innerWidth);
                break;
            case 'Y':
                v.y = fromEdge(v.innerHeight);
                break;
            case 'B':
                v.width = fromEdge(v.innerWidth);
                break;
            case 'H':
                v.height = fromEdge(v.innerHeight);
                break;
            case 'A':
                v.aspect = true;
                break;
            case 'Z':
                v.centre = true;
                break;
            case 'F':
                // Negative times clamp to 0, which playVideo treats as "not given".
                v.from = std::max(0.0, number());
                break;
            case 'T':
                v.to = std::max(0.0, number());
                break;
            case 'E':
                v.repeat = true;
                break;
            case 'S':
                v.soundOff = true;
                break;
            case 'M':
                v.fullScreen = true;
                break;
            case 'I':
                v.returnAtOnce = true;
                break;
            case 'P':
                if (deviceOpen(rt, alias)) mciExecute(rt, "pause " + alias);
                return;
            // Unlike P and O, R does not end the command, so the play below still runs with the
            // settings read so far.
            case 'R':
                if (deviceOpen(rt, alias)) mciExecute(rt, "resume " + alias);
                break;
            case 'O':
                if (deviceOpen(rt, alias)) sendQuiet(rt, "close " + alias);
                return;
            default:
                break;
        }
    }
    // A named file is opened afresh. Without one, the open video plays again with the new
    // settings; with no open video an error is shown.
    if (!trimView(file).empty()) {
        if (!openVideo(rt, trim(file))) return;
    } else if (!deviceOpen(rt, alias)) {
        CallErrorIR(rt, kVideoNotGivenText, kVideoErrorTitle, false, true);
        return;
    }
    playVideo(rt, v);
}

// SOUND and VIDEO values --------------------------------------------------------------------

std::string mediaValue(Runtime& rt, const Bracket& br, std::string_view alias, bool video) {
    // Nothing was ever played: the devices need not be created for a question.
    const std::string_view item = br.item;
    // Without a device object the answer is empty, so asking a question does not create the
    // devices.
    auto status = [&](std::string_view keyword) {
        return rt.media->devices ? MediaStatus(rt, keyword, alias, kGroupRoom) : std::string();
    };
    auto divided = [&](std::string_view keyword, double by) {
        // The leading number is divided: a length of 5000 ms gives 5 seconds, and a volume of 1000
        // gives 100.
        return formatNumber(leadingDecimalNumber(status(keyword)) / by);
    };
    if (item == "STATUS") return status("mode");
    if (item == kRunningItem.view()) return status("mode").starts_with("playing") ? "1" : "0";
    if (item == "SPIELDAUER") return divided("length", 1000);
    if (item == "POSITION") return divided("position", 1000);
    if (item == kVolumeItem.view()) return divided("volume", 10);
    if (item == "BREITE") return video ? GetVar(rt, kVideoWidthVar.view()) : std::string();
    if (item == kHeightItem.view())
        return video ? GetVar(rt, kVideoHeightVar.view()) : std::string();
    // Any other item is lower-cased and sent as a status keyword.
    return status(lower(item));
}

std::string soundValue(Runtime& rt, const Bracket& br) {
    return mediaValue(rt, br, kMainSoundAlias, false);
}
std::string videoValue(Runtime& rt, const Bracket& br) {
    return mediaValue(rt, br, kVideoAlias, true);
}

// These return the results stored by the last MULTIMEDIA assignment.
std::string multimediaAnswer(Runtime& rt, const Bracket&) { return rt.media->multimediaAnswer; }
std::string multimediaError(Runtime& rt, const Bracket&) { return rt.media->multimediaError; }

// Settable items ----------------------------------------------------------------------------

std::string millisText(Runtime& rt, std::string_view value) {
    // Seconds to milliseconds text: 2.5 gives 2500.
    return formatNumber(Rechne(rt, value) * 1000);
}

bool setSoundPosition(Runtime& rt, const Target& t) {
    const std::string main(kMainSoundAlias);
    // Nothing happens when the main sound is not open, and the assignment still succeeds.
    if (!deviceOpen(rt, main)) return true;
    sendQuiet(rt, "seek " + main + " to " + millisText(rt, t.value));
    // The seek stops the device, so a play follows to continue from the new position.
    sendQuiet(rt, "play " + main);
    return true;
}

bool setSoundVolume(Runtime& rt, const Target& t) {
    const std::string main(kMainSoundAlias);
    if (!deviceOpen(rt, main)) return true;
    const auto p = static_cast<std::int64_t>(roundHalfEven(Rechne(rt, t.value)));
    // A percentage becomes per mille: 50 gives 500.
    sendQuiet(rt, "setaudio " + main + " volume to " + std::to_string(p * 10));
    return true;
}

bool setVideoPosition(Runtime& rt, const Target& t) {
    const std::string alias(kVideoAlias);
    // No open test is made here; errors are dropped silently.
    sendQuiet(rt, "seek " + alias + " to " + millisText(rt, t.value));
    sendQuiet(rt, "play " + alias);
    return true;
}

bool setVideoVolume(Runtime& rt, const Target& t) {
    const std::string alias(kVideoAlias);
    if (MediaStatus(rt, "audio", alias) != "on") return true;
    // The scaling comes before the rounding: 33.33 gives 333.
    const auto v = static_cast<std::int64_t>(roundHalfEven(Rechne(rt, t.value) * 10));
    sendQuiet(rt, "setaudio " + alias + " volume to " + std::to_string(v));
    return true;
}

bool setMultimedia(Runtime& rt, const Target& t) {
    std::string answer;
    // Any command string is sent. The answer and the error text are both stored, the success text
    // included.
    const int err = mediaDevices(rt).send(t.value, answer);
    rt.media->multimediaAnswer = cutAnswer(answer, kAnswerRoom);
    rt.media->multimediaError = MciDevices::errorText(err);
    return true;
}

}  // namespace

void registerMediaCommands(CommandTable& table) {
    table.add(cmd::Sound, soundCommand);
    table.add(cmd::Video, videoCommand);
}

void registerMediaSpecialNames(SpecialRegistry& r) {
    r.addGroup("SOUND", soundValue);
    r.addGroup("VIDEO", videoValue);
    r.addBuiltin("MULTIMEDIA", multimediaAnswer);
    r.addBuiltin("MULTIMEDIAFEHLER", multimediaError);
    r.addTarget("SOUND.POSITION", setSoundPosition);
    r.addTarget(kSoundVolumeKey.view(), setSoundVolume);
    r.addTarget("VIDEO.POSITION", setVideoPosition);
    r.addTarget(kVideoVolumeKey.view(), setVideoVolume);
    r.addTarget("MULTIMEDIA", setMultimedia);
}

void installMedia(Runtime& rt) {
    rt.endSteps.push_back([](Runtime& r) {
        // Runs only when devices exist. It stops all sounds, including MIDI and additional ones,
        // then closes every remaining alias, such as the video.
        if (!r.media->devices) return;
        StopAllSounds(r, false);
        r.media->devices->closeAll();
    });
}

}  // namespace orbek
