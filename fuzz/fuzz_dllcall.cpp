// Fuzz target: the DLL call text and its argument kinds. Every piece must classify, and a text
// that begins with a double quote is always a text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "sys/dll_call_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const orbek::DllCallSpec spec = orbek::parseDllCallText(text);
    if (spec.arguments.size() > static_cast<std::size_t>(orbek::kMaxDllCallSplits)) std::abort();
    for (const std::string& piece : orbek::splitDllCallText(text)) {
        const orbek::DllArgument a = orbek::parseDllArgument(piece);
        // Blanks are trimmed (tabs are not, as the script language trims).
        const std::size_t lead = piece.find_first_not_of(' ');
        if (lead != std::string::npos && piece[lead] == '"' && a.kind != orbek::DllArgKind::Text)
            std::abort();
        if (a.written.size() > piece.size()) std::abort();
    }
    return 0;
}
