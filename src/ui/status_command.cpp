// The status command and the status window's cancel button.
#include "ui/status_command.h"

#include <cmath>
#include <string>

#include "base/numbers.h"
#include "interp/command_table.h"
#include "interp/interrupt.h"
#include "interp/line_services.h"
#include "interp/program_end.h"
#include "interp/runtime.h"
#include "ui/ui_state.h"
#include "ui/window_core.h"
#include "vars/evaluator.h"
#include "vars/variables.h"

namespace orbek {

namespace {

// Twips per millimetre: positions and sizes of scripts are in millimetres.
constexpr double kTwipsPerMm = 56.692913;
// The bar's default colour: the system colour of active captions.
constexpr int kActiveCaptionColour = 2;
// The window background that the bar's gaps and gradient run to: the button face.
constexpr int kFormBackground = 15;

StatusWindow* statusWindow(Runtime& rt) {
    return rt.ui->status.window ? rt.ui->status.window(rt) : nullptr;
}

int twips(Runtime& rt, const std::string& mm) {
    return static_cast<int>(std::lround(Rechne(rt, mm) * kTwipsPerMm));
}

void showIfHidden(Runtime& rt, StatusWindow& sw) {
    if (sw.isVisible()) return;
    sw.center();
    sw.show(0);
    drawStatusBar(rt);
}

void status(Runtime& rt, std::string& parameter) {
    StatusWindow* sw = statusWindow(rt);
    if (!sw) return;
    StatusState& st = rt.ui->status;
    std::string text = parameter, options;
    SplitLineO(text, options, true);
    if (!text.empty()) sw->setText(text);
    sw->setStatusLine("");
    if (!sw->isVisible()) sw->center();
    st.cancelOnlyEvent = false;

    bool found = false;
    const std::string maxText = GetSingleOption(rt, options, 'M', found, true);
    int maximum = found ? toInt32HalfEven(Rechne(rt, maxText)) : 100;
    if (maximum <= 0) maximum = 100;

    std::string statusText;
    bool showAgain = false;
    int owner = 0;
    bool gradient = false;
    ColourNumber colour = 0;
    bool colourSet = false;
    char letter = 0;
    std::string value;
    std::int32_t pos = 0;
    while (GetNextOption(options, letter, value, pos)) {
        switch (letter) {
            case 'P': {
                st.value = toInt32HalfEven(Rechne(rt, value));
                st.maximum = maximum;
                st.gradient = gradient;
                st.colourSet = colourSet;
                st.colour = colour;
                if (statusText.empty()) statusText = std::to_string(st.value) + " %";
                drawStatusBar(rt);
                break;
            }
            case 'V':
                gradient = true;
                break;
            case 'O':
                colour = GetColor(rt, value);
                colourSet = true;
                break;
            case 'F':
                statusText = value;
                break;
            case 'C':
                sw->setCaption(value);
                break;
            case 'X':
                sw->setLeft(twips(rt, value));
                break;
            case 'Y':
                sw->setTop(twips(rt, value));
                break;
            case 'W': {
                int w = twips(rt, value);
                if (w < kStatusMinWidthTwips) w = kStatusMinWidthTwips;
                sw->setWidth(w);
                if (!sw->isVisible()) sw->center();
                drawStatusBar(rt);
                break;
            }
            case 'N':
                sw->disableCancel();
                break;
            case 'R':
                st.cancelOnlyEvent = true;
                break;
            case 'T':
                sw->setTopmost(true);
                break;
            case 'S':
                showAgain = true;
                break;
            case 'I':
                owner = findWindowByName(rt, value);
                break;
            case 'U':
                if (st.closeWindow) st.closeWindow(rt);
                return;
            default:
                break;
        }
    }
    sw->setStatusLine(statusText);
    if (!sw->isVisible() || showAgain) sw->show(owner);
}

}  // namespace

void drawStatusBar(Runtime& rt) {
    StatusWindow* sw = statusWindow(rt);
    if (!sw) return;
    StatusState& st = rt.ui->status;
    BarSpec spec;
    spec.value = clampedBarValue(st.value, st.maximum);
    st.value = spec.value;
    spec.maximum = st.maximum;
    spec.gradient = st.gradient;
    spec.colour = st.colourSet ? st.colour : systemColour(rt, kActiveCaptionColour).value_or(0);
    spec.background = systemColour(rt, kFormBackground).value_or(kWhite);
    sw->barSize(spec.width, spec.height);
    sw->paintBar(statusBarPaint(spec));
}

void statusCancelPressed(Runtime& rt) {
    StatusState& st = rt.ui->status;
    if (st.inCancel) return;
    st.inCancel = true;
    SetVar(rt, kStatusKeepGoingVar.view(), "0");
    Interrupt(rt, kStatusCancelEvent.view(), interruptmode::Now);
    st.inCancel = false;
    if (rt.programEnded || st.cancelOnlyEvent) return;
    if (Rechne(rt, GetVar(rt, kStatusKeepGoingVar.view())) == 0) {
        rt.EndReason = 1;
        ProgramEnd(rt, endkind::EndWithRoutine);
        return;
    }
    SetVar(rt, kStatusKeepGoingVar.view(), "0");
}

void connectStatusFileHooks(Runtime& rt) {
    StatusWindowHooks& h = rt.fileOps.status;
    h.setText = [](Runtime& r, std::string_view text) {
        if (StatusWindow* sw = statusWindow(r)) {
            sw->setText(text);
            showIfHidden(r, *sw);
        }
    };
    h.setStatus1 = [](Runtime& r, std::string_view text) {
        if (StatusWindow* sw = statusWindow(r)) sw->setStatusLine(text);
    };
    h.setPercent = [](Runtime& r, int value) {
        if (StatusWindow* sw = statusWindow(r)) {
            r.ui->status.value = value;
            drawStatusBar(r);
            showIfHidden(r, *sw);
        }
    };
    h.close = [](Runtime& r) {
        if (r.ui->status.closeWindow) r.ui->status.closeWindow(r);
    };
}

void resetStatusState(StatusState& st) {
    st.value = 0;
    st.maximum = 100;
    st.cancelOnlyEvent = false;
    st.gradient = st.colourSet = false;
}

void registerStatusCommand(CommandTable& table) { table.add(cmd::Status, status); }

}  // namespace orbek
