// Run state of programs, processes and other programs' windows: the values `Starten` leaves
// behind, the current foreign window, and the hooks through which the desktop answers.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foreign_windows.h"
#include "sys/read_ahead.h"

namespace orbek {

// What the session manager offers; each answers false when the request was refused.
struct SessionControl {
    std::function<bool()> logOff;
    std::function<bool()> powerOff;
    std::function<bool()> reboot;
    std::function<bool()> suspend;
    std::function<bool()> hibernate;
    // Takes (true) or releases (false) the lock that keeps the system from sleeping.
    std::function<void(bool)> inhibitSleep;
};

// One monitor as the screen layer reports it, in desktop pixels.
struct MonitorInfo {
    int left = 0, top = 0, right = 0, bottom = 0;
    int workLeft = 0, workTop = 0, workRight = 0, workBottom = 0;
    int depth = 24;  // bits per pixel
    bool primary = false;
    std::string name;  // cp1252
};

// The screens, the pointer and the keyboard; without hooks the screens are the headless screen
// (1024 x 768) and the pointer rests at 0,0 with no button down.
struct ScreenSource {
    std::function<std::vector<MonitorInfo>()> monitors;
    std::function<void(int& x, int& y)> pointer;            // screen pixels
    std::function<int()> mouseButtons;                      // 1 left + 2 right + 4 middle
    std::function<std::int64_t(int x, int y)> pixelColour;  // -1 outside the screen
    // A size of the desktop's widget style in pixels by system-metric index (scroll bars,
    // caption, frames, icons, drag distance …); -1 for an index the style does not answer.
    std::function<int(int index)> styleMetric;
};

// Registered clipboard formats (platform/clipboard_formats.h) as the desktop layer keeps them;
// without hooks no format is ever found.
struct ClipboardFormatHooks {
    // Adds the bytes under the MIME type; the clipboard's other formats stay.
    std::function<void(const std::string& mime, const std::string& bytes)> put;
    // The bytes under the MIME type, or nothing when the clipboard holds no such data.
    std::function<std::optional<std::string>(const std::string& mime)> get;
};

struct SysState {
    // Left behind by `Starten`.
    std::int32_t LastProcessId = 0;
    std::int32_t LastExitCode = 0;
    std::int16_t NoStandby = 0;
    std::int32_t LastPowerEvent = 0;  // the last power notice the desktop sent

    // The current foreign window.
    WindowHandle foreignHandle = 0;
    int foreignDepth = 0;
    std::string foreignSearch;  // the last non-empty search text, for NACHFOLGER

    // The other programs' windows; null until first used, then the X11 layer (or a layer whose
    // available() is false). Tests put their own in.
    std::unique_ptr<ForeignWindows> windows;
    bool windowsOpened = false;
    bool inputGrabbed = false;

    SessionControl session;
    ScreenSource screen;
    ClipboardFormatHooks clipboardFormats;
    // The block read ahead by the sequential `DateiLesen … |N`, with the handle it came from.
    ReadAhead readAhead;
    // Joystick devices (/dev/input/js0 …); tests point it at a folder of their own.
    std::string joystickFolder = "/dev/input";
    // PROZESS.USAGE: per process, its processor time and the clock at the last read (ticks).
    struct UsageSample {
        std::uint64_t startTicks = 0, cpuTicks = 0, at = 0;
    };
    std::map<pid_t, UsageSample> usageSamples;
};

}  // namespace orbek
