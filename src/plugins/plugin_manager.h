// The plugin manager: finds the plugins, keeps them by command code and forwards commands,
// special variables and assignments to them.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "plugins/plugin.h"

namespace orbek {

class Runtime;

class PluginManager {
  public:
    explicit PluginManager(Runtime& rt) : rt_(rt) {}
    PluginManager(const PluginManager&) = delete;
    PluginManager& operator=(const PluginManager&) = delete;

    // Discovery: the oBPI*.obd files of `folders`, in this order. Returns the new last code.
    int AddPlugins(int lastCmd, const std::vector<std::string>& folders);
    // Wraps a DLL plugin and adds it when its Init is true.
    bool AddPBPI(const std::string& folder, const std::string& file, int& lastCmd);
    // Adds any plugin: not when it serves no code or when the code is taken already.
    bool Add(std::unique_ptr<Plugin> plugin, const std::string& file, int& lastCmd);

    // Runs the plugin command of `code`; 0 when no plugin serves it.
    int Execute(int code, std::string& parameter);
    // The first non-empty answer of the plugins to a dotted bracket content.
    std::string DoSubst(std::string_view subst, std::string& parameter, int noUi);
    // Offers an assignment to the plugins whose group starts with the target's first letter.
    int SetSpecialVar(std::string_view name, std::string_view value);
    void InitAll();
    void StopAll();

    Plugin* GetPlugin(int code);
    // By keyword (a text whose leading number is 0), list position (1..50) or code.
    Plugin* GetPluginEx(std::string_view codeOrName);
    int PlugInCount() const { return static_cast<int>(list_.size()); }
    std::string PIFilename(int code) const;
    bool discovered = false;

  private:
    struct Entry {
        int code = 0;
        std::unique_ptr<Plugin> plugin;
        std::string file;
    };
    Runtime& rt_;
    std::vector<Entry> list_;
};

// The folders searched for DLL plugins: the executable's own, lib/orbek/plugins of the
// installation, $XDG_DATA_HOME/orbek/plugins.
std::vector<std::string> pluginFolders();

// A version as "PLUGIN(x).VERSION" shows it: 1.0203 reads "1.2.3", 0 reads "-".
std::string pluginVersionText(float version);

}  // namespace orbek
