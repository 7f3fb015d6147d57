// The display check.
#include "app/display_check.h"

#include <sys/stat.h>

namespace orbek {

namespace {
bool isSocket(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISSOCK(st.st_mode);
}
}  // namespace

bool displayReachable(const char* wayland, const char* x11, const std::string& runtimeDir,
                      const std::string& x11SocketDir) {
    if (wayland && *wayland) {
        const std::string w(wayland);
        if (isSocket(w.front() == '/' ? w : runtimeDir + "/" + w)) return true;
    }
    if (!x11 || !*x11) return false;
    const std::string d(x11);
    const std::size_t colon = d.rfind(':');
    if (colon == std::string::npos) return false;
    const std::string host = d.substr(0, colon);
    if (!host.empty() && host != "unix") return true;  // a remote or forwarded display
    std::string number = d.substr(colon + 1);
    number = number.substr(0, number.find('.'));
    if (number.empty() || number.find_first_not_of("0123456789") != std::string::npos) return false;
    return isSocket(x11SocketDir + "/X" + number);
}

}  // namespace orbek
