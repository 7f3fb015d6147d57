// Wiring of the plugin layer into the runtime: command dispatch, run start and end, special
// names.
#pragma once

namespace orbek {

class Runtime;
struct SpecialRegistry;
class PluginManager;

// Gives `rt` its plugin manager: codes 57 and above go to it; the first run start finds the
// plugins, every run start initialises them, the program end stops them.
void installPlugins(Runtime& rt);
// The manager of `rt`, or null when none is installed.
PluginManager* pluginManager(Runtime& rt);
// The PLUGIN group, PLUGININSTALLIERT and the plugins' dotted values and targets.
void registerPluginSpecialNames(SpecialRegistry& r);

}  // namespace orbek
