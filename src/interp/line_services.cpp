// Parameter syntax and line services.
#include "interp/line_services.h"

#include <vector>

#include "base/text.h"
#include "interp/dir_listing.h"
#include "interp/runtime.h"
#include "platform/win_path.h"
#include "vars/subst.h"

namespace orbek {

namespace {
// Trims in place: no new text is made.
void trimIf(std::string& s, bool keepBlanks) {
    if (keepBlanks) return;
    const std::string_view t = trimView(s);
    if (t.size() == s.size()) return;
    const auto begin = static_cast<std::size_t>(t.data() - s.data());
    s.resize(begin + t.size());
    s.erase(0, begin);
}
}  // namespace

bool GetNextOption(std::string_view options, char& letter, std::string& value,
                   std::int32_t& position) {
    std::string_view v;
    if (!GetNextOption(options, letter, v, position)) return false;
    value.assign(v);
    return true;
}

std::string GetSingleOption(Runtime& rt, std::string_view options, char letter, bool& found,
                            bool noSubst) {
    char l = 0;
    std::string_view value;
    std::int32_t pos = 0;
    while (GetNextOption(options, l, value, pos)) {
        if (l == letter) {
            found = true;
            return noSubst ? std::string(value) : DoSubst(rt, value, 0);
        }
    }
    found = false;
    return {};
}

bool SingleOptionPresent(Runtime& rt, std::string_view options, char letter) {
    bool found = false;
    GetSingleOption(rt, options, letter, found, false);
    return found;
}

bool PlainLetterTest(std::string_view options, char letter) {
    return options.find(letter) != std::string_view::npos;
}

std::size_t OptionBarPosition(std::string_view text) {
    const std::size_t first = text.find('|');
    if (first == std::string_view::npos) return first;
    // With several bars, the last one outside quotes splits, so that option values may hold "|".
    if (text.find('|', first + 1) == std::string_view::npos) return first;
    bool inQuote = false;
    for (std::size_t i = text.size(); i-- > first + 1;) {
        if (text[i] == '\'')
            inQuote = !inQuote;
        else if (text[i] == '|' && !inQuote)
            return i;
    }
    return first;
}

void SplitLineO(std::string& text, std::string& options, bool keepBlanks) {
    const std::size_t split = OptionBarPosition(text);
    if (split == std::string::npos) {
        options.clear();
    } else {
        options.assign(text, split + 1);
        text.resize(split);
    }
    trimIf(text, keepBlanks);
}

void SplitAt(std::string& text, std::string& rest, std::string_view delimiter, bool keepBlanks) {
    const std::size_t p = delimiter.empty() ? std::string::npos : text.find(delimiter);
    if (p == std::string::npos) {
        rest.clear();
    } else {
        rest = text.substr(p + delimiter.size());
        text.resize(p);
    }
    trimIf(text, keepBlanks);
    trimIf(rest, keepBlanks);
}

void SplitAtBar(std::string& text, std::string& rest, bool keepBlanks) {
    SplitAt(text, rest, "|", keepBlanks);
}

void SplitLine1(std::string& text, std::string& rest, char delimiter, bool keepBlanks) {
    const std::size_t firstDelim = text.find(delimiter);
    const std::size_t firstQuote = text.find('"');
    if (firstQuote == std::string::npos || firstDelim == std::string::npos ||
        firstDelim < firstQuote) {
        SplitAt(text, rest, std::string_view(&delimiter, 1), keepBlanks);
        return;
    }
    bool inQuote = false;
    std::size_t split = std::string::npos;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '"')
            inQuote = !inQuote;
        else if (text[i] == delimiter && !inQuote) {
            split = i;
            break;
        }
    }
    if (split == std::string::npos) {
        rest.clear();
    } else {
        rest = text.substr(split + 1);
        text.resize(split);
    }
    trimIf(text, keepBlanks);
    trimIf(rest, keepBlanks);
}

void SplitAtLastBar(std::string& text, std::string& rest, bool keepBlanks) {
    const std::size_t p = text.rfind('|');
    if (p == std::string::npos) {
        rest.clear();
    } else {
        rest = text.substr(p + 1);
        text.resize(p);
    }
    trimIf(text, keepBlanks);
    trimIf(rest, keepBlanks);
}

void PopField(std::string& text, std::string& field, std::string_view delimiter, bool keepBlanks) {
    const std::size_t p = delimiter.empty() ? std::string::npos : text.find(delimiter);
    if (p == std::string::npos) {
        field.clear();
    } else {
        field = text.substr(0, p);
        text.erase(0, p + delimiter.size());
    }
    trimIf(text, keepBlanks);
    trimIf(field, keepBlanks);
}

void PopBarField(std::string& text, std::string& field, bool keepBlanks) {
    PopField(text, field, "|", keepBlanks);
}

