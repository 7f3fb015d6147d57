// Menus as the menu, popup and tray commands see them, without Qt: the menu bar of a display
// window with its drop-down menus, sub-menus and items, and the tray icon.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace orbek {

class Runtime;

// One menu item of a window, in the order the script made them.
struct MenuItemInfo {
    std::string id;       // cp1252, as given (or the running item number)
    int dropDown = 0;     // number of its drop-down menu (from 1), 0 in a sub-menu
    std::string caption;  // the item text ("-" for a separator)
    bool isSubMenu = false;
};

// The drop-down menus of one window by name, and its sub-menus by the id that made them.
struct MenuTable {
    std::vector<std::string> dropDowns;                 // names, position 1 first
    std::vector<std::pair<std::string, int>> subMenus;  // id → menu handle
};

// The tray icon as the runtime last set it; `shown` tells whether the desktop shows it.
struct TrayState {
    bool exists = false;
    std::string tip;
    std::string iconFile;
    int balloons = 0;  // balloon messages shown so far
    std::string balloonTitle, balloonText;
    int balloonIcon = 0;
};

class MenuSystem {
  public:
    virtual ~MenuSystem() = default;

    // Menu bar --------------------------------------------------------------------------------
    // The table of window `w` (null when there is no such window).
    virtual MenuTable* table(int w) = 0;
    virtual bool barShown(int w) const = 0;
    virtual void showBar(int w) = 0;
    // A drop-down menu inserted at `position` (from 1; past the end: appended). Its handle.
    virtual int insertDropDown(int w, int position, std::string_view caption) = 0;
    // The handle of drop-down menu j (from 1), 0 when there is none.
    virtual int dropDownHandle(int w, int j) const = 0;
    // A sub-menu appended to menu `parent` (a handle), kept as an item too; its own handle.
    virtual int addSubMenu(int w, int parent, const MenuItemInfo& item) = 0;
    // An item appended to menu `parent`; its index among the window's items.
    virtual int addItem(int w, int parent, const MenuItemInfo& item) = 0;
    virtual std::vector<MenuItemInfo> items(int w) const = 0;
    virtual void setCaption(int w, int item, std::string_view caption) = 0;
    virtual void setSeparator(int w, int item) = 0;
    virtual void setChecked(int w, int item, bool on) = 0;
    virtual void setEnabled(int w, int item, bool on) = 0;
    virtual bool checked(int w, int item) const = 0;
    virtual bool enabled(int w, int item) const = 0;
    // The picture that `source` names beside the item, from the window's picture cache; "-"
    // removes it.
    virtual void setPicture(Runtime& rt, int w, int item, std::string_view source) = 0;

    // Tray icon ---------------------------------------------------------------------------------
    // False when the desktop has no notification area to show it in.
    virtual bool trayCreate(std::string_view tip, std::string_view iconFile) = 0;
    // New tip, and a new icon when `iconFile` is not empty; false when it cannot be shown.
    virtual bool trayChange(std::string_view tip, std::string_view iconFile) = 0;
    virtual void trayRemove() = 0;
    virtual void trayBalloon(std::string_view title, std::string_view text, int icon) = 0;
    virtual const TrayState& tray() const = 0;

    // What the user does, filled by the command layer: an item chosen or highlighted (window,
    // item id), a mouse action on the tray icon (the event name).
    std::function<void(int w, const std::string& id)> itemChosen;
    std::function<void(int w, const std::string& id)> itemHovered;
    std::function<void(std::string_view event)> trayEvent;
};

}  // namespace orbek
