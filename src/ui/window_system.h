// The window layer as the command handlers see it: display windows and their elements, reached
// by number, without Qt. The Qt side (ui/qt/qt_window_system.h) implements it.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orbek {

class ListSystem;
class MenuSystem;

// Kinds of element, in the order in which the value readers search them.
enum class ElementKind : int {
    Button,  // push button; a check-box button is a button with the check-box style
    Option,  // option button
    Text,    // text field
    Label,
    VScroll,
    HScroll,
    Picture,  // picture box, also a container for other elements
    Image,
    List,   // list box (built by the lists layer)
    Combo,  // combo box (built by the lists layer)
};

// Frame style bits of a display window. Every `Fenster` command states the complete set.
namespace wstyle {
inline constexpr unsigned TitleBar = 1;  // caption and border
inline constexpr unsigned Sizing = 2;    // sizing frame
inline constexpr unsigned MinBox = 4;
inline constexpr unsigned MaxBox = 8;
inline constexpr unsigned SysMenu = 16;  // system menu and close box
inline constexpr unsigned Border = 32;   // the thin border that stays when the caption goes
}  // namespace wstyle

// Window states as scripts number them.
namespace wstate {
inline constexpr int Normal = 0, Minimised = 1, Maximised = 2;
}

// Ways a close comes about (the end reason is the way + 1).
namespace closeby {
inline constexpr int User = 0;     // close box, window menu, a close from outside
inline constexpr int Script = 1;   // the script's own Fenster |U
inline constexpr int Program = 2;  // the program is ending
inline constexpr int Session = 3;  // the desktop session or the system is ending
inline constexpr int Owner = 4;    // the window it was attached to closed
}  // namespace closeby

// True for the closes that do not come from the script: they ask the script first, and the
// last of them ends the program.
inline bool closedFromOutside(int how) {
    return how == closeby::User || how == closeby::Session || how == closeby::Owner;
}

// The plain fields of a display window that the handlers read and write directly.
struct WindowFields {
    std::string name;     // the window name (Tag); empty for the unnamed window
    std::string isChild;  // name of the window this one is attached to
    bool isClosing = false;
    bool moveDirect = false;  // a press on the background drags the window
    bool enableSelection = false;
    double elliptic = 0;  // corner rounding in mm; non-zero: a rounded window
    double minWidth = 0, maxWidth = 0, minHeight = 0, maxHeight = 0;  // mm, 0 = no limit
    std::string buttonId;            // id of the element of the last event
    std::string currentElementName;  // element last under the mouse or last used
    unsigned style = wstyle::TitleBar | wstyle::SysMenu;
    int hotkeyAtom = 0;
};

// A rectangle in pixels.
struct PixelRect {
    int x = 0, y = 0, w = 0, h = 0;
};

// The kinds of picture an image holds, as scripts number them.
inline constexpr int kPictureNone = 0, kPictureBitmap = 1, kPictureMetafile = 2, kPictureIcon = 3,
                     kPictureEnhancedMetafile = 4;

// A rectangle in millimetres (element geometry inside its container).
struct MmRect {
    double x = 0, y = 0, w = 0, h = 0;
};

// A property value: a number or a text (cp1252).
struct PropertyValue {
    bool numeric = false;
    double number = 0;
    std::string text;
    static PropertyValue num(double v) { return {true, v, {}}; }
    static PropertyValue str(std::string v) { return {false, 0, std::move(v)}; }
};

// Observers of element creation and deletion (the events layer connects widget signals).
class ElementObserver {
  public:
    virtual ~ElementObserver() = default;
    virtual void elementCreated(int window, int element) = 0;
    virtual void elementDeleted(int window, int element) = 0;
};

// Windows and elements share one numbering; 0 is "none". Every call with a number that no
// longer exists does nothing and answers the empty value, so a handler that holds a number
// across an event routine (which may close the window) stays safe.
class WindowSystem {
  public:
    virtual ~WindowSystem() = default;

    // Screen -------------------------------------------------------------------------------
    virtual int screenWidthPx() const = 0;
    virtual int screenHeightPx() const = 0;
    virtual double twipsPerPixelX() const = 0;
    virtual double twipsPerPixelY() const = 0;

    // Windows ------------------------------------------------------------------------------
    // All display windows in creation order.
    virtual std::vector<int> windowList() const = 0;
    // The first window whose name equals `name` without regard to case (cp1252), or 0.
    virtual int findWindow(std::string_view name) const = 0;
    // A new hidden window named `name`.
    virtual int createWindow(std::string_view name) = 0;
    virtual bool windowExists(int w) const = 0;
    virtual int currentWindow() const = 0;
    virtual void setCurrentWindow(int w) = 0;
    virtual WindowFields* fields(int w) = 0;

    virtual std::string caption(int w) const = 0;
    virtual void setCaption(int w, std::string_view text) = 0;
    // Outer rectangle on the screen and the inner (client) size, in pixels.
    virtual PixelRect outerRect(int w) const = 0;
    virtual PixelRect innerRect(int w) const = 0;  // x, y: the inner area's screen position
    virtual void setOuterRect(int w, PixelRect r) = 0;
    // Applies the frame style bits (wstyle); the outer size stays.
    virtual void applyStyle(int w, unsigned style) = 0;
    // Outer minus inner size in pixels for the present style.
    virtual PixelRect frameSize(int w) const = 0;
    virtual bool isVisible(int w) const = 0;
    virtual void show(int w) = 0;
    virtual void hide(int w) = 0;
    // Shows (or with the flag 0x10000 hides) the window with the platform's window animation
    // `flags`, lasting `milliseconds`; returns when it is over.
    virtual void animate(int w, int flags, int /*milliseconds*/) {
        if (flags & 0x10000)
            hide(w);
        else
            show(w);
    }
    virtual int windowState(int w) const = 0;
    virtual void setWindowState(int w, int state) = 0;
    virtual void setTopmost(int w, bool on) = 0;
    virtual void activate(int w) = 0;  // bring to the front and give it the focus
    // Shows the window modally; returns when it is hidden or closed.
    virtual void runModal(int w) = 0;
    // Closes the window (`how`: closeby). A user close asks the script first and may be
    // cancelled; true when the window is gone.
    virtual bool close(int w, int how) = 0;
    // Closes every display window at the program end.
    virtual void closeAll() = 0;

