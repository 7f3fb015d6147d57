// The menu command `Menue`, the popup menu command `PopupMenue`, the tray icon command
// `TrayIcon` and the balloon target TASKLEISTENBALLOON.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "base/cp1252.h"
#include "base/text.h"
#include "interp/command_table.h"
#include "interp/conditions.h"
#include "interp/errors.h"
#include "interp/interrupt.h"
#include "interp/line_services.h"
#include "interp/runtime.h"
#include "ui/event_block.h"
#include "ui/event_dispatch.h"
#include "ui/event_names.h"
#include "ui/list_commands.h"
#include "ui/menu_entries.h"
#include "ui/menu_system.h"
#include "ui/units.h"
#include "ui/window_core.h"
#include "ui/window_system.h"
#include "vars/evaluator.h"
#include "vars/name_registry.h"
#include "vars/variables.h"

namespace orbek {

namespace {

// Carries out the script's Menue, PopupMenue and TrayIcon commands and the TASKLEISTENBALLOON
// target on top of the MenuSystem of the window system. menuSystem installs, once per MenuSystem,
// the callbacks that turn menu choices, menu hovering and tray actions into script events, and
// every command fetches the menus through it. Menue parses its bar-separated fields and letter
// options, finds or creates the window and drop-down menu, then changes an existing item or
// appends a new one. PopupMenue and TrayIcon parse their text the same way and pass the result to
// the dialogs or the tray.
constexpr Cp1252Literal kTouchedMenuVar{"BerührtesMenü"};
constexpr Cp1252Literal kTrayNotChanged{"Taskbar-Symbol konnte nicht verändert werden"};
constexpr std::string_view kTrayNotCreated = "Taskbar-Symbol konnte nicht erstellt werden";
constexpr std::string_view kTrayTitle = "Taskbar-Symbol";
// Lengths the notification area keeps of a tip, a balloon title and a balloon text.
constexpr std::size_t kTipMax = 127, kBalloonTitleMax = 63, kBalloonTextMax = 255;

// Installs the callbacks only while itemChosen is empty, so later calls keep the first set. They
// capture rt by reference, so they must not fire after that Runtime is gone.
MenuSystem* menuSystem(Runtime& rt) {
    WindowSystem* ws = windowSystem(rt);
    MenuSystem* ms = ws ? ws->menus() : nullptr;
    if (ms && !ms->itemChosen) {
        // The user's choices run the script's routines.
        ms->itemChosen = [&rt](int w, const std::string& id) {
            WindowFields* f = rt.windows ? rt.windows->fields(w) : nullptr;
            raiseFirst(rt, menuEventNames(f ? f->name : std::string(), id), interruptmode::Now);
        };
        ms->itemHovered = [&rt](int w, const std::string& id) {
            WindowFields* f = rt.windows ? rt.windows->fields(w) : nullptr;
            // The hovered id goes into the variable only when events are not blocked and
            // interrupts are on; the window event is raised in either case.
            if (!rt.EventsBlocked && rt.InterruptsEnabled) SetVar(rt, kTouchedMenuVar.view(), id);
            raiseWindowEvent(rt, f ? f->name : std::string(), eventname::WinMenueBeruehrt,
                             interruptmode::Deferred);
        };
        ms->trayEvent = [&rt](std::string_view event) {
            raiseFirst(rt, {std::string(event)}, interruptmode::Deferred);
        };
    }
    return ms;
}

// The window of a command: the named one when it exists, else the current one, else a new
// unnamed one.
int commandWindow(Runtime& rt, WindowSystem& ws, std::string_view name) {
    // A blank or all-space name skips the lookup and falls through to the current window.
    if (!trimView(name).empty())
        if (int w = ws.findWindow(trimView(name))) return w;
    int w = ws.currentWindow();
    if (!w) {
        // With no current window the unnamed window is taken, or created if there is none, and
        // made current so later commands reuse it.
        w = ws.findWindow("");
        if (!w) w = createDisplayWindow(rt, ws, "");
        ws.setCurrentWindow(w);
    }
    return w;
}

void menuCommand(Runtime& rt, std::string& parameter) {
    // The block lives until the command returns, whichever return is taken.
    EventBlock block(rt);
    // menu | item text | item id | options; the later fields may be left out.
    std::string rest = parameter;
    std::string fields[3];
    // Only the first three bars split. For "Datei|Öffnen|open|C1|x" the fields are "Datei",
    // "Öffnen" and "open", and the options are "C1|x". When there are fewer bars the missing
    // fields stay empty.
    for (int i = 0; i < 3; ++i) {
        const std::size_t bar = rest.find('|');
        fields[i] = rest.substr(0, bar);
        rest = bar == std::string::npos ? std::string() : rest.substr(bar + 1);
    }
    const std::string options = rest;
    const std::string menuName(trimView(fields[0]));
    const std::string& text = fields[1];
    std::string id(trimView(fields[2]));

    MenuSystem* ms = menuSystem(rt);
    WindowSystem* ws = rt.windows;
    if (!ms || !ws) return;
    bool checked = false, greyed = false, subMenu = false, havePicture = false;
    std::string picture, windowName;
    char letter = 0;
    std::string value;
    std::int32_t pos = 0;
    while (GetNextOption(options, letter, value, pos)) {
        switch (letter) {
            case 'C':
                checked = NumericCondition(rt, value, 0) != 0;
                break;
            case 'D':
                greyed = NumericCondition(rt, value, 0) != 0;
                break;
            case 'S':
                subMenu = true;
                break;
            case 'I':
                havePicture = true;
                picture = value;
                break;
            case '7':
                windowName = value;
                break;
            default:
                break;  // L and any other letter are ignored
        }
    }
    const int w = commandWindow(rt, *ws, windowName);
    MenuTable* table = ms->table(w);
    if (!w || !table) return;
    // On the first Menue command for a window whose bar is not yet shown, any old table is dropped
    // before the bar appears.
    if (!ms->barShown(w)) {
        *table = MenuTable{};
        ms->showBar(w);
    }
    // A missing id becomes the running item number: with 3 items already present the new id is
    // "4".
    if (id.empty()) id = std::to_string(ms->items(w).size() + 1);
    const MenuPlace place = menuPlace(*table, menuName);

    // An existing item with this id (in this drop-down menu when one was named) is changed.
    int item = -1;
    // This copy is taken before anything is added, so its size later tells new items from existing
    // ones.
    const std::vector<MenuItemInfo> items = ms->items(w);
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (!equalsNoCase(items[i].id, id)) continue;
        // Sub-menu items carry dropDown 0, which matches a named sub-menu, whose place also has
        // dropDown 0.
        if (!menuName.empty() && items[i].dropDown != place.dropDown) continue;
        item = static_cast<int>(i);
        break;
    }
    if (item >= 0) {
        // For an existing item an empty text keeps the old caption, but the checked and greyed
        // options below still apply.
        if (!text.empty()) ms->setCaption(w, item, text);
    } else {
        int parent = place.subMenu;
        if (!parent && place.dropDown > 0) {
            // A drop-down menu the table does not know yet is created and its name recorded. With
            // 2 known menus and the name "5", place.dropDown is 5, and min(4, 2) puts the name at
            // index 2, which appends it.
            if (place.dropDown > static_cast<int>(table->dropDowns.size())) {
                ms->insertDropDown(w, place.dropDown, menuName);
                const std::size_t at =
                    std::min(static_cast<std::size_t>(place.dropDown - 1), table->dropDowns.size());
                table->dropDowns.insert(table->dropDowns.begin() + static_cast<std::ptrdiff_t>(at),
                                        menuName);
            }
            parent = ms->dropDownHandle(w, place.dropDown);
        }
        // An empty menu name gives a place with neither a drop-down nor a sub-menu, so no new item
        // is made.
        if (!parent) return;  // no menu to put it in
        MenuItemInfo info{id, place.subMenu ? 0 : place.dropDown, text, subMenu};
        if (subMenu) {
            const int handle = ms->addSubMenu(w, parent, info);
            if (handle) table->subMenus.emplace_back(id, handle);
            // addSubMenu returns a menu handle, not an index, so the sub-menu's item index is
            // taken as the last of the window's items.
            item = static_cast<int>(ms->items(w).size()) - 1;
        } else {
            item = ms->addItem(w, parent, info);
        }
    }
    if (item < 0) return;
    if (text.empty() || text == "-") {
        // Only an item added by this call becomes a separator; an existing item given "-" or no
        // text is left as it is.
        if (items.size() <= static_cast<std::size_t>(item)) ms->setSeparator(w, item);
    } else {
        ms->setChecked(w, item, checked);
        ms->setEnabled(w, item, !greyed);
    }
    if (havePicture) ms->setPicture(rt, w, item, picture);
}

void popupCommand(Runtime& rt, std::string& parameter) {
    std::string text = parameter, options;
    SplitLineO(text, options, true);
    PopupRequest req;
    req.entries = popupEntries(text);
    std::string name;
    bool onService = false, haveX = false, haveY = false;
    double x = 0, y = 0;
    char letter = 0;
    std::string value;
    std::int32_t pos = 0;
    while (GetNextOption(options, letter, value, pos)) {
        switch (letter) {
            case 'I':
                name = std::string(trimView(value));
                break;
            case 'B':
                onService = true;
                break;
            case 'D': {
                const double d = Rechne(rt, value);
                // The default entry is rounded to the nearest integer. Values out of range,
                // including non-finite ones, end as 0 through the check below.
                req.defaultEntry = std::isfinite(d) ? static_cast<int>(std::nearbyint(d)) : 0;
                break;
            }
            case 'F': {
                const double f = Rechne(rt, value);
                // The alignment bits (4 centre, 8 right) and 2: the right button may choose.
                req.alignment = std::isfinite(f) ? static_cast<int>(f) & 14 : 0;
                break;
            }
            case 'X':
                x = std::nearbyint(Rechne(rt, value));
                // A non-finite X or Y counts as not given, and the mouse position stays.
                haveX = std::isfinite(x);
                break;
            case 'Y':
                y = std::nearbyint(Rechne(rt, value));
                haveY = std::isfinite(y);
                break;
            default:
                break;
        }
    }
    // Cleared before the menu opens, so the builtin reads 0 until the choice is known.
    rt.builtins.popupChoice = 0;
    if (req.defaultEntry < 1 || req.defaultEntry > static_cast<int>(req.entries.size()))
        req.defaultEntry = 0;
    // Where it opens: over the current window at X/Y in its millimetres, else at the mouse; on
    // the screen with B or without a window.
    int px = 0, py = 0;
    WindowSystem* ws = windowSystem(rt);
    const int w = ws ? ws->currentWindow() : 0;
    if (ws) ws->pointerPos(px, py);
    if (ws && (onService || !w)) {
        // With B, or when there is no current window, X and Y are screen millimetres converted
        // through the screen's twips per pixel.
        if (haveX) px = roundPixels(mmToPixels(x, ws->twipsPerPixelX()));
        if (haveY) py = roundPixels(mmToPixels(y, ws->twipsPerPixelY()));
    } else if (ws && w) {
        ws->activate(w);
        const PixelRect inner = ws->innerRect(w);
        // Otherwise the window is brought forward and X and Y are measured from the top-left of
        // its inner area.
        if (haveX) px = inner.x + roundPixels(mmToPixels(x, ws->twipsPerPixelX()));
        if (haveY) py = inner.y + roundPixels(mmToPixels(y, ws->twipsPerPixelY()));
    }
    req.x = px;
    req.y = py;
    const int chosen = rt.dialogs.popupMenu(req);
    rt.builtins.popupChoice = chosen;
    // The choice is 0 when nothing was chosen, and popupEventNames then names the "_0" labels.
    raiseFirst(rt, popupEventNames(name, chosen), interruptmode::Now);
}

// Keeps at most max bytes: a 200-byte tip keeps its first 127 bytes, and a shorter one is kept
// whole.
std::string cut(std::string_view s, std::size_t max) {
    return std::string(s.substr(0, std::min(s.size(), max)));
}

void trayCommand(Runtime& rt, std::string& parameter) {
    // tip | options | icon file (the last field may be left out)
    std::string tip = parameter, options, icon;
    // Only the first two bars split. The icon field is trimmed, and without a second bar every
    // byte after the first bar is options.
    if (const std::size_t bar = tip.find('|'); bar != std::string::npos) {
        options = tip.substr(bar + 1);
        tip.resize(bar);
        if (const std::size_t bar2 = options.find('|'); bar2 != std::string::npos) {
            icon = std::string(trimView(std::string_view(options).substr(bar2 + 1)));
            options.resize(bar2);
        }
    }
    tip = cut(tip, kTipMax);
    MenuSystem* ms = menuSystem(rt);
    if (!ms) return;
    bool show = false;
    char letter = 0;
    std::string value;
    std::int32_t pos = 0;
    while (GetNextOption(options, letter, value, pos))
        if (letter == 'E') show = true;
    // Without the E option the command removes the icon, whatever the tip and icon fields say.
    if (!show) {
        ms->trayRemove();
        return;
    }
    const std::string file = icon.empty() ? std::string() : FindFile(rt, icon);
    if (!ms->tray().exists) {
        // The trailing false is passed to RaiseError with both messages. Creation and a change of
        // icon report failure; a change of tip alone ignores the result.
        if (!ms->trayCreate(tip, file)) RaiseError(rt, kTrayNotCreated, kTrayTitle, false);
    } else if (!icon.empty()) {
        if (!ms->trayChange(tip, file)) RaiseError(rt, kTrayNotChanged.view(), kTrayTitle, false);
    } else {
        // An empty file keeps the current icon and sets only the tip.
        ms->trayChange(tip, {});
    }
}

// TASKLEISTENBALLOON = title;text;icon (";" inside double quotes does not split).
bool balloonTarget(Runtime& rt, const Target& t) {
    std::vector<std::string> parts(1);
    bool quoted = false;
    for (char c : t.value) {
        if (c == '"') quoted = !quoted;
        // At most three parts are made, so further semicolons stay in the icon part. For
        // "\"a;b\";text;1" the parts are "\"a;b\"", "text" and "1"; the quotes stay in the part
        // until Unquote.
        if (c == ';' && !quoted && parts.size() < 3) {
            parts.emplace_back();
            continue;
        }
        parts.back() += c;
    }
    // Pads missing parts with empty strings, so a value without semicolons is a title only.
    parts.resize(3);
    for (int i = 0; i < 2; ++i) {
        parts[i] = trim(parts[i]);
        Unquote(parts[i]);
    }
    // The icon part is evaluated before the tray check, even when the balloon is then dropped.
    const double kind = Rechne(rt, parts[2]);
    MenuSystem* ms = rt.windows ? rt.windows->menus() : nullptr;
    // Returns true even without a tray icon, so the assignment is taken as handled and silently
    // ignored rather than passed on.
    if (!ms || !ms->tray().exists) return true;
    ms->trayBalloon(cut(parts[0], kBalloonTitleMax), cut(parts[1], kBalloonTextMax),
                    std::isfinite(kind) ? static_cast<int>(kind) : 0);
    return true;
}

}  // namespace

void registerMenuCommands(CommandTable& table) {
    table.add(cmd::Menue, menuCommand);
    table.add(cmd::PopupMenue, popupCommand);
    table.add(cmd::TrayIcon, trayCommand);
}

void registerMenuSpecialNames(SpecialRegistry& r) {
    r.addTarget("TASKLEISTENBALLOON", balloonTarget);
}

}  // namespace orbek
