// The window system on Qt Widgets: display windows, their elements, and the lookups the other
// Qt-side services use (widget to window and element, drawing layers, unit conversion).
#pragma once

#include <QImage>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QWidget>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ui/window_system.h"

namespace orbek {

class DisplayWindow;
class DrawingLayer;
class QtListSystem;
class QtMenuSystem;
class Runtime;

// One element as the window system keeps it.
struct ElementRecord {
    int id = 0;
    int window = 0;
    ElementKind kind = ElementKind::Button;
    QPointer<QWidget> widget;
    std::string tag;          // id (with the text field marks)
    MmRect rect;              // as the script set it, in mm inside the container
    int container = 0;        // picture box element that holds it, 0: the window
    bool checkStyle = false;  // a button shown as a check box
    bool graphical = false;   // a button with its own colour or picture
    bool autoSize = false;    // a label that sizes itself to its caption
    int maxLength = 0;        // text fields: 0 = unlimited
    int largeChange = 1, smallChange = 1;
    QImage picture;        // images and buttons
    int pictureType = 0;   // kPictureNone … kPictureEnhancedMetafile
    bool stretch = false;  // images
};

class QtWindowSystem : public QObject, public WindowSystem {
    Q_OBJECT
  public:
    QtWindowSystem();
    ~QtWindowSystem() override;

    // Lookups for the other Qt-side services ------------------------------------------------
    // The display window a widget belongs to (the window itself or any widget inside it).
    DisplayWindow* windowOfWidget(const QWidget* w) const;
    // The inner area of window `w` moved within its widget (a menu bar came or changed its
    // height): the window's own elements follow it.
    void innerAreaMoved(int w);
    // The element whose widget is `w` or holds it, or nullptr.
    const ElementRecord* elementOfWidget(const QWidget* w) const;
    DisplayWindow* window(int w) const;
    DisplayWindow* windowByName(std::string_view name) const;
    const ElementRecord* element(int e) const;
    ElementRecord* element(int e);
    QWidget* elementWidget(int e) const;
    // The drawing layer of a window or of a picture-box element; nullptr for anything else.
    DrawingLayer* drawingLayer(int obj) const;
    // Millimetres to pixels and back with the screen's twips per pixel.
    double mmToPxX(double mm) const;
    double mmToPxY(double mm) const;
    double pxToMmX(double px) const;
    double pxToMmY(double px) const;

    // WindowSystem --------------------------------------------------------------------------
    int screenWidthPx() const override;
    int screenHeightPx() const override;
    double twipsPerPixelX() const override { return tppX_; }
    double twipsPerPixelY() const override { return tppY_; }

    std::vector<int> windowList() const override;
    int findWindow(std::string_view name) const override;
    int createWindow(std::string_view name) override;
    bool windowExists(int w) const override { return window(w) != nullptr; }
    int currentWindow() const override;
    void setCurrentWindow(int w) override;
    WindowFields* fields(int w) override;

    std::string caption(int w) const override;
    void setCaption(int w, std::string_view text) override;
    PixelRect outerRect(int w) const override;
    PixelRect innerRect(int w) const override;
    void setOuterRect(int w, PixelRect r) override;
    void applyStyle(int w, unsigned style) override;
    PixelRect frameSize(int w) const override;
    bool isVisible(int w) const override;
    void show(int w) override;
    void hide(int w) override;
    void animate(int w, int flags, int milliseconds) override;
    int windowState(int w) const override;
    void setWindowState(int w, int state) override;
    void setTopmost(int w, bool on) override;
    void activate(int w) override;
    void runModal(int w) override;
    bool close(int w, int how) override;
    void closeAll() override;
    void clearDrawing(int w) override;
    void setOpacity(int w, int alpha) override;
    void setColorKey(int w, std::int32_t color) override;
    void setTaskbarButton(int w, bool on) override;
    void setToolWindow(int w, bool on) override;
    void setIcon(int w, std::string_view file) override;
    void setRoundedShape(int w, int cornerPx) override;
    void clearShape(int w) override;
    void attach(int w, int parent, bool embed) override;
    void detach(int w) override;
    void flash(int w, int count) override;
    PixelRect textExtent(int w, std::string_view text) const override;
    std::int32_t pixelColor(int w, int x, int y) const override;