    virtual void clearDrawing(int w) = 0;
    // Window services of the frame and shape.
    virtual void setOpacity(int w, int alpha) = 0;            // 0…255; 255 is opaque
    virtual void setColorKey(int w, std::int32_t color) = 0;  // -1: none
    virtual void setTaskbarButton(int w, bool on) = 0;
    virtual void setToolWindow(int w, bool on) = 0;
    // Icon: a file, "" for the program's icon, "-" for none.
    virtual void setIcon(int w, std::string_view file) = 0;
    // Rounded shape with corner size in pixels (0: no shape).
    virtual void setRoundedShape(int w, int cornerPx) = 0;
    virtual void clearShape(int w) = 0;
    // Makes `w` an owned (`embed` false) or child window of `parent`.
    virtual void attach(int w, int parent, bool embed) = 0;
    virtual void detach(int w) = 0;
    virtual void flash(int w, int count) = 0;
    // Text extent in pixels of `text` (lines separated by CR LF) in the window's font.
    virtual PixelRect textExtent(int w, std::string_view text) const = 0;
    // Colour of the drawing layer at a pixel of the inner area, as a colour number; -1 outside.
    virtual std::int32_t pixelColor(int w, int x, int y) const = 0;

    // Pointer --------------------------------------------------------------------------------
    // The pointer position on the screen in pixels (kept by the runtime where the platform has
    // no pointer of its own).
    virtual void pointerPos(int& x, int& y) const = 0;
    virtual void setPointerPos(int x, int y) = 0;

    // Elements -------------------------------------------------------------------------------
    // Elements of a window in control order (creation order).
    virtual std::vector<int> elements(int w) const = 0;
    // Every control of the window, design controls included (for the id-less numbering).
    virtual int controlCount(int w) const = 0;
    virtual int createElement(int w, ElementKind kind) = 0;
    virtual void deleteElement(int e) = 0;
    virtual bool elementExists(int e) const = 0;
    virtual int windowOf(int e) const = 0;
    virtual ElementKind kind(int e) const = 0;
    virtual std::string tag(int e) const = 0;  // the id, for text fields with the marks
    virtual void setTag(int e, std::string_view tag) = 0;
    // Geometry in millimetres inside its container.
    virtual MmRect elementRect(int e) const = 0;
    virtual void setElementRect(int e, MmRect r) = 0;
    // The element that has the focus in window `w`, or 0.
    virtual int focusedElement(int w) const = 0;
    virtual void focusElement(int e) = 0;
    virtual void raiseElement(int e) = 0;
    // Puts the element into a picture box (`container` an element) or back into its window (0).
    virtual void setContainer(int e, int container) = 0;
    // Puts the element into another window.
    virtual void moveToWindow(int e, int w) = 0;
    // Loads a picture file into a button, image or picture box; false when it cannot be read.
    virtual bool setPicture(int e, std::string_view file) = 0;
    // Natural picture size in pixels (images); 0 x 0 when none.
    virtual PixelRect pictureSize(int e) const = 0;
    // The kind of the element's picture (kPictureNone … kPictureEnhancedMetafile).
    virtual int pictureType(int e) const {
        return pictureSize(e).w > 0 ? kPictureBitmap : kPictureNone;
    }
    // Text field caret: line and column from 1.
    virtual void caretPosition(int e, int& line, int& column) const = 0;

    // Properties of windows and elements by their classic names (Caption, Text, Value, Left …).
    // Lengths: Left/Top/Width/Height of a window in twips, of an element in millimetres;
    // ScaleWidth/ScaleHeight in millimetres. False: unknown name or a value it cannot take.
    virtual bool setProperty(int obj, std::string_view name, const PropertyValue& value) = 0;
    virtual std::optional<PropertyValue> property(int obj, std::string_view name) const = 0;
    // Calls a method (SetFocus, Move, ZOrder, Refresh, Cls); false when unknown.
    virtual bool callMethod(int obj, std::string_view name, std::string_view argument) = 0;

    virtual void addObserver(ElementObserver* o) = 0;
    virtual void removeObserver(ElementObserver* o) = 0;

    // Lets pending window work happen (layout, painting) before values are read back.
    virtual void settle() = 0;

    // The script's side of closing, filled by the command layer. `beforeClose` runs before a
    // window closes (`how`: closeby) and answers false to keep it open; `afterClose` runs when
    // it is gone from the window list.
    std::function<bool(int w, int how)> beforeClose;
    std::function<void(int w, int how)> afterClose;

    // The list boxes and combo boxes (ui/list_system.h) and the menus (ui/menu_system.h) of
    // the windows; null where the window system has none.
    virtual ListSystem* lists() { return nullptr; }
    virtual MenuSystem* menus() { return nullptr; }
    // The picture box that holds element `e`, or 0 when it lies in its window.
    virtual int containerOf(int /*e*/) const { return 0; }
};

}  // namespace orbek
