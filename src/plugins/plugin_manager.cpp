// Discovery, the table by code and the forwarding to plugins.
#include "plugins/plugin_manager.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "base/text.h"
#include "platform/process_identity.h"
#include "plugins/dll_plugin.h"
#include "plugins/plugin_texts.h"
#include "vars/evaluator.h"

namespace orbek {

namespace {

constexpr int kFirstCode = 57;
constexpr int kListPositions = 50;

// The group of a dotted name: before the first ".", cut before a "(", upper-cased.
std::string groupOf(std::string_view name) {
    const std::size_t dot = name.find('.');
    if (dot == std::string_view::npos) return {};
    std::string_view g = name.substr(0, dot);
    if (const std::size_t open = g.find('('); open != std::string_view::npos) g = g.substr(0, open);
    return upper(g);
}

bool isPluginFileName(const std::string& name) {
    const auto& p = plugin_text::kFilePrefix;
    const auto& s = plugin_text::kFileSuffix;
    return name.size() > p.size() + s.size() && name.compare(0, p.size(), p) == 0 &&
           name.compare(name.size() - s.size(), s.size(), s) == 0;
}

}  // namespace

std::vector<std::string> pluginFolders() {
    namespace fs = std::filesystem;
    std::vector<std::string> folders;
    const std::string exe = ownExecutablePath();
    if (!exe.empty()) {
        const fs::path bin = fs::path(exe).parent_path();
        folders.push_back(bin.string());
        folders.push_back((bin / ORBEK_PLUGIN_DIR_FROM_BIN).lexically_normal().string());
    }
    const char* xdg = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    if (xdg && *xdg)
        folders.push_back((fs::path(xdg) / "orbek" / "plugins").string());
    else if (home && *home)
        folders.push_back((fs::path(home) / ".local" / "share" / "orbek" / "plugins").string());
    return folders;
}

std::string pluginVersionText(float version) {
    const long long v = std::llround(static_cast<double>(version) * 1000000.0);
    if (v == 0) return std::string(plugin_text::kNoVersion);
    std::string s = std::to_string(v / 1000000) + "." + std::to_string((v / 10000) % 100) + "." +
                    std::to_string((v / 100) % 100);
    if (v % 100 != 0) s += "." + std::to_string(v % 100);
    return s;
}

int PluginManager::AddPlugins(int lastCmd, const std::vector<std::string>& folders) {
    namespace fs = std::filesystem;
    discovered = true;
    for (const std::string& folder : folders) {
        std::error_code ec;
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder, ec)) {
            const std::string name = entry.path().filename().string();
            std::error_code fileEc;
            if (name.empty() || name[0] == '.' || !entry.is_regular_file(fileEc)) continue;
            if (isPluginFileName(name)) names.push_back(name);
        }
        // The directory's order is arbitrary; by name, so the first plugin for a code is the
        // same on every machine.
        std::sort(names.begin(), names.end());
        for (const std::string& name : names) AddPBPI(folder, name, lastCmd);
    }
    return lastCmd;
}

bool PluginManager::AddPBPI(const std::string& folder, const std::string& file, int& lastCmd) {
    std::string path = folder;
    if (!path.empty() && path.back() != '/') path += '/';
    path += file;
    auto plugin = std::make_unique<DllPlugin>(&rt_, path);
    if (!plugin->loaded() || !plugin->Init()) return false;
    return Add(std::move(plugin), path, lastCmd);
}

bool PluginManager::Add(std::unique_ptr<Plugin> plugin, const std::string& file, int& lastCmd) {
    const int code = plugin->CmdNumber();
    if (code == 0) return false;
    if (code > lastCmd) lastCmd = code;
    if (GetPlugin(code)) return false;  // the first plugin for a code wins
    list_.push_back(Entry{code, std::move(plugin), file});
    return true;
}

Plugin* PluginManager::GetPlugin(int code) {
    for (Entry& e : list_)
        if (e.code == code) return e.plugin.get();
    return nullptr;
}

std::string PluginManager::PIFilename(int code) const {
    for (const Entry& e : list_)
        if (e.code == code) return e.file;
    return {};
}

Plugin* PluginManager::GetPluginEx(std::string_view codeOrName) {
    const std::string_view t = trimView(codeOrName);
    long long lead = 0;
    for (char c : t) {
        if (c < '0' || c > '9') break;
        lead = std::min<long long>(lead * 10 + (c - '0'), 1000000);
    }
    if (lead == 0) {
        for (Entry& e : list_) {
            PluginParas paras;
            e.plugin->ComParas(paras);
            if (compareUpperCased(paras.keyword, t) == 0) return e.plugin.get();
        }
        return nullptr;
    }
    const double n = Rechne(rt_, t);
    if (!(n >= 1) || n > 1e9) return nullptr;
    const auto k = static_cast<std::size_t>(n);
    if (k <= static_cast<std::size_t>(kListPositions))
        return k <= list_.size() ? list_[k - 1].plugin.get() : nullptr;
    return GetPlugin(static_cast<int>(k));
}

int PluginManager::Execute(int code, std::string& parameter) {
    Plugin* p = code >= kFirstCode ? GetPlugin(code) : nullptr;
    if (!p) return 0;
    p->SetCurrentForm(0);
    return p->Execute(parameter) ? 1 : 0;
}

std::string PluginManager::DoSubst(std::string_view subst, std::string& parameter, int noUi) {
    if (groupOf(subst).empty()) return {};
    for (Entry& e : list_) {
        e.plugin->SetCurrentForm(0);
        std::string value = e.plugin->DoSubst(subst, parameter, noUi);
        if (!value.empty()) return value;
    }
    return {};
}

int PluginManager::SetSpecialVar(std::string_view name, std::string_view value) {
    const std::string group = groupOf(name);
    if (group.empty()) return 0;
    for (Entry& e : list_) {
        const std::string category = upper(e.plugin->VarCategory());
        if (category.empty() || category[0] != group[0]) continue;
        e.plugin->SetCurrentForm(0);
        if (const int taken = e.plugin->SetSpecialVar(name, value)) return taken;
    }
    return 0;
}

void PluginManager::InitAll() {
    for (Entry& e : list_) e.plugin->Init();
}

void PluginManager::StopAll() {
    for (Entry& e : list_) {
        e.plugin->SetCurrentForm(0);
        e.plugin->DoStop();
    }
}

}  // namespace orbek
