// Standard MIDI files: header, track chunks, delta times, running status and tempo events.
#include "sys/media_probe_midi.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace orbek {

namespace {

// The tempo before the first tempo event: 500000 microseconds a quarter note (120 a minute).
constexpr std::uint64_t kDefaultTempo = 500000;

struct TempoChange {
    std::uint64_t tick;
    std::uint64_t usPerQuarter;
};

unsigned byteAt(std::string_view b, std::size_t at) { return static_cast<unsigned char>(b[at]); }

std::uint32_t bigEndian(std::string_view b, std::size_t at, int bytes) {
    std::uint32_t v = 0;
    for (int k = 0; k < bytes; ++k) v = v << 8 | byteAt(b, at + static_cast<std::size_t>(k));
    return v;
}

// A variable-length number (seven bits a byte, at most four bytes); false at the track's end.
bool readVarLen(std::string_view t, std::size_t& at, std::uint64_t& out) {
    out = 0;
    for (int k = 0; k < 4; ++k) {
        if (at >= t.size()) return false;
        const unsigned c = byteAt(t, at++);
        out = out << 7 | (c & 0x7F);
        if (!(c & 0x80)) return true;
    }
    return true;
}

// Walks one track; the tick of its last event, and its tempo changes into `tempi`.
std::uint64_t walkTrack(std::string_view t, std::vector<TempoChange>& tempi) {
    std::uint64_t tick = 0, delta = 0, length = 0;
    std::size_t at = 0;
    unsigned running = 0;
    while (readVarLen(t, at, delta)) {
        if (at >= t.size()) break;
        const std::uint64_t eventTick = tick + delta;
        unsigned status = byteAt(t, at);
        if (status == 0xFF) {  // meta event: type, length, data
            if (at + 2 > t.size()) break;
            const unsigned type = byteAt(t, at + 1);
            at += 2;
            if (!readVarLen(t, at, length) || length > t.size() - at) break;
            if (type == 0x51 && length == 3) tempi.push_back({eventTick, bigEndian(t, at, 3)});
            at += static_cast<std::size_t>(length);
            tick = eventTick;
            if (type == 0x2F) break;  // end of track
            continue;
        }
        if (status == 0xF0 || status == 0xF7) {  // system exclusive: length, data
            ++at;
            if (!readVarLen(t, at, length) || length > t.size() - at) break;
            at += static_cast<std::size_t>(length);
            tick = eventTick;
            continue;
        }
        if (status & 0x80) {
            running = status;
            ++at;
        } else if (!running) {
            break;  // data without a status: the track is damaged
        }
        const unsigned kind = running & 0xF0;
        at += kind == 0xC0 || kind == 0xD0 ? 1 : 2;
        if (at > t.size()) break;
        tick = eventTick;
    }
    return tick;
}

}  // namespace

std::optional<MediaInfo> probeMidi(std::string_view b) {
    if (b.size() < 14 || b.substr(0, 4) != "MThd") return std::nullopt;
    const std::uint32_t headerLength = bigEndian(b, 4, 4);
    const unsigned division = bigEndian(b, 12, 2);
    if (headerLength < 6 || division == 0) return std::nullopt;
    std::vector<TempoChange> tempi;
    std::uint64_t lastTick = 0;
    std::size_t at = 8 + static_cast<std::size_t>(headerLength);
    while (at + 8 <= b.size()) {
        const std::uint32_t chunk = bigEndian(b, at + 4, 4);
        const std::size_t body = at + 8;
        const std::size_t end = std::min(b.size(), body + static_cast<std::size_t>(chunk));
        if (b.substr(at, 4) == "MTrk")
            lastTick = std::max(lastTick, walkTrack(b.substr(body, end - body), tempi));
        at = end;
    }
    MediaInfo info;
    info.hasAudio = true;
    if (division & 0x8000) {
        // Time code: frames a second (the negative high byte) times ticks a frame.
        const int framesPerSecond = -static_cast<std::int8_t>(division >> 8);
        const std::uint64_t ticksPerSecond =
            static_cast<std::uint64_t>(std::max(framesPerSecond, 1)) *
            std::max(division & 0xFFu, 1u);
        info.lengthMs = static_cast<std::int64_t>(lastTick * 1000 / ticksPerSecond);
        return info;
    }
    std::stable_sort(tempi.begin(), tempi.end(),
                     [](const TempoChange& a, const TempoChange& c) { return a.tick < c.tick; });
    // Ticks times tempo summed piece by piece between the tempo changes, divided once at the
    // end. In floating point: a damaged file's ticks times tempo may pass 64 bits.
    double tickTimesTempo = 0;
    std::uint64_t fromTick = 0, tempo = kDefaultTempo;
    for (const TempoChange& c : tempi) {
        if (c.tick >= lastTick) break;
        tickTimesTempo += static_cast<double>(c.tick - fromTick) * static_cast<double>(tempo);
        fromTick = c.tick;
        tempo = c.usPerQuarter;
    }
    tickTimesTempo += static_cast<double>(lastTick - fromTick) * static_cast<double>(tempo);
    constexpr double kLongest = 1e15;  // milliseconds: beyond any real song, within 64 bits
    info.lengthMs =
        static_cast<std::int64_t>(std::min(std::floor(tickTimesTempo / division / 1000), kLongest));
    return info;
}

}  // namespace orbek
