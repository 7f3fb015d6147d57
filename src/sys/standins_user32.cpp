// Stand-ins for user32: message boxes through our dialogs and message beeps; the window and
// device-context functions are joined in from their own files.
#include <cstdint>

#include "base/cp1252.h"
#include "interp/runtime.h"
#include "platform/dialogs.h"
#include "sys/media_beep.h"
#include "sys/standin_tables.h"

namespace orbek {

namespace {

// The caption of a message box that is given none.
constexpr std::string_view kDefaultCaption = "Fehler";

// MB_* bits: the button set in the low four bits, the icon in the next four.
DialogButtons buttonsOf(std::int64_t type) {
    switch (type & 0xF) {
        case 1:
            return DialogButtons::OkCancel;
        case 2:
            return DialogButtons::AbortRetryIgnore;
        case 3:
            return DialogButtons::YesNoCancel;
        case 4:
            return DialogButtons::YesNo;
        case 5:
            return DialogButtons::RetryCancel;
        default:
            return DialogButtons::Ok;
    }
}

DialogIcon iconOf(std::int64_t type) {
    switch (type & 0xF0) {
        case 0x10:
            return DialogIcon::Error;
        case 0x20:
            return DialogIcon::Question;
        case 0x30:
            return DialogIcon::Warning;
        case 0x40:
            return DialogIcon::Information;
        default:
            return DialogIcon::None;
    }
}

std::int64_t messageBox(StandInCall& c) {
    MessageBoxRequest r;
    r.text = c.text(1).value_or("");
    r.title = c.isNull(2) ? std::string(kDefaultCaption) : c.text(2).value_or("");
    const std::int64_t type = c.number(3);
    r.buttons = buttonsOf(type);
    r.icon = iconOf(type);
    r.systemModal = (type & 0x1000) != 0;  // MB_SYSTEMMODAL
    return c.rt.dialogs.messageBox(r);
}

std::int64_t messageBeep(StandInCall& c) {
    const auto type = static_cast<std::uint32_t>(c.number(0));
    BeepKind kind = BeepKind::Plain;
    switch (type) {
        case 0x10:
            kind = BeepKind::Error;
            break;
        case 0x20:
            kind = BeepKind::Question;
            break;
        case 0x30:
            kind = BeepKind::Exclamation;
            break;
        case 0x40:
            kind = BeepKind::Information;
            break;
        default:
            break;
    }
    systemBeep(c.rt, kind);
    return 1;
}

}  // namespace

const std::vector<StandIn>& user32StandIns() {
    static const std::vector<StandIn> table = [] {
        std::vector<StandIn> t = {
            {"MessageBoxA", messageBox,
             "a message box of our dialog layer; the answer's button number"},
            {"MessageBeep", messageBeep,
             "the sound-theme sound of the icon kind, else the plain beep"},
        };
        for (const auto* part : {&user32WindowStandIns(), &user32DeviceContextStandIns()})
            t.insert(t.end(), part->begin(), part->end());
        return t;
    }();
    return table;
}

}  // namespace orbek
