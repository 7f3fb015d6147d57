// Style bits from the window's facts and back.
#include "sys/window_styles.h"

namespace orbek {

namespace {

using namespace wstyle_bits;

// The frame parts and the style bits that stand for them.
struct FramePart {
    int part;
    std::uint32_t bits;
};
constexpr FramePart kFrameParts[] = {
    {frame::Border, Border},     {frame::Title, Caption},        {frame::Menu, SysMenu},
    {frame::Resize, ThickFrame}, {frame::Minimise, MinimizeBox}, {frame::Maximise, MaximizeBox},
};

}  // namespace

WindowStyle windowStyleOf(const WindowFacts& f, bool disabled) {
    WindowStyle s;
    if (f.shown) s.style |= Visible;
    if (f.iconic) s.style |= Minimize;
    if (f.maximised) s.style |= Maximize;
    if (disabled) s.style |= Disabled;
    if (!f.topLevel) {
        s.style |= Child;
    } else {
        if (f.popup || f.type == "DIALOG" || f.type == "MENU" || f.type == "POPUP_MENU" ||
            f.type == "DROPDOWN_MENU" || f.type == "TOOLTIP" || f.type == "SPLASH" ||
            f.type == "NOTIFICATION")
            s.style |= Popup;
        // Windows the window manager frames carry the frame parts they ask for.
        if (!f.popup)
            for (const FramePart& p : kFrameParts)
                if (f.frame & p.part) s.style |= p.bits;
    }
    if (f.above) s.extended |= ExTopmost;
    if (f.type == "UTILITY" || f.type == "TOOLBAR" || f.skipTaskbar) s.extended |= ExToolWindow;
    if (f.type == "DIALOG" || f.modal) s.extended |= ExDlgModalFrame;
    if (f.translucent) s.extended |= ExLayered;
    return s;
}

void changeWindowStyle(ForeignWindows& w, WindowHandle h, std::int64_t value, bool extended) {
    const bool add = value >= 0;
    const std::uint32_t bits =
        static_cast<std::uint32_t>(static_cast<std::uint64_t>(add ? value : -value));
    if (extended) {
        if (bits & ExTopmost) w.setTopmost(h, add);
        if (bits & ExToolWindow) w.setSkipTaskbar(h, add);
        if ((bits & ExLayered) && !add) w.setOpacity(h, 0);  // opaque again
        return;
    }
    if (bits & Visible) w.setShown(h, add);
    if (bits & Minimize) {
        if (add)
            w.minimize(h);
        else
            w.setShown(h, true);
    }
    if (bits & Maximize) w.maximize(h, add);
    if (bits & Disabled) w.setInputEnabled(h, !add);
    int parts = 0;
    for (const FramePart& p : kFrameParts)
        if (bits & p.bits) parts |= p.part;
    if (parts == 0) return;
    WindowFacts f;
    if (!w.facts(h, f)) return;
    int wanted = add ? (f.frame | parts) : (f.frame & ~parts);
    // The close box goes with the window menu, as it does on Windows.
    if (wanted & frame::Menu)
        wanted |= frame::Close;
    else
        wanted &= ~frame::Close;
    if (wanted != f.frame) w.setFrame(h, wanted);
}

}  // namespace orbek
