// Clipboard hooks over QClipboard, or over a clipboard of the run's own.
#include "ui/qt/qt_clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "interp/runtime.h"
#include "sys/sys_state.h"
#include "ui/qt/qt_text.h"

namespace orbek {

namespace {

QClipboard* qtClipboard() {
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance())
               ? QGuiApplication::clipboard()
               : nullptr;
}

// A copy of the clipboard's data with one format added, so that putting a format keeps what
// is there: the picture by its value (Qt keeps it as an image, not as bytes), every other
// format by its bytes.
QMimeData* withFormat(const QMimeData* old, const QString& mime, const QByteArray& bytes) {
    auto* data = new QMimeData;
    if (old) {
        if (old->hasImage()) data->setImageData(old->imageData());
        for (const QString& f : old->formats())
            if (f != QLatin1String("application/x-qt-image") && !data->hasFormat(f))
                data->setData(f, old->data(f));
    }
    data->setData(mime, bytes);
    return data;
}

// The clipboard of a run without a GUI application: its text and its formats.
struct OwnClipboard {
    std::string text;
    std::map<std::string, std::string> formats;
};

}  // namespace

void connectClipboard(Runtime& rt) {
    auto& text = rt.builtins.clipboard;
    auto& formats = rt.sys->clipboardFormats;
    if (qtClipboard()) {
        text.readClipboard = [] {
            const QClipboard* c = qtClipboard();
            return c ? fromQt(c->text()) : std::string();
        };
        text.writeClipboard = [](std::string_view t) {
            if (QClipboard* c = qtClipboard()) c->setText(toQt(t));
        };
        formats.put = [](const std::string& mime, const std::string& bytes) {
            QClipboard* c = qtClipboard();
            if (!c) return;
            c->setMimeData(
                withFormat(c->mimeData(), QString::fromStdString(mime),
                           QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size()))));
        };
        formats.get = [](const std::string& mime) -> std::optional<std::string> {
            const QClipboard* c = qtClipboard();
            const QMimeData* data = c ? c->mimeData() : nullptr;
            const QString type = QString::fromStdString(mime);
            if (!data || !data->hasFormat(type)) return std::nullopt;
            const QByteArray bytes = data->data(type);
            return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
        };
        return;
    }
    auto own = std::make_shared<OwnClipboard>();
    text.readClipboard = [own] { return own->text; };
    text.writeClipboard = [own](std::string_view t) {
        // Placing a text empties the clipboard first, as on the desktop.
        own->formats.clear();
        own->text.assign(t);
    };
    formats.put = [own](const std::string& mime, const std::string& bytes) {
        own->formats[mime] = bytes;
    };
    formats.get = [own](const std::string& mime) -> std::optional<std::string> {
        const auto it = own->formats.find(mime);
        if (it == own->formats.end()) return std::nullopt;
        return it->second;
    };
}

}  // namespace orbek
