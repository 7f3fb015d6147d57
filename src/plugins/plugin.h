// The members every plugin answers, whatever kind it is; the manager talks to plugins only
// through this.
#pragma once

#include <string>
#include <string_view>

namespace orbek {

// What a plugin tells about its command.
struct PluginParas {
    std::string keyword;  // the command's name
    std::string defaultParameter;
    std::string parameterDefinition;
    std::string optionDefinition;
    std::string comment;  // its description
};

class Plugin {
  public:
    virtual ~Plugin() = default;
    // True when the plugin is ready.
    virtual bool Init() = 0;
    virtual bool DoStop() = 0;
    // The command code served, 0 for none.
    virtual int CmdNumber() = 0;
    virtual float Version() = 0;
    // The current display window: its X11 window id, 0 for none.
    virtual void SetCurrentForm(long long window) = 0;
    virtual bool Execute(std::string& parameter) = 0;
    virtual bool ComParas(PluginParas& paras) = 0;
    // The value of the special variable `subst` (the bracket content), "" when unknown.
    virtual std::string DoSubst(std::string_view subst, std::string& parameter, int noUi) = 0;
    // Non-zero when the plugin took the assignment.
    virtual int SetSpecialVar(std::string_view name, std::string_view value) = 0;
    virtual std::string VarCategory() = 0;
};

}  // namespace orbek
