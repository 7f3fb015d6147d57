// The colour brackets [OBFARBE colour] and [FARBWAHL colour] (the colour dialog), and the folder
// browser [VERZEICHNISWAHL title;folder].
#include <string>

#include "interp/line_services.h"
#include "interp/runtime.h"
#include "ui/chooser_commands.h"
#include "ui/chooser_texts.h"
#include "ui/colors.h"
#include "vars/name_registry.h"

namespace orbek {

namespace {

// The colour dialog's own colours: grey levels 0, 16, 32 … 240.
constexpr int kCustomColours = 16;
constexpr int kGreyStep = 16;

// The colour number of a colour text, as drawing commands take it.
std::string obFarbe(Runtime& rt, const Bracket& b) {
    return std::to_string(GetColor(rt, b.parameter));
}

std::string farbwahl(Runtime& rt, const Bracket& b) {
    ColorRequest req;
    req.title = kColorTitle.str();
    req.color = static_cast<std::int32_t>(GetColor(rt, b.parameter));
    for (int i = 0; i < kCustomColours; ++i)
        req.customColors.push_back(
            static_cast<std::int32_t>(colourOf(kGreyStep * i, kGreyStep * i, kGreyStep * i)));
    const InputResult res = rt.dialogs.chooseColor(req);
    if (res.answer != answer::Ok) return {};
    return res.text;
}

std::string verzeichniswahl(Runtime& rt, const Bracket& b) {
    std::string title(b.parameter), folder;
    SplitAt(title, folder, ";", true);
    RemoveBackslash(folder);
    InputResult res = rt.dialogs.browseFolder({title, folder});
    if (res.answer != answer::Ok || res.text.empty()) return {};
    return AddBackslash(res.text);
}

}  // namespace

void registerChooserSpecialNames(SpecialRegistry& r) {
    r.addBuiltin("OBFARBE", obFarbe);
    // Dialogs have effects: never in the no-side-effect mode.
    r.addBuiltin("FARBWAHL", farbwahl, false);
    r.addBuiltin("VERZEICHNISWAHL", verzeichniswahl, false);
}

}  // namespace orbek
