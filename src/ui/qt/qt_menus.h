// Menus and the tray icon on Qt: a QMenuBar at the top of each display window that has menu
// items, its drop-down menus and sub-menus, and a QSystemTrayIcon.
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <map>
#include <memory>
#include <vector>

#include "ui/menu_system.h"
#include "ui/qt/picture_cache.h"
#include "ui/tray_clicks.h"

class QAction;
class QMenu;
class QMenuBar;
class QSystemTrayIcon;

namespace orbek {

class QtWindowSystem;

class QtMenuSystem : public QObject, public MenuSystem {
  public:
    explicit QtMenuSystem(QtWindowSystem& ws);
    ~QtMenuSystem() override;

    MenuTable* table(int w) override;
    bool barShown(int w) const override;
    void showBar(int w) override;
    int insertDropDown(int w, int position, std::string_view caption) override;
    int dropDownHandle(int w, int j) const override;
    int addSubMenu(int w, int parent, const MenuItemInfo& item) override;
    int addItem(int w, int parent, const MenuItemInfo& item) override;
    std::vector<MenuItemInfo> items(int w) const override;
    void setCaption(int w, int item, std::string_view caption) override;
    void setSeparator(int w, int item) override;
    void setChecked(int w, int item, bool on) override;
    void setEnabled(int w, int item, bool on) override;
    bool checked(int w, int item) const override;
    bool enabled(int w, int item) const override;
    void setPicture(Runtime& rt, int w, int item, std::string_view spec) override;

    bool trayCreate(std::string_view tip, std::string_view iconFile) override;
    bool trayChange(std::string_view tip, std::string_view iconFile) override;
    void trayRemove() override;
    void trayBalloon(std::string_view title, std::string_view text, int icon) override;
    const TrayState& tray() const override { return tray_; }

    // The menu bar of a window (for tests and screenshots); null when it has none.
    QMenuBar* menuBar(int w) const;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // A click of the tray icon (a QSystemTrayIcon::ActivationReason) told to the script.
    void trayClicked(int reason);
    void tellTrayClick(TrayClick click, bool rightRepeated);

    struct Item {
        MenuItemInfo info;
        QPointer<QAction> action;
    };
    struct WindowMenus {
        QPointer<QMenuBar> bar;
        MenuTable table;
        std::vector<int> dropDowns;  // handles in bar order
        std::vector<Item> items;
        PictureCache pictures;
    };

    WindowMenus* menus(int w);
    const WindowMenus* menus(int w) const;
    QAction* action(int w, int item) const;
    QMenu* menuOf(int handle) const;
    int addMenuHandle(QMenu* m);
    void placeBar(WindowMenus& m);
    QAction* connectItem(int w, QAction* a, const std::string& id);

    QtWindowSystem& ws_;
    std::map<int, WindowMenus> windows_;
    std::map<int, QPointer<QMenu>> handles_;
    int nextHandle_ = 1;
    TrayState tray_;
    std::unique_ptr<QSystemTrayIcon> trayIcon_;
    QElapsedTimer lastRightClick_;
};

}  // namespace orbek
