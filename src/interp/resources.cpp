// Extraction of attached resources.
#include "interp/resources.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>

#include "base/cp1252.h"
#include "interp/program_end.h"
#include "interp/runtime.h"
#include "platform/system_error.h"
#include "platform/temp_files.h"
#include "platform/win_path.h"

namespace orbek {

namespace {
constexpr Cp1252Literal kErrorTitle{"Fehler"};
constexpr Cp1252Literal kErrorHead{"Die Ressourcedatei"};
constexpr Cp1252Literal kErrorTail{"konnte nicht installiert werden"};
// Copies go in pieces of this size, as the original did; it bounds the buffer, nothing else.
constexpr std::size_t kPiece = 120000;

std::string extensionOf(const std::string& name) {
    const std::size_t dot = name.rfind('.');
    if (dot == std::string::npos) return {};
    const std::string ext = name.substr(dot + 1);
    return ext.find_first_of("\\/") == std::string::npos ? ext : std::string();
}

bool writePieces(const std::string& path, const std::string& data, std::size_t from,
                 std::size_t size) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    bool ok = true;
    for (std::size_t done = 0; done < size && ok;) {
        const std::size_t n = std::min(kPiece, size - done);
        ok = std::fwrite(data.data() + from + done, 1, n, f) == n;
        done += n;
    }
    return std::fclose(f) == 0 && ok;
}
}  // namespace

void extractResources(Runtime& rt, const std::string& scriptFile, const std::string& data,
                      std::size_t p, const ScriptHeader& header) {
    const std::size_t count = header.Resources.size() > 0 ? header.Resources.size() - 1 : 0;
    if (count == 0) return;
    auto crlfBefore = [&](std::size_t pos) {
        return pos >= 2 && pos <= data.size() && data[pos - 2] == '\r' && data[pos - 1] == '\n';
    };
    std::size_t pos = crlfBefore(p) ? p : (crlfBefore(p - 1) ? p - 1 : (p >= 2 ? p - 2 : 0));

    // Asks Abort, Retry or Ignore about a failed step; true means "try the step again".
    auto retry = [&](int err) {
        const int a =
            rt.dialogs.messageBox({kErrorTitle.str(),
                                   kErrorHead.str() + "\r\n" + scriptFile + "\r\n" +
                                       kErrorTail.str() + "\r\n" + systemErrorText(err),
                                   DialogIcon::Warning, DialogButtons::AbortRetryIgnore, false});
        if (a == answer::Abort) ProgramEnd(rt, endkind::Plain);
        return a == answer::Retry;
    };

    for (std::size_t i = 1; i <= count; ++i) {
        const std::string& name = header.Resources[i];
        std::string temp;
        while ((temp = createTempFile(extensionOf(name))).empty())
            if (!retry(errno)) return;
        std::remove(temp.c_str());  // the name is recorded; the file exists once it is filled
        rt.ResourceNameMap.emplace_back(name, scriptPathFromNative(temp));
        if (pos + 4 > data.size()) return;
        const auto* b = reinterpret_cast<const unsigned char*>(data.data() + pos);
        const auto size = static_cast<std::int32_t>(
            static_cast<std::uint32_t>(b[0]) | (static_cast<std::uint32_t>(b[1]) << 8) |
            (static_cast<std::uint32_t>(b[2]) << 16) | (static_cast<std::uint32_t>(b[3]) << 24));
        pos += 4;
        if (size <= 0) return;
        const auto usize = static_cast<std::size_t>(size);
        if (data.size() < pos + usize) return;
        while (!writePieces(temp, data, pos, usize))
            if (!retry(errno)) return;
        pos += usize;
        if (pos >= data.size()) return;
    }
}

}  // namespace orbek
