// What arriving messages do, and the targets that send the external message.
#include "sys/window_messages.h"

#include <unistd.h>

#include <cmath>
#include <string>

#include "interp/interrupt.h"
#include "interp/label_lookup.h"
#include "interp/runtime.h"
#include "platform/registered_messages.h"
#include "sys/ipc_state.h"
#include "vars/evaluator.h"
#include "vars/name_registry.h"
#include "vars/variables.h"

namespace orbek {

namespace {

std::string numberedLabel(std::uint32_t message) {
    return std::string(kNumberedMessageLabel) + std::to_string(message);
}

// The value of the target, rounded to a whole number; what no 64-bit number holds gives 0.
std::int64_t messageValue(Runtime& rt, std::string_view text) {
    const double v = std::nearbyint(Rechne(rt, text));
    if (!std::isfinite(v) || std::fabs(v) >= 9.2e18) return 0;
    return static_cast<std::int64_t>(v);
}

bool sendExternal(Runtime& rt, const Target& t, bool wait) {
    const std::int64_t value = messageValue(rt, t.value);
    if (rt.ipc->sendExternalMessage) rt.ipc->sendExternalMessage(rt, value, wait);
    return true;
}

bool setExternalMessage(Runtime& rt, const Target& t) { return sendExternal(rt, t, true); }
bool setExternalMessagePosted(Runtime& rt, const Target& t) { return sendExternal(rt, t, false); }

// MESSAGEANMELDEN name: the number of the message name, the same for every script of the user;
// the runtime's own external message keeps its number.
std::string registerMessage(Runtime&, const Bracket& br) {
    const std::uint32_t n =
        registeredMessageNumber(br.upperParameter(), kExternalMessageName, kExternalMessageNumber);
    return n == 0 ? std::string() : std::to_string(n);
}

}  // namespace

bool hearsWindowMessages(const Runtime& rt) {
    return SucheLabel(rt, kExternalMessageLabel) >= 0 ||
           SucheLabel(rt, std::string(kNumberedMessageLabel) + "*") >= 0;
}

void receiveWindowMessage(Runtime& rt, std::uint32_t message, std::int64_t wParam,
                          std::int64_t lParam) {
    if (!rt.InterruptsEnabled) return;
    if (message == kExternalMessageNumber) {
        if (wParam == static_cast<std::int64_t>(::getpid())) return;
        SetVar(rt, kExternalMessageVariable, std::to_string(lParam), true);
        Interrupt(rt, kExternalMessageLabel, interruptmode::Deferred);
        return;
    }
    const std::string label = numberedLabel(message);
    if (SucheLabel(rt, label, true) < 0) return;
    SetVar(rt, "Message.Nummer", std::to_string(message), true);
    SetVar(rt, "Message.wParam", std::to_string(wParam), true);
    SetVar(rt, "Message.lParam", std::to_string(lParam), true);
    Interrupt(rt, label, interruptmode::Deferred);
}

void registerWindowMessageNames(SpecialRegistry& r) {
    r.addTarget("EXTERNEMELDUNG", setExternalMessage);
    r.addTarget("EXTERNEMELDUNGP", setExternalMessagePosted);
    r.addBuiltin("MESSAGEANMELDEN", registerMessage);
}

}  // namespace orbek
