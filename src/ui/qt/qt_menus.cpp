// Menus and the tray icon on Qt.
#include "ui/qt/qt_menus.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QIcon>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPixmap>
#include <QStyle>
#include <QSystemTrayIcon>
#include <QTimer>
#include <algorithm>

#include "base/cp1252.h"
#include "ui/qt/display_window.h"
#include "ui/qt/qt_text.h"
#include "ui/qt/qt_window_system.h"
#include "ui/tray_clicks.h"

namespace orbek {

namespace {

// The button-up event follows the button-down event after this time, longer than the delay of
// deferred events, so that a script hears both as it would from a real press and release.
constexpr int kTrayButtonUpDelayMs = 60;

// An empty caption or a single "-" makes addItem add a separator instead of an action with text.
bool isSeparatorCaption(std::string_view caption) { return caption.empty() || caption == "-"; }

// Tries the file first as a QIcon, then as a QPixmap. A QIcon built from a path can be non-null
// and still have no sizes when its engine cannot read the file, so that case also falls through to
// the pixmap. An empty name, or a file neither can load, gives the program's window icon.
QIcon trayIconFor(std::string_view file) {
    if (!file.empty()) {
        QIcon icon(QString::fromStdString(std::string(file)));
        if (!icon.isNull() && !icon.availableSizes().isEmpty()) return icon;
        QPixmap pm(QString::fromStdString(std::string(file)));
        if (!pm.isNull()) return QIcon(pm);
    }
    // The program's icon, or the style's one where the program has none.
    QIcon icon = QApplication::windowIcon();
    if (icon.isNull()) icon = QApplication::style()->standardIcon(QStyle::SP_ComputerIcon);
    return icon;
}

}  // namespace

// Drops a window's menu record when the window goes, so its items, drop-down list and picture
// cache do not outlive it.
QtMenuSystem::QtMenuSystem(QtWindowSystem& ws) : ws_(ws) {
    QObject::connect(&ws_, &QtWindowSystem::windowRemoved, this,
                     [this](int w) { windows_.erase(w); });
}

QtMenuSystem::~QtMenuSystem() = default;

// Creates an empty record on the first call for any existing window. For an id with no window it
// returns null and creates nothing.
QtMenuSystem::WindowMenus* QtMenuSystem::menus(int w) {
    if (!ws_.window(w)) return nullptr;
    return &windows_[w];
}

// Never creates a record. It is null when there is no record or when the window is gone.
const QtMenuSystem::WindowMenus* QtMenuSystem::menus(int w) const {
    auto it = windows_.find(w);
    return it == windows_.end() || !ws_.window(w) ? nullptr : &it->second;
}

QMenuBar* QtMenuSystem::menuBar(int w) const {
    const WindowMenus* m = menus(w);
    return m ? m->bar.data() : nullptr;
}

// An item number indexes `items` in the order of addItem and addSubMenu calls, starting at 0. It
// is null for an unknown window, an index out of range, or an action Qt has already deleted (the
// QPointer is then null).
QAction* QtMenuSystem::action(int w, int item) const {
    const WindowMenus* m = menus(w);
    if (!m || item < 0 || item >= static_cast<int>(m->items.size())) return nullptr;
    return m->items[static_cast<std::size_t>(item)].action.data();
}

// Handles are shared by all windows. A handle whose QMenu has been deleted gives null through the
// QPointer.
QMenu* QtMenuSystem::menuOf(int handle) const {
    auto it = handles_.find(handle);
    return it == handles_.end() ? nullptr : it->second.data();
}

// Handles start at 1 and are never reused, so 0 stays free for callers to report failure.
int QtMenuSystem::addMenuHandle(QMenu* m) {
    const int h = nextHandle_++;
    handles_[h] = m;
    return h;
}

// Like menus(w), this creates the window's record on first use.
MenuTable* QtMenuSystem::table(int w) {
    WindowMenus* m = menus(w);
    return m ? &m->table : nullptr;
}

// True only after showBar has created the bar and while that QMenuBar still exists.
bool QtMenuSystem::barShown(int w) const {
    const WindowMenus* m = menus(w);
    return m && m->bar;
}

void QtMenuSystem::placeBar(WindowMenus& m) {
    if (!m.bar) return;
    QWidget* win = m.bar->parentWidget();
    // The bar sits at the top of the window, as wide as the window; the inner area (elements
    // and drawing) starts below it.
    const int height = m.bar->sizeHint().height();
    m.bar->setGeometry(0, 0, win->width(), height);
    m.bar->raise();
    // Only a DisplayWindow moves its inner area down. Another parent just gets the bar on top of
    // its contents.
    if (auto* dw = qobject_cast<DisplayWindow*>(win)) dw->setTopInset(height);
}

void QtMenuSystem::showBar(int w) {
    WindowMenus* m = menus(w);
    DisplayWindow* win = ws_.window(w);
    // A second call for the same window does nothing, so no second bar or event filter is added.
    if (!m || !win || m->bar) return;
    m->bar = new QMenuBar(win);
    // The bar has no native counterpart: it stays in the window, also on desktops that move
    // menu bars to the top of the screen.
    m->bar->setNativeMenuBar(false);
    // The filter lets eventFilter see the window's Resize events and keep the bar as wide as the
    // window.
    win->installEventFilter(this);
    placeBar(*m);
    m->bar->show();
}

// Receives events from windows that have a bar and, once a tray icon exists, from every object
// through the application-wide filter.
bool QtMenuSystem::eventFilter(QObject* watched, QEvent* event) {
    // The icon in an X11 notification area is a window of Qt's own that reports a right double
    // click to nobody: it is caught here.
    if (event->type() == QEvent::MouseButtonDblClick && trayIcon_ &&
        static_cast<QMouseEvent*>(event)->button() == Qt::RightButton &&
        watched->inherits("QSystemTrayIconSys")) {
        // Clears the pending single right click, so a later Context activation is not paired with
        // it into a second double click.
        lastRightClick_.invalidate();
        tellTrayClick(TrayClick::Right, true);
        // Returns false so Qt still delivers the event normally.
        return false;
    }
    if (event->type() == QEvent::Resize)
        for (auto& [id, m] : windows_)
            if (m.bar && m.bar->parentWidget() == watched) placeBar(m);
    return false;
}

// Positions count from 1. Anything below 1 inserts at the front, and anything past the end
// appends. With two drop-downs, position 5 gives at = min(4, 2) = 2, which appends; position 0
// gives at = 0. It returns 0 while the window has no bar, so showBar must come first.
int QtMenuSystem::insertDropDown(int w, int position, std::string_view caption) {
    WindowMenus* m = menus(w);
    if (!m || !m->bar) return 0;
    auto* menu = new QMenu(toQt(caption), m->bar);
    const std::size_t at =
        std::min(static_cast<std::size_t>(std::max(position, 1) - 1), m->dropDowns.size());
    QAction* before = nullptr;
    // When the drop-down now at that place has been deleted, there is nothing to insert before and
    // the new menu is appended.
    if (at < m->dropDowns.size())
        if (QMenu* next = menuOf(m->dropDowns[at])) before = next->menuAction();
    if (before)
        m->bar->insertMenu(before, menu);
    else
        m->bar->addMenu(menu);
    const int h = addMenuHandle(menu);
    // Keeps `dropDowns` in the same order as the bar, so dropDownHandle(w, j) matches the j-th
    // title.
    m->dropDowns.insert(m->dropDowns.begin() + static_cast<std::ptrdiff_t>(at), h);
    // Highlighting the drop-down's title is no item highlight; its items report their own.
    placeBar(*m);
    return h;
}

// j counts from 1. It returns 0 for an unknown window or for j out of range.
int QtMenuSystem::dropDownHandle(int w, int j) const {
    const WindowMenus* m = menus(w);
    if (!m || j < 1 || j > static_cast<int>(m->dropDowns.size())) return 0;
    return m->dropDowns[static_cast<std::size_t>(j - 1)];
}

// w and id are captured by value. The callbacks are checked at each signal, so they may be set or
// cleared later. With `this` as context, the connections end when the menu system is destroyed.
QAction* QtMenuSystem::connectItem(int w, QAction* a, const std::string& id) {
    QObject::connect(a, &QAction::triggered, this, [this, w, id] {
        if (itemChosen) itemChosen(w, id);
    });
    QObject::connect(a, &QAction::hovered, this, [this, w, id] {
        if (itemHovered) itemHovered(w, id);
    });
    return a;
}

// The sub-menu takes an entry in `items` (marked isSubMenu), so item numbers count sub-menus too.
// The return value is a menu handle, not an item number, and 0 means failure. The sub-menu's own
// action is not connected to itemChosen.
int QtMenuSystem::addSubMenu(int w, int parent, const MenuItemInfo& item) {
    WindowMenus* m = menus(w);
    QMenu* p = menuOf(parent);
    if (!m || !p) return 0;
    QMenu* sub = p->addMenu(toQt(item.caption));
    const int h = addMenuHandle(sub);
    MenuItemInfo info = item;
    info.isSubMenu = true;
    m->items.push_back({info, sub->menuAction()});
    return h;
}

// Returns the new item's number, or -1 for an unknown window or parent handle. Separators are
// recorded and connected too, so numbers follow the order of calls.
int QtMenuSystem::addItem(int w, int parent, const MenuItemInfo& item) {
    WindowMenus* m = menus(w);
    QMenu* p = menuOf(parent);
    if (!m || !p) return -1;
    QAction* a =
        isSeparatorCaption(item.caption) ? p->addSeparator() : p->addAction(toQt(item.caption));
    connectItem(w, a, item.id);
    m->items.push_back({item, a});
    return static_cast<int>(m->items.size()) - 1;
}

// Returns copies of the recorded infos in the order they were added. It is empty for an unknown
// window.
std::vector<MenuItemInfo> QtMenuSystem::items(int w) const {
    std::vector<MenuItemInfo> out;
    if (const WindowMenus* m = menus(w))
        for (const Item& i : m->items) out.push_back(i.info);
    return out;
}

// A non-null action means the window's record exists, so menus(w) finds it here. The stored
// caption is updated so items() reports the new text.
void QtMenuSystem::setCaption(int w, int item, std::string_view caption) {
    if (QAction* a = action(w, item)) {
        a->setText(toQt(caption));
        menus(w)->items[static_cast<std::size_t>(item)].info.caption = std::string(caption);
    }
}

void QtMenuSystem::setSeparator(int w, int item) {
    if (QAction* a = action(w, item)) a->setSeparator(true);
}

// Checking an item makes it checkable, and it stays checkable when unchecked later. Unchecking an
// item that was never checked leaves it non-checkable.
void QtMenuSystem::setChecked(int w, int item, bool on) {
    if (QAction* a = action(w, item)) {
        a->setCheckable(on || a->isCheckable());
        a->setChecked(on);
    }
}

void QtMenuSystem::setEnabled(int w, int item, bool on) {
    if (QAction* a = action(w, item)) a->setEnabled(on);
}

// False for an unknown window or item, the same as an unchecked one.
bool QtMenuSystem::checked(int w, int item) const {
    QAction* a = action(w, item);
    return a && a->isChecked();
}

bool QtMenuSystem::enabled(int w, int item) const {
    QAction* a = action(w, item);
    return a && a->isEnabled();
}

// "-" removes the icon. Any other spec is loaded through the window's own PictureCache.
void QtMenuSystem::setPicture(Runtime& rt, int w, int item, std::string_view spec) {
    QAction* a = action(w, item);
    if (!a) return;
    if (spec == "-") {
        a->setIcon(QIcon());
        return;
    }
    const QImage img = menus(w)->pictures.get(rt, spec);
    // A picture that cannot be loaded leaves the item as it was; GetPicture reported it.
    if (!img.isNull()) a->setIcon(QIcon(QPixmap::fromImage(img)));
}

// Tray icon -----------------------------------------------------------------------------------

bool QtMenuSystem::trayCreate(std::string_view tip, std::string_view iconFile) {
    // Removes any earlier icon first, so at most one exists. On failure the tray state stays
    // reset.
    trayRemove();
    // Without a notification area (no tray host, the offscreen platform) nothing can show it.
    if (!QSystemTrayIcon::isSystemTrayAvailable()) return false;
    trayIcon_ = std::make_unique<QSystemTrayIcon>(trayIconFor(iconFile));
    trayIcon_->setToolTip(toQt(tip));
    QObject::connect(trayIcon_.get(), &QSystemTrayIcon::activated, this,
                     [this](QSystemTrayIcon::ActivationReason reason) { trayClicked(reason); });
    trayIcon_->show();
    // The application-wide filter is needed because the X11 tray window that receives right double
    // clicks belongs to Qt, not to any window here.
    qApp->installEventFilter(this);
    tray_.exists = true;
    tray_.tip = std::string(tip);
    tray_.iconFile = std::string(iconFile);
    return true;
}

// Only left click, left double click and the context (right) click reach the script. Other
// reasons, such as a middle click, are ignored.
void QtMenuSystem::trayClicked(int reason) {
    switch (reason) {
        case QSystemTrayIcon::Trigger:
            tellTrayClick(TrayClick::Left, false);
            break;
        case QSystemTrayIcon::DoubleClick:
            tellTrayClick(TrayClick::LeftDouble, false);
            break;
        case QSystemTrayIcon::Context: {
            // Where the desktop reports no right double click, two right clicks within the
            // double-click time make one.
            const bool repeated = lastRightClick_.isValid() &&
                                  lastRightClick_.elapsed() <= QApplication::doubleClickInterval();
            if (repeated)
                lastRightClick_.invalidate();
            else
                lastRightClick_.start();
            tellTrayClick(TrayClick::Right, repeated);
            break;
        }
        default:
            break;
    }
}

// The first event is sent at once and event i after i × 60 ms, so three events arrive at 0, 60 and
// 120 ms. A deferred event is dropped if the callback was cleared or the tray icon removed in the
// meantime.
void QtMenuSystem::tellTrayClick(TrayClick click, bool rightRepeated) {
    const std::vector<std::string_view> events = trayClickEvents(click, rightRepeated);
    if (events.empty() || !trayEvent) return;
    trayEvent(events.front());
    for (std::size_t i = 1; i < events.size(); ++i)
        QTimer::singleShot(static_cast<int>(i) * kTrayButtonUpDelayMs, this, [this, e = events[i]] {
            if (trayEvent && trayIcon_) trayEvent(e);
        });
}

// Returns false when no icon exists. The tip is always replaced, even by an empty one. An empty
// file name keeps the current icon.
bool QtMenuSystem::trayChange(std::string_view tip, std::string_view iconFile) {
    if (!trayIcon_) return false;
    trayIcon_->setToolTip(toQt(tip));
    tray_.tip = std::string(tip);
    if (!iconFile.empty()) {
        trayIcon_->setIcon(trayIconFor(iconFile));
        tray_.iconFile = std::string(iconFile);
    }
    return true;
}

void QtMenuSystem::trayRemove() {
    if (trayIcon_) trayIcon_->hide();
    trayIcon_.reset();
    // Resetting the whole state also clears the balloon count and the last balloon texts.
    tray_ = TrayState{};
}

void QtMenuSystem::trayBalloon(std::string_view title, std::string_view text, int icon) {
    if (!trayIcon_) return;
    // Icon numbers 1, 2 and 3 select Information, Warning and Critical. Any other number shows no
    // icon.
    const QSystemTrayIcon::MessageIcon kind = icon == 1   ? QSystemTrayIcon::Information
                                              : icon == 2 ? QSystemTrayIcon::Warning
                                              : icon == 3 ? QSystemTrayIcon::Critical
                                                          : QSystemTrayIcon::NoIcon;
    trayIcon_->showMessage(toQt(title), toQt(text), kind);
    ++tray_.balloons;
    tray_.balloonTitle = std::string(title);
    tray_.balloonText = std::string(text);
    tray_.balloonIcon = icon;
}

}  // namespace orbek
