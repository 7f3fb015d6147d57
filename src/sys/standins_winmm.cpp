// Stand-ins for winmm: the multimedia clock, command strings through our multimedia devices,
// and wave sounds through the wave-sound service.
#include <ctime>

#include "base/text.h"
#include "interp/line_services.h"
#include "interp/runtime.h"
#include "platform/win_path.h"
#include "sys/media_beep.h"
#include "sys/media_commands.h"
#include "sys/media_state.h"
#include "sys/standin_tables.h"

namespace orbek {

namespace {

// PlaySound and sndPlaySound flags.
constexpr std::int64_t kSndAsync = 0x1, kSndNoDefault = 0x2, kSndMemory = 0x4, kSndLoop = 0x8,
                       kSndAlias = 0x10000;

std::int64_t timeGetTime(StandInCall&) {
    timespec ts{};
    ::clock_gettime(CLOCK_MONOTONIC, &ts);
    // Seconds times 1000 plus nanoseconds divided by one million gives milliseconds; the cast to
    // 32 bits wraps the count after about 49.7 days.
    return static_cast<std::uint32_t>(static_cast<std::uint64_t>(ts.tv_sec) * 1000u +
                                      static_cast<std::uint64_t>(ts.tv_nsec) / 1000000u);
}

// mciSendStringA(command, answer buffer, its size, window): the error code; the answer is
// written into the buffer, cut to its size.
std::int64_t mciSendString(StandInCall& c) {
    const auto command = c.text(0);
    // A null command answers an error code without touching the devices.
    if (!command) return mcierr::MissingCommandString;
    std::string answer;
    const int err = mediaDevices(c.rt).send(*command, answer);
    const std::int64_t size = c.number(2);
    // The answer is cut to size − 1 characters so the terminating zero fits; with size 0 or a null
    // buffer nothing is written, and the device's error code is answered either way.
    if (c.memory(1) && size > 0)
        c.writeText(1, answer.substr(0, static_cast<std::size_t>(size - 1)));
    return err;
}

std::int64_t mciGetErrorString(StandInCall& c) {
    const std::string text = MciDevices::errorText(static_cast<int>(c.number(0)));
    const std::int64_t size = c.number(2);
    // 0 means nothing was written; the text is cut like the answer of mciSendString.
    if (!c.memory(1) || size <= 0) return 0;
    c.writeText(1, text.substr(0, static_cast<std::size_t>(size - 1)));
    return 1;
}

// The system sounds scripts name instead of a file.
bool systemSound(std::string_view name, BeepKind& kind) {
    static const struct {
        const char* name;
        BeepKind kind;
    } sounds[] = {
        {"SystemAsterisk", BeepKind::Information}, {"SystemExclamation", BeepKind::Exclamation},
        {"SystemHand", BeepKind::Error},           {"SystemQuestion", BeepKind::Question},
        {"SystemDefault", BeepKind::Plain},        {".Default", BeepKind::Plain}};
    // The names are compared without case and the first match wins, so "systemhand" gives the
    // error sound.
    for (const auto& s : sounds)
        if (equalsNoCase(name, s.name)) {
            kind = s.kind;
            return true;
        }
    return false;
}

std::int64_t playSoundWith(StandInCall& c, std::size_t flagArg) {
    const std::int64_t flags = c.number(flagArg);
    MciDevices& devices = mediaDevices(c.rt);
    const auto name = c.text(0);
    // A null or empty name stops the wave sound that is playing and answers success before any
    // flag is looked at.
    if (!name || name->empty()) {
        devices.stopWave();  // a null sound stops the one playing
        return 1;
    }
    if (flags & kSndMemory) return 0;  // a sound in memory has no meaning without an address
    BeepKind kind = BeepKind::Plain;
    // The system sound names are tested before any file lookup, so a file named like one of them
    // is never played.
    if (systemSound(*name, kind)) {
        systemBeep(c.rt, kind);
        return 1;
    }
    if (!(flags & kSndAlias)) {
        std::string file = *name;
        // A name without a dot gets ".wav": "ding" is looked up as "ding.wav".
        if (file.find('.') == std::string::npos) file += ".wav";
        file = FindFile(c.rt, file);
        if (FileExists(file, 22) &&
            devices.playWave(nativePath(file), (flags & kSndAsync) != 0, (flags & kSndLoop) != 0))
            return 1;
    }
    // When nothing could be played, a plain beep stands in unless SND_NODEFAULT is set; 0 is
    // answered either way.
    if (!(flags & kSndNoDefault)) systemBeep(c.rt, BeepKind::Plain);
    return 0;
}

// PlaySound takes its flags from the third argument, sndPlaySound from the second.
std::int64_t playSound(StandInCall& c) { return playSoundWith(c, 2); }
std::int64_t sndPlaySound(StandInCall& c) { return playSoundWith(c, 1); }

}  // namespace

const std::vector<StandIn>& winmmStandIns() {
    static const std::vector<StandIn> table = {
        {"timeGetTime", timeGetTime, "milliseconds of the monotonic clock, 32 bits"},
        {"mciSendStringA", mciSendString, "runs a command string on our multimedia devices"},
        {"mciGetErrorStringA", mciGetErrorString, "the German text of a multimedia error code"},
        {"PlaySoundA", playSound,
         "plays a wave file (or a system sound) through the wave-sound service"},
        {"sndPlaySoundA", sndPlaySound, "the same with the flags as second argument"},
    };
    return table;
}

}  // namespace orbek
