// The interpreter's flush points for held appended output and the report of a failed flush.
#include "interp/held_output_gate.h"

#include <string>

#include "base/cp1252.h"
#include "interp/errors.h"
#include "interp/runtime.h"
#include "platform/system_error.h"
#include "script/command_codes.h"

namespace orbek {

namespace {
constexpr Cp1252Literal kWriteFailed{"Fehlschlag beim Schreiben in Datei"};
constexpr Cp1252Literal kWriteFailedTitle{"Fehler"};
// Reported when a failure carries no system error of its own.
constexpr int kGenericFileError = 75;

void reportPendingFlushError(Runtime& rt) {
    if (!heldOutputFailed()) return;
    const HeldOutputError e = takeHeldOutputError();
    if (e.err != 0) reportFileWriteFailure(rt, e.scriptPath, e.err);
}
}  // namespace

void reportFileWriteFailure(Runtime& rt, std::string_view file, int err) {
    setSystemError(rt, err);
    const int number = systemErrorNumber(err);
    CallErrorIR(rt, kWriteFailed.str() + "\r\n" + std::string(file), kWriteFailedTitle.view(),
                false, true, number != 0 ? number : kGenericFileError);
}

void settleHeldOutput(Runtime& rt) {
    if (!heldOutputNeedsAttention()) return;
    flushHeldOutput();
    reportPendingFlushError(rt);
}

bool keepsHeldOutput(CommandCode code) {
    switch (code) {
        // Flow and variables: nothing here touches a file except through path lookups.
        case cmd::Kommentar:
        case cmd::Marke:
        case cmd::Sprung:
        case cmd::Wenn:
        case cmd::Sonst:
        case cmd::EndeWenn:
        case cmd::Schleife:
        case cmd::SchleifenEnde:
        case cmd::Aufruf:
        case cmd::Zurueck:
        case cmd::Text:
        case cmd::Variable:
        // They decide themselves: an append to the held file stays held, a read of another
        // file need not wait for it.
        case cmd::DateiSchreiben:
        case cmd::DateiLesen:
            return true;
        default:
            return false;
    }
}

void settleHeldOutputSlow(Runtime& rt, CommandCode code) {
    if (!keepsHeldOutput(code)) flushHeldOutput();
    reportPendingFlushError(rt);
}

}  // namespace orbek
