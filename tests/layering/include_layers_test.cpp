// Every include in src/ points to the file's own layer or one below it. A subsystem that reaches
// up (the interpreter into the window layer, say) fails here with the file and the include.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The folders each layer of src/ may include from, besides its own. vars and interp are one
// layer, the interpreter: the evaluator's handlers take the Runtime, and the Runtime holds the
// variable store. sys sits above ui: its Win32 stand-ins and video reach the runtime's windows
// through the window-system interface. ui/qt and media are the Qt sides of both. objects, the
// automation object model, stands on the platform layer, so every layer above reaches it.
const std::map<std::string, std::set<std::string>>& allowedIncludes() {
    static const std::map<std::string, std::set<std::string>> table = [] {
        const std::set<std::string> interpreter = {"base",   "platform", "objects",
                                                   "script", "vars",     "interp"};
        std::set<std::string> ui = interpreter;
        ui.insert("ui");
        std::set<std::string> sys = ui;
        sys.insert("sys");
        std::set<std::string> qt = sys;
        qt.insert("ui/qt");
        std::set<std::string> wiring = qt;
        wiring.insert({"plugins", "media", "wiring"});
        std::set<std::string> app = wiring;
        app.insert("app");
        return std::map<std::string, std::set<std::string>>{
            {"base", {"base"}},
            {"platform", {"base", "platform"}},
            {"objects", {"base", "platform", "objects"}},
            {"script", {"base", "platform", "script"}},
            {"vars", interpreter},
            {"interp", interpreter},
            {"ui", ui},
            {"ui/qt", qt},
            {"sys", sys},
            {"plugins",
             [&] {
                 auto p = interpreter;
                 p.insert("plugins");
                 return p;
             }()},
            {"media", {"base", "objects", "sys", "media"}},
            {"wiring", wiring},
            {"app", app},
        };
    }();
    return table;
}

// The layer of a path below src/: its first folder, or ui/qt.
std::string layerOf(const std::string& relative) {
    if (relative.rfind("ui/qt/", 0) == 0) return "ui/qt";
    return relative.substr(0, relative.find('/'));
}

}  // namespace

TEST(Layering, TheTableNamesEveryFolderOfSrc) {
    const fs::path src = fs::path(ORBEK_SOURCE_DIR) / "src";
    for (const auto& entry : fs::directory_iterator(src)) {
        if (!entry.is_directory()) continue;
        EXPECT_TRUE(allowedIncludes().count(entry.path().filename().string()))
            << "folder without a layer: " << entry.path().filename();
    }
}

TEST(Layering, NoIncludePointsAboveItsLayer) {
    const fs::path src = fs::path(ORBEK_SOURCE_DIR) / "src";
    const std::regex include(R"re(^\s*#\s*include\s+"([^"]+)")re");
    std::vector<std::string> violations;
    for (const auto& entry : fs::recursive_directory_iterator(src)) {
        const auto ext = entry.path().extension();
        if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
        const std::string relative = fs::relative(entry.path(), src).generic_string();
        if (relative.find('/') == std::string::npos) continue;
        const auto allowed = allowedIncludes().find(layerOf(relative));
        ASSERT_NE(allowed, allowedIncludes().end()) << relative;
        std::ifstream in(entry.path());
        std::string line;
        std::smatch m;
        while (std::getline(in, line)) {
            if (!std::regex_search(line, m, include)) continue;
            const std::string target = m[1];
            if (target.find('/') == std::string::npos) continue;  // a generated or local header
            if (!allowed->second.count(layerOf(target)))
                violations.push_back(relative + " includes " + target);
        }
    }
    for (const auto& v : violations) ADD_FAILURE() << v;
}
