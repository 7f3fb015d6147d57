// The CLIPBOARD items: the clipboard's text, and text under a registered format name
// (`PutClipboardFormat`, `GetClipboardFormat`, `HasClipboardFormat`).
#include <optional>
#include <string>

#include "base/text.h"
#include "interp/runtime.h"
#include "platform/clipboard_formats.h"
#include "sys/sys_names.h"
#include "sys/sys_state.h"
#include "vars/name_registry.h"

namespace orbek {

namespace {

std::string clipboardText(Runtime& rt) {
    const auto& read = rt.builtins.clipboard.readClipboard;
    return read ? read() : std::string();
}

// The data under a format name, or nothing. The clipboard services never raise errors: an
// empty name (no format) or a missing hook finds nothing.
std::optional<std::string> formatData(Runtime& rt, std::string_view name) {
    const std::string mime = clipboardFormatMime(name);
    const auto& get = rt.sys->clipboardFormats.get;
    if (mime.empty() || !get) return std::nullopt;
    return get(mime);
}

}  // namespace

// `PutClipboardFormat`: the text joins the clipboard's other formats.
void PutClipboardFormat(Runtime& rt, std::string_view name, std::string_view text) {
    const std::string mime = clipboardFormatMime(name);
    const auto& put = rt.sys->clipboardFormats.put;
    if (!mime.empty() && put) put(mime, clipboardFormatBytes(text));
}

// `GetClipboardFormat`: data of size 0 counts as not found.
bool GetClipboardFormat(Runtime& rt, std::string_view name, std::string& text) {
    const auto data = formatData(rt, name);
    if (!data || data->empty()) return false;
    text = clipboardFormatText(*data);
    return true;
}

bool HasClipboardFormat(Runtime& rt, std::string_view name) {
    return formatData(rt, name).has_value();
}

namespace {

std::string clipboardValue(Runtime& rt, const Bracket& br) {
    const std::string_view format = trimView(br.parameter);
    if (format.empty()) return clipboardText(rt);
    std::string text;
    if (isOwnClipboardFormat(format) || !GetClipboardFormat(rt, format, text)) return {};
    return text;
}

std::string clipboardNotEmpty(Runtime& rt, const Bracket& br) {
    const std::string_view format = trimView(br.parameter);
    if (format.empty()) return clipboardText(rt).empty() ? "0" : "-1";
    return HasClipboardFormat(rt, format) ? "-1" : "0";
}

// CLIPBOARD = V: the text replaces the clipboard; CLIPBOARD name = V adds V under that format.
bool setClipboard(Runtime& rt, const Target& t) {
    if (t.parameter.empty()) {
        if (rt.builtins.clipboard.writeClipboard) rt.builtins.clipboard.writeClipboard(t.value);
    } else if (!isOwnClipboardFormat(t.parameter)) {
        PutClipboardFormat(rt, t.parameter, t.value);
    }
    return true;
}

}  // namespace

void registerClipboardNames(SpecialRegistry& r) {
    r.addBuiltin("CLIPBOARD", clipboardValue);
    r.addBuiltin("CLIPBOARDNICHTLEER", clipboardNotEmpty);
    r.addTarget("CLIPBOARD", setClipboard);
}

}  // namespace orbek
