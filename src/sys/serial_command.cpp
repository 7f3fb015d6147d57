// The command Seriell: one request and answer over a serial port, opened and closed per command.
#include <cerrno>
#include <cmath>
#include <string>

#include "base/cp1252.h"
#include "interp/command_registrations.h"
#include "interp/command_table.h"
#include "interp/errors.h"
#include "interp/line_services.h"
#include "interp/runtime.h"
#include "platform/serial_port.h"
#include "sys/ipc_commands.h"
#include "sys/ipc_state.h"
#include "vars/evaluator.h"
#include "vars/subst.h"

namespace orbek {

namespace {

constexpr Cp1252Literal kOpenFailed{"Fehler beim Öffnen vom "};
constexpr Cp1252Literal kErrorTitle{"Fehler"};
constexpr std::string_view kDefaultPort = "COM1:";
constexpr std::string_view kDefaultSettings = "9600";
constexpr std::string_view kModemEscape = "+++";
// One read waits at most this long for a byte, so that window events run between reads.
constexpr int kReadStepMs = 10;
constexpr int kModemGuardMs = 1000;  // the quiet time a modem needs before and after "+++"

struct SerialRequest {
    std::string port{kDefaultPort};
    std::string settings{kDefaultSettings};
    std::string text;
    bool send = false;
    bool crlf = false;
    bool modemEscape = false;
    bool receive = false;
    std::int64_t count = 0;  // 0: no count
    std::string endText;     // "": one line
    double timeoutSeconds = 0;
};

std::int64_t roundedWhole(double v) {
    if (!std::isfinite(v) || std::fabs(v) > 9e15) return 0;
    return static_cast<std::int64_t>(std::nearbyint(v));  // halves to the even neighbour
}

SerialRequest readOptions(Runtime& rt, std::string_view options) {
    SerialRequest r;
    char letter = 0;
    std::string value;
    std::int32_t position = 0;
    while (position >= 0 && GetNextOption(options, letter, value, position)) {
        switch (letter) {
            case 'C':
                r.port = "COM" + value + ":";
                break;
            case 'B':
                r.settings = value;
                break;
            case 'T':
                r.text = value, r.send = true;
                break;
            case 'R':
                r.crlf = true;
                break;
            case 'M':
                r.modemEscape = true;
                break;
            // E and W switch reception on and keep a count that A set before them; A 0
            // after them switches it off again.
            case 'E':
                r.receive = true;
                break;
            case 'W':
                r.receive = true, r.endText = value;
                break;
            case 'A':
                r.count = roundedWhole(Rechne(rt, value));
                r.receive = r.count != 0;
                break;
            case 'O':
                r.timeoutSeconds = Rechne(rt, value);
                break;
            default:
                break;
        }
    }
    return r;
}

bool endsWith(const std::string& s, const std::string& end) {
    return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

// Reads bytes until the answer is complete, the time is up (answer "") or a stop is requested.
std::string receive(Runtime& rt, SerialPort& port, const SerialRequest& r) {
    std::string answer;
    const std::int64_t start = rt.host.nowMs();
    const bool limited = r.timeoutSeconds != 0;
    const double limitMs = r.timeoutSeconds * 1000.0;
    for (;;) {
        rt.host.processEvents();
        if (rt.StopRequested || rt.programEnded) return answer;
        if (limited && static_cast<double>(rt.host.nowMs() - start) >= limitMs) return {};
        const int c = port.readByte(kReadStepMs);
        if (c < 0) continue;
        answer.push_back(static_cast<char>(c));
        if (r.count > 0 && static_cast<std::int64_t>(answer.size()) >= r.count) return answer;
        if (!r.endText.empty()) {
            if (endsWith(answer, r.endText)) return answer;
        } else if (c == '\n') {
            answer.pop_back();
            if (!answer.empty() && answer.back() == '\r') answer.pop_back();
            return answer;
        }
    }
}

void seriell(Runtime& rt, std::string& parameter) {
    std::string name = DoSubst(rt, parameter, 0), options;
    if (rt.programEnded) return;
    SplitAt(name, options, "=", true);
    const SerialRequest r = readOptions(rt, options);

    std::shared_ptr<SerialPort>& port = rt.ipc->serial;
    if (!port || !port->isOpen()) {
        port = std::make_shared<SerialPort>();
        if (!port->open(comDevice(r.port))) {
            setSystemError(rt, errno);
            port.reset();
            if (r.receive) rt.vars.SetVar(name, "");
            CallErrorIR(rt, kOpenFailed.str() + r.port, kErrorTitle.view(), false, true);
            return;
        }
        if (!r.settings.empty()) port->apply(parseLineSettings(r.settings));
    }
    if (r.send && !r.text.empty()) {
        std::string out = r.text;
        if (r.crlf) out += "\r\n";
        if (r.modemEscape) {
            rt.host.sleepMs(kModemGuardMs);
            port->write(kModemEscape);
            rt.host.sleepMs(kModemGuardMs);
        }
        port->write(out);  // a refused write is not reported
    }
    if (r.receive) {
        std::string answer = receive(rt, *port, r);
        if (!name.empty()) rt.vars.SetVar(name, answer);
    }
    port.reset();
}

}  // namespace

void CloseSerialPort(Runtime& rt) { rt.ipc->serial.reset(); }

void registerSerialCommands(CommandTable& table) { table.add(cmd::Seriell, seriell); }

}  // namespace orbek
