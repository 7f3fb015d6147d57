// A DLL plugin: a shared object with the oBD_* exports, wrapped so that it answers like any
// other plugin. Every call into it is guarded: a missing export, or one that faults, counts as
// answering 0.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "plugins/plugin.h"

namespace orbek {

class Runtime;

class DllPlugin : public Plugin {
  public:
    // Opens the shared object; `loaded()` tells whether that worked.
    DllPlugin(Runtime* rt, std::string path);
    // Stops the plugin and unloads it.
    ~DllPlugin() override;
    DllPlugin(const DllPlugin&) = delete;
    DllPlugin& operator=(const DllPlugin&) = delete;

    bool loaded() const { return handle_ != nullptr; }
    // Whether the last Init passed the handshake.
    bool initialised() const { return initialised_; }

    bool Init() override;
    bool DoStop() override;
    int CmdNumber() override;
    float Version() override;
    void SetCurrentForm(long long window) override;
    bool Execute(std::string& parameter) override;
    bool ComParas(PluginParas& paras) override;
    std::string DoSubst(std::string_view subst, std::string& parameter, int noUi) override;
    int SetSpecialVar(std::string_view name, std::string_view value) override;
    std::string VarCategory() override;

  private:
    // The export's int32 result; 0 when it is missing or faults.
    std::int32_t call(const char* name, const std::vector<std::uint64_t>& cells);
    // Whether `name` begins with the group (upper-cased) and "." (or with "PLUGIN." when
    // `pluginGroupToo`).
    bool namesMyGroup(std::string_view name, bool pluginGroupToo);

    Runtime* rt_;
    std::string path_;
    void* handle_ = nullptr;
    bool initialised_ = false;
    std::string group_;  // the cached oBD_VarCategory, "" until asked
};

// The handshake's check value: CRC-32 of keyword "|" number "|" key, signed.
std::int32_t pluginCheckValue(std::string_view keyword, int number, std::string_view key);
// The key text in force: ORBEK_PLUGIN_KEY, or the default.
std::string pluginKeyText();

}  // namespace orbek
