// Windows command-line splitting.
#include "platform/command_line_split.h"

namespace orbek {

namespace {
bool isBlank(char c) { return c == ' ' || c == '\t'; }
}  // namespace

std::string splitProgramPart(std::string_view line, std::string_view& rest) {
    std::size_t i = 0;
    while (i < line.size() && isBlank(line[i])) ++i;
    std::string program;
    if (i < line.size() && line[i] == '"') {
        const std::size_t close = line.find('"', i + 1);
        const std::size_t end = close == std::string_view::npos ? line.size() : close;
        program.assign(line.substr(i + 1, end - i - 1));
        i = close == std::string_view::npos ? line.size() : close + 1;
    } else {
        const std::size_t start = i;
        while (i < line.size() && !isBlank(line[i])) ++i;
        program.assign(line.substr(start, i - start));
    }
    while (i < line.size() && isBlank(line[i])) ++i;
    rest = line.substr(i);
    return program;
}

std::vector<std::string> splitWindowsArguments(std::string_view text) {
    std::vector<std::string> out;
    std::string arg;
    bool inArg = false, quoted = false;
    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (c == '\\') {
            std::size_t n = 0;
            while (i < text.size() && text[i] == '\\') {
                ++n;
                ++i;
            }
            inArg = true;
            if (i < text.size() && text[i] == '"') {
                arg.append(n / 2, '\\');
                if (n % 2 == 1) {
                    arg += '"';
                    ++i;
                }
                // An even count leaves the quote to the next round, which toggles.
            } else {
                arg.append(n, '\\');
            }
            continue;
        }
        if (c == '"') {
            inArg = true;
            if (quoted && i + 1 < text.size() && text[i + 1] == '"') {
                arg += '"';
                i += 2;
                continue;
            }
            quoted = !quoted;
            ++i;
            continue;
        }
        if (isBlank(c) && !quoted) {
            if (inArg) out.push_back(std::move(arg));
            arg.clear();
            inArg = false;
            ++i;
            continue;
        }
        arg += c;
        inArg = true;
        ++i;
    }
    if (inArg) out.push_back(std::move(arg));
    return out;
}

}  // namespace orbek
