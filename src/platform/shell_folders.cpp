// Special folders: XDG user folders (user-dirs.dirs), the data folder, the Windows folders.
#include "platform/shell_folders.h"

#include <cstdlib>
#include <string>

#include "base/cp1252.h"
#include "platform/atomic_file.h"
#include "platform/win_path.h"

namespace orbek {

namespace {

std::string home() {
    const char* h = std::getenv("HOME");
    return h && *h ? h : "/tmp";
}

std::string envFolder(const char* var, const std::string& fallback) {
    const char* v = std::getenv(var);
    return v && *v ? std::string(v) : fallback;
}

std::string dataHome() { return envFolder("XDG_DATA_HOME", home() + "/.local/share"); }
std::string configHome() { return envFolder("XDG_CONFIG_HOME", home() + "/.config"); }

// An XDG user folder ("DESKTOP", "DOCUMENTS", …) from user-dirs.dirs, else $HOME/<fallback>.
std::string userDir(const std::string& key, const char* fallback) {
    if (const auto text = readWholeFile(configHome() + "/user-dirs.dirs")) {
        const std::string wanted = "XDG_" + key + "_DIR=";
        std::size_t b = 0;
        while (b < text->size()) {
            std::size_t e = text->find('\n', b);
            if (e == std::string::npos) e = text->size();
            std::string line = text->substr(b, e - b);
            b = e + 1;
            if (line.compare(0, wanted.size(), wanted) != 0) continue;
            std::string v = line.substr(wanted.size());
            if (v.size() >= 2 && v.front() == '"' && v.back() == '"') v = v.substr(1, v.size() - 2);
            if (v.compare(0, 5, "$HOME") == 0) v = home() + v.substr(5);
            if (!v.empty() && v[0] == '/') return v;
        }
    }
    return home() + "/" + fallback;
}

// The Start menu lives in our data folder: Linux menus do not read shell links.
std::string startMenu() { return dataHome() + "/orbek/Start Menu"; }

std::string linuxFolderFor(int number) {
    switch (number) {
        case csidl::Desktop:
        case csidl::DesktopDirectory:
        case csidl::CommonDesktop:
            return userDir("DESKTOP", "Desktop");
        case csidl::Personal:
        case csidl::CommonDocuments:
            return userDir("DOCUMENTS", "Documents");
        case csidl::MyMusic:
            return userDir("MUSIC", "Music");
        case csidl::MyVideo:
            return userDir("VIDEOS", "Videos");
        case csidl::MyPictures:
            return userDir("PICTURES", "Pictures");
        case csidl::Templates:
            return userDir("TEMPLATES", "Templates");
        case csidl::StartMenu:
        case csidl::CommonStartMenu:
            return startMenu();
        case csidl::Programs:
        case csidl::CommonPrograms:
            return startMenu() + "/Programs";
        case csidl::Startup:
        case csidl::CommonStartup:
            return startMenu() + "/Programs/Startup";
        case csidl::Favorites:
            return dataHome() + "/orbek/Favorites";
        case csidl::Recent:
            return dataHome() + "/orbek/Recent";
        case csidl::SendTo:
            return dataHome() + "/orbek/SendTo";
        case csidl::AppData:
            return configHome();
        case csidl::LocalAppData:
        case csidl::CommonAppData:
            return dataHome();
        case csidl::Profile:
            return home();
        default:
            return {};
    }
}

}  // namespace

std::string SpecialFolderPath(int number) {
    switch (number) {
        case csidl::Windows:
            return WindowsFolder();
        case csidl::System:
            return SystemFolder();
        case csidl::Fonts:
            return joinPath(WindowsFolder(), "FONTS");
        case csidl::ProgramFiles:
            return "C:\\Program Files";
        default:
            break;
    }
    return scriptPathFromNative(linuxFolderFor(number));
}

}  // namespace orbek
