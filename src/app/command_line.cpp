// Command-line parsing.
#include "app/command_line.h"

#include <sys/stat.h>

#include "base/numbers.h"
#include "base/text.h"
#include "interp/line_services.h"

namespace orbek {

std::string joinArguments(const std::vector<std::string>& args) {
    std::string out;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (i) out += ' ';
        if (args[i].find(' ') != std::string::npos && args[i].front() != '"')
            out += '"' + args[i] + '"';
        else
            out += args[i];
    }
    return out;
}

bool looksLikeLinuxPath(const std::string& token) {
    if (token.size() < 2 || token[0] != '/') return false;
    const std::size_t end = token.find('/', 1);
    const std::string first = token.substr(0, end);
    struct stat st {};
    if (end != std::string::npos) return ::stat(first.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
    // A single component: a file or folder directly in "/" (with or without ".ob3").
    return ::stat(token.c_str(), &st) == 0 || ::stat((token + ".ob3").c_str(), &st) == 0 ||
           ::stat((token + ".OB3").c_str(), &st) == 0;
}

std::string applyAutorun(const std::string& cl,
                         const std::function<bool(const std::string&)>& fileExists) {
    if (!cl.empty() && cl[0] != '\\') return cl;
    if (fileExists("AUTORUN.OB3")) return "AUTORUN.OB3 /E";
    if (fileExists("AUTORUN.ORK")) return "AUTORUN.ORK /E";
    return cl;
}

ParsedCommandLine parseCommandLine(std::string cl,
                                   const std::function<bool(const std::string&)>& isLinuxPath) {
    ParsedCommandLine r;
    std::size_t searchFrom = 0;
    while (true) {
        const std::size_t slash = cl.find('/', searchFrom);
        if (slash == std::string::npos) break;
        const std::size_t tokenEnd = cl.find(' ', slash);
        const std::string token =
            cl.substr(slash, tokenEnd == std::string::npos ? std::string::npos : tokenEnd - slash);
        const bool atWordStart = slash == 0 || cl[slash - 1] == ' ' || cl[slash - 1] == '"';
        if (atWordStart && isLinuxPath && isLinuxPath(token)) {
            // A Linux path, not a switch: look for switches after it.
            if (tokenEnd == std::string::npos) break;
            searchFrom = tokenEnd;
            continue;
        }
        if (slash + 1 >= cl.size()) break;
        const char letter = upperChar(cl[slash + 1]);
        std::size_t argEnd = slash + 2;
        while (argEnd < cl.size() && cl[argEnd] != ' ' && cl[argEnd] != '/') ++argEnd;
        const std::string arg = cl.substr(slash + 2, argEnd - slash - 2);
        switch (letter) {
            case 'G':
                r.startLabel = arg;
                r.hasStartLabel = true;
                break;
            case 'O':
                r.startOffset = leadingInteger(arg);
                break;
            case 'M':
                r.noWindowHook = true;
                break;
            case 'V':
                r.showVersion = true;
                break;
            default:
                goto done;  // an unknown letter ends switch parsing
        }
        cl.erase(slash, argEnd - slash);
        searchFrom = slash;
    }
done:
    cl = trim(cl);
    if (cl.empty()) {
        r.empty = true;
        return r;
    }
    std::string rest = cl, field;
    PopFieldQuoted(rest, field, ' ', true, true);
    if (field.empty() && cl.find(' ') == std::string::npos) {
        r.fileName = cl;
        Unquote(r.fileName);
    } else if (field.empty()) {
        // Every blank stands inside quotes: the whole text is the file name.
        r.fileName = rest;
    } else {
        r.fileName = field;
        r.parameter = rest;
    }
    if (!r.fileName.empty() && !endsWithNoCase(r.fileName, ".ORK") &&
        !endsWithNoCase(r.fileName, ".OB3") && !endsWithNoCase(r.fileName, ".EXE"))
        r.fileName += ".OB3";
    return r;
}

}  // namespace orbek
