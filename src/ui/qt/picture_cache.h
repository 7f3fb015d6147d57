// The picture cache of a display window (`GetHPicture`): pictures of menu items by their
// specification, scaled to the size of a menu check mark, loaded once.
#pragma once

#include <QImage>
#include <map>
#include <string>
#include <string_view>

namespace orbek {

class Runtime;

class PictureCache {
  public:
    // The size of a menu check mark on the classic screen.
    static constexpr int kCheckMarkSize = 13;

    // The cached picture of `spec` (compared in upper case); on a miss it is loaded with
    // GetPicture on white and kept. A null image when it cannot be loaded.
    QImage get(Runtime& rt, std::string_view spec);
    // Forgets every picture (also when the window closes).
    void dispose() { pictures_.clear(); }
    std::size_t size() const { return pictures_.size(); }

  private:
    std::map<std::string, QImage> pictures_;
};

}  // namespace orbek
