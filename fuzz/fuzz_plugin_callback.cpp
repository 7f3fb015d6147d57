// Fuzz target: the callback DLL plugins call, with any command, flags, capacity and data. The
// result buffer has exactly the capacity the input claims, with a guard page behind it, so a
// copy past the capacity faults.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_sandbox.h"
#include "plugins/guarded_buffer.h"
#include "plugins/plugin_callback.h"
#include "vars/variables.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    orbek::fuzz::sandboxFolder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static constexpr std::string_view kCommands[] = {"SUBST",       "SETVAR", "MULTISETVAR",
                                                     "SEARCHLABEL", "subst",  "NICHTS"};
    if (size < 3) return 0;
    orbek::fuzz::FuzzRuntime f;
    orbek::Runtime& rt = *f.rt;
    orbek::SetVar(rt, "Name", "Hallo Welt");
    orbek::SetVar(rt, "Ref", "[Name]");
    const std::string_view command = kCommands[data[0] % std::size(kCommands)];
    const std::int32_t flags = data[1] & 3;
    const std::size_t capacity = data[2];
    const std::string text(reinterpret_cast<const char*>(data + 3), size - 3);
    // The length names the data's bytes as well as the result's room, so the data is padded
    // with NULs up to it.
    std::string padded = text;
    padded.resize(std::max(text.size(), capacity) + 1, '\0');
    orbek::GuardedBuffer out(capacity + 1);
    {
        orbek::CallbackScope scope(&rt);
        // Once with the given length, once as a NUL-terminated text.
        orbek::orbekPluginCallback(std::string(command).c_str(), padded.c_str(),
                                   static_cast<std::int32_t>(capacity), flags, out.data());
        orbek::orbekPluginCallback(std::string(command).c_str(), text.c_str(), -1, flags,
                                   text.size() <= capacity ? out.data() : nullptr);
    }
    return 0;
}
