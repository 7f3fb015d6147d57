// Runtime error reports.
#include "interp/errors.h"

#include "interp/interrupt.h"
#include "interp/label_lookup.h"
#include "interp/program_end.h"
#include "interp/runtime.h"
#include "platform/system_error.h"
#include "vars/evaluator.h"

namespace orbek {

namespace {
constexpr Cp1252Literal kTitleStart{"Fehler "};
constexpr Cp1252Literal kTitleInLine{" in Zeile "};
}  // namespace

void setSystemError(Runtime& rt, int err) { rt.pendingError = err; }

int pendingErrorNumber(const Runtime& rt) { return systemErrorNumber(rt.pendingError); }

std::string pendingErrorText(const Runtime& rt) { return systemErrorText(rt.pendingError); }

bool RaiseError(Runtime& rt, std::string_view text, std::string_view kind, bool onlyIfError) {
    if (onlyIfError && rt.pendingError == 0) return false;
    if (rt.header.ShowErrors == 0 || rt.StopRequested || !rt.InterruptsEnabled) return false;
    MessageBoxRequest box;
    box.icon = DialogIcon::Warning;
    box.buttons = DialogButtons::AbortRetryIgnore;
    box.title = kTitleStart.str() + std::string(kind) + kTitleInLine.str() +
                std::to_string(rt.CurrentLine + 1);
    box.text = std::string(text) + "\r\n" + pendingErrorText(rt);
    const int a = rt.dialogs.messageBox(box);
    if (a == answer::Abort) {
        rt.EndReason = 1;
        ProgramEnd(rt, endkind::Plain);
        return true;
    }
    if (a == answer::Retry) rt.CurrentLine -= 1;
    return false;
}

int CallErrorIR(Runtime& rt, std::string_view text, std::string_view title, bool onlyIfError,
                bool handleError, int defaultNumber, std::string_view defaultErrorText) {
    if (onlyIfError && rt.pendingError == 0) return 0;
    // A preview substitution must not have effects the user can see.
    if (rt.vars.subst.previewMode != 0) return 0;

    LastErrorInfo& e = rt.flow.LastError;
    e.Description = std::string(text);
    const int line = rt.CurrentLine;
    e.Command = (line > 0 && line < rt.program.LineCount())
                    ? rt.program.lines[static_cast<std::size_t>(line)].Code
                    : 0;
    const int pendingNumber = pendingErrorNumber(rt);
    e.Number = pendingNumber != 0 ? pendingNumber : defaultNumber;
    std::string errorText = pendingErrorText(rt);
    if (errorText.empty()) errorText = std::string(defaultErrorText);
    if (errorText.empty()) errorText = std::string(title);
    e.ErrorText = errorText;
    e.Time = std::chrono::system_clock::now();
    e.Line = line + 1;

    if (rt.InterruptsEnabled && SucheLabel(rt, rt.header.ErrorLabel) >= 0)
        Interrupt(rt, rt.header.ErrorLabel, interruptmode::Now);
    if (rt.programEnded) return e.Handling;

    if (e.Number != 0 || !onlyIfError) {
        if (e.Handling == handling::Silent) {
            rt.pendingError = 0;
            return handling::Abort;
        }
        e.Handling = handling::Ask;
        if (rt.header.ShowErrors != 0) {
            MessageBoxRequest box;
            box.icon = DialogIcon::Error;
            box.buttons = DialogButtons::AbortRetryIgnore;
            box.title = std::string(title);
            box.text = std::string(text);
            if (e.ErrorText != title) box.text += "\r\n" + e.ErrorText;
            const int a = rt.dialogs.messageBox(box);
            e.Handling = static_cast<std::int16_t>(a);
            if (handleError && a == answer::Abort) {
                rt.pendingError = 0;
                rt.EndReason = 1;
                ProgramEnd(rt, endkind::EndWithRoutine);
                return handling::Abort;
            }
            if (handleError && a == answer::Retry) rt.CurrentLine -= 1;
        } else {
            e.Handling = handling::Ignore;
        }
    }
    rt.pendingError = 0;
    return e.Handling;
}

void reportDivisionByZero(Runtime& rt) {
    // Error 11 is the evaluator's own number, not a system error: it is passed as the default
    // number, so that no errno description is added to the box.
    rt.pendingError = 0;
    const std::string text =
        rt.eval.divisionByZeroText + "\r\n" + std::string(kDivisionByZeroMessage.view());
    CallErrorIR(rt, text, kDivisionByZeroTitle.view(), false, true, kDivisionByZeroError);
}

void installErrorReporting(Runtime& rt) { rt.onDivisionByZero = reportDivisionByZero; }

}  // namespace orbek
