// Font files made known to the running program through Qt's font database.
#include "ui/qt/qt_fonts.h"

#include <QFontDatabase>
#include <QString>
#include <map>
#include <memory>
#include <string>

#include "interp/runtime.h"

namespace orbek {

void connectFonts(Runtime& rt) {
    // The database ids of the files added so far, so that a removal can name its file.
    auto ids = std::make_shared<std::map<std::string, int>>();
    rt.fileOps.fontResource = [ids](Runtime&, const std::string& linuxPath, FontMode mode) {
        auto it = ids->find(linuxPath);
        if (mode == FontMode::Remove) {
            if (it != ids->end()) {
                QFontDatabase::removeApplicationFont(it->second);
                ids->erase(it);
            }
            return;
        }
        if (it != ids->end()) return;  // added already
        const int id = QFontDatabase::addApplicationFont(QString::fromStdString(linuxPath));
        if (id >= 0) (*ids)[linuxPath] = id;
    };
}

}  // namespace orbek