void PopFieldQuoted(std::string& text, std::string& field, char delimiter, bool keepBlanks,
                    bool unquote) {
    bool inQuote = false;
    std::size_t p = std::string::npos;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '"')
            inQuote = !inQuote;
        else if (text[i] == delimiter && !inQuote) {
            p = i;
            break;
        }
    }
    if (p == std::string::npos) {
        field.clear();
    } else {
        field = text.substr(0, p);
        text.erase(0, p + 1);
    }
    trimIf(text, keepBlanks);
    trimIf(field, keepBlanks);
    if (unquote) {
        Unquote(text);
        Unquote(field);
    }
}

void SplitVarName(std::string& text, std::string& name) {
    const std::size_t p = text.find('=');
    if (p == std::string::npos) {
        name = text;
        text.clear();
    } else {
        name = text.substr(0, p);
        text.erase(0, p + 1);
    }
}

void SplitPath(std::string& path, std::string& folder) {
    // "/" separates as well as "\\", so that Linux paths split the same way.
    const std::size_t p =
        path.find_first_of("\\/") != std::string::npos ? path.find_last_of("\\/") : path.rfind(':');
    if (p == std::string::npos) {
        folder.clear();
        return;
    }
    folder = path.substr(0, p + 1);
    path.erase(0, p + 1);
}

std::string ExtractParens(std::string& text, bool dropHead, bool lastParen) {
    const std::size_t open = text.find('(');
    if (open == std::string::npos) return {};
    const std::size_t close = lastParen ? text.rfind(')') : text.find(')', open + 1);
    if (close == std::string::npos || close < open) return {};
    std::string inner = text.substr(open + 1, close - open - 1);
    if (dropHead)
        text = text.substr(close + 1);
    else
        text = text.substr(0, open) + text.substr(close + 1);
    return inner;
}

void Unquote(std::string& text) {
    if (text.size() > 1 && text.front() == '"' && text.back() == '"')
        text = text.substr(1, text.size() - 2);
}

std::string ReplaceText(std::string_view text, std::string_view find, std::string_view replacement,
                        int compare) {
    std::string out;
    if (find.empty()) {
        out.assign(text);
        return out;
    }
    if (compare != 0 && hasNoLetterCase(find)) compare = 0;  // the same hits, found faster
    auto next = [&](std::size_t from) {
        return compare == 0 ? text.find(find, from) : findNoCase(text, find, from);
    };
    std::size_t last = 0;
    std::size_t p = next(0);
    if (p == std::string_view::npos) {
        out.assign(text);
        return out;
    }
    out.reserve(text.size() +
                (replacement.size() > find.size() ? replacement.size() - find.size() : 0));
    do {
        out.append(text.substr(last, p - last));
        out.append(replacement);
        last = p + find.size();
        p = next(last);
    } while (p != std::string_view::npos);
    out.append(text.substr(last));
    return out;
}

// A Linux path ("/home/…") ends with "/" instead, so that it keeps one separator style.
std::string AddBackslash(std::string& path) {
    if (!path.empty() && path.back() != '\\' && path.back() != '/') path += separatorOf(path);
    return path;
}

void RemoveBackslash(std::string& path) {
    if (path.empty()) return;
    if (path.back() == '\\' || (path.back() == '/' && path[0] == '/' && path.size() > 1))
        path.pop_back();
}

std::string CutAtNul(std::string_view text) { return std::string(text.substr(0, text.find('\0'))); }

std::string FindFile(const Runtime& rt, std::string_view nameIn) {
    std::string name;
    for (char c : nameIn)
        if (c != '"') name += c;
    for (const auto& [resource, file] : rt.ResourceNameMap) {
        if (!resource.empty() && equalsNoCase(resource, name)) {
            name = file;
            break;
        }
    }
    if (name.find(':') != std::string::npos) return name;
    if (FileExists(name, 22)) {
        if (name.find_first_of("\\/") != std::string::npos) return name;
        // The current folder is a Linux path: join with "/" so the result stays one.
        return joinScriptPath(currentFolder(), name);
    }
    if (name.empty()) return name;

    std::vector<std::string> folders;
    const std::string& scriptFile = rt.header.FileName;
    const std::size_t slash = scriptFile.find_last_of("\\/");
    if (slash != std::string::npos) folders.push_back(scriptFile.substr(0, slash));
    if (!rt.location.folder.empty()) folders.push_back(rt.location.folder);
    folders.push_back(WindowsFolder());
    folders.push_back(SystemFolder());
    const std::string pathEnv = pathEnvironment();
    std::size_t b = 0;
    while (b <= pathEnv.size()) {
        std::size_t e = pathEnv.find(':', b);
        if (e == std::string::npos) e = pathEnv.size();
        if (e > b) folders.push_back(pathEnv.substr(b, e - b));
        b = e + 1;
    }
    for (const std::string& f : folders) {
        if (f.empty()) continue;
        std::string hit = findEntry(f, name);
        if (!hit.empty()) return hit;
    }
    return name;
}

}  // namespace orbek
