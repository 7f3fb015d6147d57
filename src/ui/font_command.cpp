// The font command (Schriftwahl): the font dialog for a new font or for the font of a window
// or element.
#include <string>

#include "base/numbers.h"
#include "base/text.h"
#include "interp/command_table.h"
#include "interp/errors.h"
#include "interp/line_services.h"
#include "interp/runtime.h"
#include "ui/chooser_commands.h"
#include "ui/chooser_texts.h"
#include "ui/font_choice.h"
#include "ui/window_core.h"
#include "vars/evaluator.h"
#include "vars/variables.h"

namespace orbek {

namespace {

// Both prefixes are compared without regard to case.
constexpr std::string_view kDisplayPrefix = "ANZEIGE";
constexpr std::string_view kElementPrefix = ".ELEMENT ";
// The size of a new font when the script has not set one.
constexpr int kDefaultSize = 10;

// The window or element whose font the `R` target names; 0 for none. `missing` is set when a
// named window does not exist (the error has been raised then).
int fontTarget(Runtime& rt, const std::string& target, bool& missing) {
    // Without a window system the result is 0, and missing stays false.
    missing = false;
    WindowSystem* ws = windowSystem(rt);
    if (!ws) return 0;
    // A target without the ANZEIGE prefix is an element id looked up in the current window.
    if (!startsWithNoCase(target, kDisplayPrefix))
        return findElementById(*ws, currentWindow(rt), target);
    std::string rest = target.substr(kDisplayPrefix.size());
    // "ANZEIGE(Haupt)" activates the window named in the parentheses. Without a closing
    // parenthesis, everything after "(" is the window name.
    if (!rest.empty() && rest[0] == '(') {
        const std::size_t close = rest.find(')');
        const std::string window =
            rest.substr(1, close == std::string::npos ? std::string::npos : close - 1);
        if (!ActivateWindow(rt, window, false)) {
            RaiseError(rt, targetWindowMissing(window), kFontTitle.view(), false);
            missing = true;
            return 0;
        }
        rest = close == std::string::npos ? std::string() : rest.substr(close + 1);
    }
    // After any activation, a target with nothing left names the current window itself.
    // "ANZEIGE(Haupt) .Element Knopf1" trims to ".Element Knopf1", drops the prefix and looks up
    // "Knopf1" in Haupt.
    const int w = currentWindow(rt);
    rest = trim(rest);
    if (rest.empty() || !w) return w;
    if (startsWithNoCase(rest, kElementPrefix)) rest = trim(rest.substr(kElementPrefix.size()));
    return findElementById(*ws, w, rest);
}

// A missing property, or one of the wrong kind, reads as "" or 0. The size is rounded half to even
// and replaced by 10 when it is below 1. Any nonzero flag counts as set, so the window layer's -1
// reads as true.
FontChoice fontOf(WindowSystem& ws, int obj) {
    FontChoice f;
    const auto text = [&](const char* p) {
        const auto v = ws.property(obj, p);
        return v ? (v->numeric ? std::string() : v->text) : std::string();
    };
    const auto number = [&](const char* p) {
        const auto v = ws.property(obj, p);
        return v && v->numeric ? v->number : 0.0;
    };
    f.name = text("FontName");
    f.size = toInt32HalfEven(number("FontSize"));
    if (f.size < 1) f.size = kDefaultSize;
    f.bold = number("FontBold") != 0;
    f.italic = number("FontItalic") != 0;
    f.underline = number("FontUnderline") != 0;
    f.strikeOut = number("FontStrikethru") != 0;
    return f;
}

// All six font properties are written, including the ones that stay off.
void setFont(WindowSystem& ws, int obj, const FontChoice& f) {
    // Booleans of the window layer are -1 and 0.
    const auto flag = [](bool on) { return PropertyValue::num(on ? -1 : 0); };
    ws.setProperty(obj, "FontName", PropertyValue::str(f.name));
    ws.setProperty(obj, "FontSize", PropertyValue::num(f.size));
    ws.setProperty(obj, "FontBold", flag(f.bold));
    ws.setProperty(obj, "FontItalic", flag(f.italic));
    ws.setProperty(obj, "FontUnderline", flag(f.underline));
    ws.setProperty(obj, "FontStrikethru", flag(f.strikeOut));
}

// With an R target, the dialog starts from the font of that window or element. Otherwise it starts
// from the parameter's font name and the size variable.
void schriftwahl(Runtime& rt, std::string& parameter) {
    std::string text = parameter, name, options, fontName;
    SplitVarName(text, name);
    SplitLineO(text, options, true);
    SplitAt(text, fontName, "|", false);  // the first field is not used

    bool hasTarget = false;
    const std::string target = trim(GetSingleOption(rt, options, 'R', hasTarget));
    int obj = 0;
    if (hasTarget && !target.empty()) {
        bool missing = false;
        obj = fontTarget(rt, target, missing);
        // The error has been raised already; the variable is left as it was.
        if (missing) return;
    }
    FontChoice font;
    if (obj) {
        font = fontOf(*rt.windows, obj);
    } else {
        font.name = fontName;
        const std::string size = GetVar(rt, kFontSizeVariable.view());
        // An empty size variable gives 10. Any other value is evaluated as an expression and
        // rounded half to even.
        font.size = trim(size).empty() ? kDefaultSize : toInt32HalfEven(Rechne(rt, size));
    }
    const InputResult res = rt.dialogs.chooseFont({kFontTitle.str(), formatFontChoice(font)});
    if (rt.programEnded) return;
    // A cancel and an answer that does not parse are handled alike: the name variable becomes "",
    // the size variable and the target stay as they were.
    const std::optional<FontChoice> chosen =
        res.answer == answer::Ok ? parseFontChoice(res.text) : std::nullopt;
    if (!chosen) {
        SetVar(rt, name, "");
        return;
    }
    SetVar(rt, name, chosen->name);
    // The size variable is always updated; the chosen font is applied only when a target was
    // found.
    SetVar(rt, kFontSizeVariable.view(), static_cast<double>(chosen->size));
    if (obj && rt.windows) setFont(*rt.windows, obj, *chosen);
}

}  // namespace

// Binds the Schriftwahl command to schriftwahl.
void registerFontCommand(CommandTable& table) { table.add(cmd::Schriftwahl, schriftwahl); }

}  // namespace orbek
