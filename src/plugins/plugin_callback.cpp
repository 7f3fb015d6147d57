// The callback's commands. It runs inside a plugin's own call on the runtime's thread, so an
// interrupt routine it starts runs nested inside the plugin command. Nothing may unwind through
// the plugin's frames: every failure ends as the result 0.
#include "plugins/plugin_callback.h"

#include <atomic>
#include <cstring>
#include <string>

#include "base/number_text.h"
#include "base/text.h"
#include "interp/errors.h"
#include "interp/interrupt.h"
#include "interp/label_lookup.h"
#include "interp/line_services.h"
#include "interp/runtime.h"
#include "plugins/plugin_texts.h"
#include "vars/evaluator.h"
#include "vars/subst.h"
#include "vars/variables.h"

namespace orbek {

namespace {

thread_local Runtime* tRuntime = nullptr;
std::atomic<PluginColourReader> gColourReader{nullptr};

// Copies `result` into `out` when the capacity holds it (with a NUL when there is room for
// one); the result is always the length needed.
std::int32_t deliver(const std::string& result, std::int64_t capacity, char* out) {
    const auto needed = static_cast<std::int64_t>(result.size());
    if (out && capacity >= needed) {
        std::memcpy(out, result.data(), result.size());
        if (capacity > needed) out[result.size()] = '\0';
    }
    return static_cast<std::int32_t>(std::min<std::int64_t>(needed, INT32_MAX));
}

void setPair(Runtime& rt, std::string text, bool substitute, int mode) {
    std::string name;
    SplitVarName(text, name);
    if (substitute) {
        name = DoSubst(rt, name, mode);
        text = DoSubst(rt, text, mode);
    }
    SetVar(rt, trim(name), text);
}

// Millimetres in the unit of a scale mode: 1 twips, 2 points, 3 screen pixels, 4 characters
// (120 twips wide, 240 high), 5 inches, 6 millimetres, 7 centimetres; other modes keep
// millimetres.
double measure(const Runtime& rt, double mm, int mode, bool vertical) {
    constexpr double kTwipsPerMm = 1440.0 / 25.4;
    switch (mode) {
        case 1:
            return mm * kTwipsPerMm;
        case 2:
            return mm * 72.0 / 25.4;
        case 3:
            return mm / (vertical ? rt.eval.mmPerPixelY : rt.eval.mmPerPixelX);
        case 4:
            return mm * kTwipsPerMm / (vertical ? 240.0 : 120.0);
        case 5:
            return mm / 25.4;
        case 7:
            return mm / 10.0;
        default:
            return mm;
    }
}

}  // namespace

void setPluginColourReader(PluginColourReader read) { gColourReader = read; }

CallbackScope::CallbackScope(Runtime* rt) : previous_(tRuntime) { tRuntime = rt; }
CallbackScope::~CallbackScope() { tRuntime = previous_; }

std::int32_t runPluginCallback(Runtime& rt, std::string_view command, std::string_view data,
                               std::int64_t capacity, std::int32_t flags, char* out) {
    namespace t = plugin_text;
    const std::string cmd = upper(command);
    if (cmd == t::kSubst) {
        const std::string_view text = data.substr(0, data.find('\0'));
        return deliver(DoSubst(rt, text, flags & 1), capacity, out);
    }
    if (cmd == t::kSetVar) {
        // The name is taken as written; only the value is substituted.
        std::string value(data);
        std::string name;
        SplitVarName(value, name);
        if (!(flags & 2)) value = DoSubst(rt, value, flags & 1);
        SetVar(rt, name, value);
        return 0;
    }
    if (cmd == t::kMultiSetVar) {
        std::int32_t count = 0;
        std::size_t b = 0;
        while (b <= data.size()) {
            std::size_t e = data.find("\r\n", b);
            if (e == std::string_view::npos) e = data.size();
            const std::string_view part = data.substr(b, e - b);
            if (part.find('=') != std::string_view::npos) {
                setPair(rt, std::string(part), true, 0);
                ++count;
            }
            b = e + 2;
        }
        return count;
    }
    if (cmd == t::kMeasureX || cmd == t::kMeasureY) {
        const double mm = Rechne(rt, data.substr(0, data.find('\0')));
        return deliver(formatNumber(measure(rt, mm, flags, cmd == t::kMeasureY)), capacity, out);
    }
    if (cmd == t::kGetColor) {
        const PluginColourReader read = gColourReader;
        return read ? read(rt, data) : 0;
    }
    if (cmd == t::kInterrupt) return Interrupt(rt, data, 1) ? -1 : 0;
    if (cmd == t::kSearchLabel) return SucheLabel(rt, data);
    if (cmd == t::kRaiseError) return CallErrorIR(rt, data, t::kErrorTitle, false, false, 0, "");
    return 0;
}

extern "C" std::int32_t orbekPluginCallback(const char* command, const char* data,
                                            std::int32_t length, std::int32_t flags, char* out) {
    Runtime* rt = tRuntime;
    if (!rt || !command) return 0;
    try {
        std::string_view bytes;
        std::int64_t capacity = length;
        if (data) {
            if (length < 0) {
                bytes = std::string_view(data);
                capacity = static_cast<std::int64_t>(bytes.size());
            } else {
                bytes = std::string_view(data, static_cast<std::size_t>(length));
            }
        } else {
            capacity = 0;
        }
        return runPluginCallback(*rt, command, bytes, capacity, flags, out);
    } catch (...) {
        return 0;
    }
}

}  // namespace orbek
