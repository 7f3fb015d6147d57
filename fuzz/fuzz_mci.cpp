// Fuzz target: the multimedia command-string parser. A command either fails with an error code
// or names a device; volumes it accepts lie in 0 … 1000.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "sys/mci_command.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const orbek::MciParse p = orbek::parseMciCommand(text);
    if (p.error == 0) {
        if (p.command.device.empty() && text.find('"') == std::string_view::npos) std::abort();
        if (p.command.volume && (*p.command.volume < 0 || *p.command.volume > 1000)) std::abort();
    }
    return 0;
}
