// The manager lives inside the Runtime's dispatch hook for plugin codes, so it lives and dies
// with the Runtime and is found again through that hook.
#include "plugins/plugin_install.h"

#include <sys/stat.h>

#include <ctime>
#include <memory>
#include <string>

#include "base/number_text.h"
#include "base/ole_date.h"
#include "base/text.h"
#include "base/value_format.h"
#include "interp/runtime.h"
#include "plugins/plugin_manager.h"
#include "plugins/plugin_texts.h"
#include "vars/evaluator.h"
#include "vars/name_registry.h"

namespace orbek {

namespace {

constexpr int kLastBeforePlugins = 56;

struct PluginDispatch {
    std::shared_ptr<PluginManager> manager;
    void operator()(Runtime&, CommandCode code, std::string& parameter) const {
        manager->Execute(code, parameter);
    }
};

void discoverOnce(PluginManager& m) {
    if (!m.discovered) m.AddPlugins(kLastBeforePlugins, pluginFolders());
}

std::string pluginValue(Runtime& rt, const Bracket& br) {
    PluginManager* m = pluginManager(rt);
    if (!m) return {};
    std::string parameter(br.parameter);
    return m->DoSubst(br.ownCaseName, parameter, br.mode);
}

bool pluginTarget(Runtime& rt, const Target& t) {
    PluginManager* m = pluginManager(rt);
    return m && m->SetSpecialVar(t.trimmedName, t.value) != 0;
}

// The local modification date of a file as a short date; "" when it cannot be read.
std::string fileShortDate(const std::string& path) {
    struct stat st {};
    if (path.empty() || ::stat(path.c_str(), &st) != 0) return {};
    std::tm tm{};
    if (!::localtime_r(&st.st_mtime, &tm)) return {};
    const auto day = civilToOleDate(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
    return day ? formatNumberAs(*day, "Short Date") : std::string();
}

// PLUGIN.ANZAHL and PLUGIN(x).item; other items are offered to the plugins, which all answer
// the PLUGIN group too.
std::string pluginGroup(Runtime& rt, const Bracket& br) {
    namespace t = plugin_text;
    PluginManager* m = pluginManager(rt);
    if (!m) return {};
    if (br.index.empty()) {
        if (br.item == t::kAnzahl) return std::to_string(m->PlugInCount());
        return pluginValue(rt, br);
    }
    Plugin* p = m->GetPluginEx(br.index);
    if (!p) return {};
    const std::string_view item = br.item;
    if (item == t::kDa) return "1";
    if (item == t::kNummer) return std::to_string(p->CmdNumber());
    if (item == t::kDatei) return m->PIFilename(p->CmdNumber());
    if (item == t::kDatum) return fileShortDate(m->PIFilename(p->CmdNumber()));
    if (item == t::kVersion) return pluginVersionText(p->Version());
    // In single precision, like the version itself: 1.0203 gives 10203, not 10203.0003.
    if (item == t::kVersionL) return formatNumber(static_cast<float>(p->Version() * 10000.0f));
    if (item == t::kName || item == t::kBeschreibung) {
        PluginParas paras;
        p->ComParas(paras);
        return item == t::kName ? paras.keyword : paras.comment;
    }
    return {};
}

// "1" when a plugin serves the code in the parameter.
std::string pluginInstalliert(Runtime& rt, const Bracket& br) {
    PluginManager* m = pluginManager(rt);
    if (!m) return "0";
    const double n = Rechne(rt, br.parameter);
    if (!(n >= 1 && n <= 1e6)) return "0";
    return m->GetPlugin(static_cast<int>(n)) ? "1" : "0";
}

}  // namespace

PluginManager* pluginManager(Runtime& rt) {
    auto* d = rt.pluginCommand.target<PluginDispatch>();
    return d ? d->manager.get() : nullptr;
}

void installPlugins(Runtime& rt) {
    rt.pluginCommand = PluginDispatch{std::make_shared<PluginManager>(rt)};
    rt.runStartSteps.push_back([](Runtime& r) {
        if (PluginManager* m = pluginManager(r)) {
            // Found once, at the first run start: a plugin that is there before the script's
            // first line is there for the whole program.
            if (!m->discovered)
                discoverOnce(*m);
            else
                m->InitAll();
        }
    });
    rt.endSteps.push_back([](Runtime& r) {
        if (PluginManager* m = pluginManager(r)) m->StopAll();
    });
}

void registerPluginSpecialNames(SpecialRegistry& r) {
    r.addGroup(plugin_text::kPluginGroup, pluginGroup);
    r.addBuiltin("PLUGININSTALLIERT", pluginInstalliert);
    r.pluginValue = pluginValue;
    r.pluginTarget = pluginTarget;
}

}  // namespace orbek