    void pointerPos(int& x, int& y) const override;
    void setPointerPos(int x, int y) override;

    std::vector<int> elements(int w) const override;
    int controlCount(int w) const override;
    int createElement(int w, ElementKind kind) override;
    void deleteElement(int e) override;
    bool elementExists(int e) const override { return element(e) != nullptr; }
    int windowOf(int e) const override;
    ElementKind kind(int e) const override;
    std::string tag(int e) const override;
    void setTag(int e, std::string_view tag) override;
    MmRect elementRect(int e) const override;
    void setElementRect(int e, MmRect r) override;
    int focusedElement(int w) const override;
    void focusElement(int e) override;
    void raiseElement(int e) override;
    void setContainer(int e, int container) override;
    void moveToWindow(int e, int w) override;
    bool setPicture(int e, std::string_view file) override;
    // Gives element `e` the picture `img` (a null image removes it).
    bool setPictureImage(int e, const QImage& img, int type = kPictureBitmap);
    PixelRect pictureSize(int e) const override;
    int pictureType(int e) const override;
    void caretPosition(int e, int& line, int& column) const override;

    bool setProperty(int obj, std::string_view name, const PropertyValue& value) override;
    std::optional<PropertyValue> property(int obj, std::string_view name) const override;
    bool callMethod(int obj, std::string_view name, std::string_view argument) override;

    void addObserver(ElementObserver* o) override;
    void removeObserver(ElementObserver* o) override;
    void settle() override;

    ListSystem* lists() override;
    MenuSystem* menus() override;

    // Called by DisplayWindow::closeEvent: runs the script's close handling; false cancels.
    bool windowClosing(DisplayWindow& w, int how);
    // The window became the application's active window (a click, the window manager).
    void windowActivated(DisplayWindow& w);
    // The window is gone from the list.
    void windowClosed(DisplayWindow& w, int how);
    // Places an element's widget from its mm rectangle.
    void placeElement(ElementRecord& r);
    // The frame the platform draws around the window widget (none headless), without the
    // menu bar.
    PixelRect platformFrame(int w) const;

    int containerOf(int e) const override {
        const ElementRecord* r = element(e);
        return r ? r->container : 0;
    }

  signals:
    void elementCreated(int window, int element);
    void elementDeleted(int window, int element);
    void windowCreated(int window);
    void windowRemoved(int window);

  private:
    // Makes the widget of a new element (or replaces it when a button changes style).
    QWidget* makeWidget(ElementRecord& r, QWidget* parent);
    void setButtonStyle(ElementRecord& r, bool checkBox);
    void notifyCreated(int w, int e);
    void notifyDeleted(int w, int e);
    QWidget* containerWidget(const ElementRecord& r) const;

    double tppX_ = 15, tppY_ = 15;
    int nextId_ = 1;
    int current_ = 0;
    int lastActive_ = 0;
    std::vector<QPointer<DisplayWindow>> windows_;  // creation order
    std::map<int, ElementRecord> elements_;
    std::vector<int> elementOrder_;  // control order of all windows
    std::vector<ElementObserver*> observers_;
    QPoint pointer_{-1, -1};
    bool keptPointer_ = false;
    std::unique_ptr<QtListSystem> lists_;  // made on first use
    std::unique_ptr<QtMenuSystem> menus_;
};

// The runtime's window system as the Qt side sees it (made on first use); null when there is
// none or it is not the Qt one.
QtWindowSystem* qtWindowSystem(Runtime& rt);

// Properties of windows and elements by their classic names (qt_properties.cpp).
bool setWindowProperty(QtWindowSystem& ws, DisplayWindow& w, std::string_view name,
                       const PropertyValue& v);
std::optional<PropertyValue> windowProperty(const QtWindowSystem& ws, const DisplayWindow& w,
                                            std::string_view name);
bool setElementProperty(QtWindowSystem& ws, ElementRecord& r, std::string_view name,
                        const PropertyValue& v);
std::optional<PropertyValue> elementProperty(const QtWindowSystem& ws, const ElementRecord& r,
                                             std::string_view name);

// Colour numbers (0x00BBGGRR) and Qt colours.
QColor colorFromNumber(std::int32_t bgr);
std::int32_t numberFromColor(QColor c);

}  // namespace orbek
