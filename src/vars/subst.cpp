// Bracket substitution: escapes, the innermost-first scan, the dispatch of a bracket to groups,
// window values, built-in names, plugins, environment variables and plain variables.
#include "vars/subst.h"

#include "base/cp1252.h"
#include "base/text.h"
#include "base/value_format.h"
#include "interp/runtime.h"
#include "vars/environment.h"
#include "vars/name_registry.h"
#include "vars/subst_scan.h"

namespace orbek {

namespace {

constexpr char kSection = '\xA7';  // "§" in cp1252
constexpr Cp1252Literal kLimitHead{"Ersetzung abgebrochen: der Wert von ["};
constexpr Cp1252Literal kLimitTail{
    "] bringt immer neue Klammern (verweist eine Variable auf sich selbst?)"};
constexpr Cp1252Literal kLimitTitle{"Fehler bei der Ersetzung"};

// Holds the no-side-effect flag for the time of one call and restores the caller's on every
// exit, so that a nested call cannot clear the flag of a preview still running.
class PreviewScope {
  public:
    PreviewScope(SubstState& st, int mode) : st_(st), saved_(st.previewMode) {
        st.previewMode = static_cast<std::int16_t>(mode);
    }
    ~PreviewScope() { st_.previewMode = saved_; }
    PreviewScope(const PreviewScope&) = delete;
    PreviewScope& operator=(const PreviewScope&) = delete;

  private:
    SubstState& st_;
    int saved_;
};

void replaceEscapes(std::string& text) {
    if (text.find('^') == std::string::npos) return;
    replaceAll(text, "^M", "\r\n");
    replaceAll(text, "^T", "\t");
    replaceAll(text, "^E", "\x1b");
}

bool startsWith(std::string_view s, std::string_view p) { return s.substr(0, p.size()) == p; }

// Cuts the content of one bracket into its pieces. `nameBuffer` receives the upper-cased name.
void splitBracket(std::string_view content, std::string& nameBuffer, Bracket& br,
                  std::string_view& nameText) {
    br.content = content;
    const std::size_t sect = content.find(kSection);
    std::string_view n = content.substr(0, sect);
    br.format = sect == std::string_view::npos ? std::string_view() : content.substr(sect + 1);
    std::size_t sp = n.find(' ');
    // "[X$ a§b]": the "§" belongs to the parameter of a "$" name.
    if (sp != std::string_view::npos && sp > 0 && n[sp - 1] == '$' && !br.format.empty()) {
        n = content;
        br.format = {};
        sp = n.find(' ');
    }
    nameText = n;
    br.parameter = sp == std::string_view::npos ? std::string_view() : n.substr(sp + 1);
    std::string_view own = n.substr(0, sp);
    nameBuffer.assign(own);
    for (char& c : nameBuffer) c = upperChar(c);
    std::string_view name = nameBuffer;
    if (startsWith(name, "OB.")) {
        name.remove_prefix(3);
        own.remove_prefix(3);
    }
    br.name = name;
    br.key = name;
    if (!br.key.empty() && br.key.back() == '$') {
        br.key.remove_suffix(1);
        own.remove_suffix(1);
    }
    br.ownCaseName = own;
    const std::size_t dot = br.key.find('.');
    br.hasDot = dot != std::string_view::npos;
    br.group = br.item = br.index = {};
    if (br.hasDot) {
        br.group = br.key.substr(0, dot);
        br.item = br.key.substr(dot + 1);
        const std::size_t open = br.group.find('(');
        if (!br.group.empty() && br.group.back() == ')' && open != std::string_view::npos) {
            br.index = br.group.substr(open + 1, br.group.size() - open - 2);
            br.group = br.group.substr(0, open);
        }
    }
}

// What the dispatch decided for one bracket.
enum class Outcome { Value, RemoveAndStop, StopHere };

// Finds the value of one bracket. `owned` receives a computed value; `value` is set to it or to
// a stored variable's text.
Outcome dispatch(Runtime& rt, const SpecialRegistry& reg, const Bracket& br,
                 std::string_view nameText, std::string& owned, std::string_view& value) {
    const bool preview = br.mode != 0;
    const std::string_view k = br.key;
    bool groupFound = false;
    if (br.hasDot) {
        // Rule 1: a group of the table; an item registered on its own answers for its group.
        if (auto it = reg.groupItems.find(k); it != reg.groupItems.end()) {
            groupFound = true;
            if (!preview || it->second.previewSafe) owned = it->second.read(rt, br);
            if (!owned.empty()) {
                value = owned;
                return Outcome::Value;
            }
        } else if (auto g = reg.groups.find(br.group); g != reg.groups.end()) {
            groupFound = true;
            if (!preview || g->second.previewSafe) owned = g->second.read(rt, br);
            if (!owned.empty()) {
                value = owned;
                return Outcome::Value;
            }
        }
        // Rule 2: values of the current or a named window.
        if (!groupFound &&
            (startsWith(k, "ANZEIGE.") || startsWith(k, "ANZEIGE(") || k.front() == '.')) {
            if (startsWith(k, "ANZEIGE(") && k.find(").") == std::string_view::npos)
                return Outcome::StopHere;
            if (reg.windowValue) {
                bool stop = false;
                owned = reg.windowValue(rt, br, stop);
                if (stop) return Outcome::StopHere;
                if (!owned.empty()) {
                    value = owned;
                    return Outcome::Value;
                }
            }
        }
    }
    // Rule 3: the built-in names.
    if (auto b = reg.builtins.find(k); b != reg.builtins.end()) {
        if (!preview || b->second.previewSafe) owned = b->second.read(rt, br);
        value = owned;
        return Outcome::Value;
    }
    for (BuiltinMatcher match : reg.builtinMatchers) {
        if (match(rt, br, owned)) {
            value = owned;
            return Outcome::Value;
        }
    }
    // Rules 4 and 5: the one-character names and the empty name.
    if (k == "\"") {
        value = "'";
        return Outcome::Value;
    }
    if (k == ":") {
        value = "|";
        return Outcome::Value;
    }
    if (k.empty()) {
        if (br.name == "$") return Outcome::RemoveAndStop;
        value = {};
        return Outcome::Value;
    }
    // Rule 6: the plugins for dotted names.
    if (br.hasDot && reg.pluginValue) {
        owned = reg.pluginValue(rt, br);
        if (!owned.empty()) {
            value = owned;
            return Outcome::Value;
        }
    }
    // Rule 7: environment variables, then the plain variable of the whole name text.
    if (k.size() >= 2 && k.front() == '%' && k.back() == '%') {
        owned = environmentValue(br.ownCaseName.substr(1, br.ownCaseName.size() - 2));
        value = owned;
        return Outcome::Value;
    }
    const std::string* stored = rt.vars.find(nameText);
    value = stored ? std::string_view(*stored) : std::string_view();
    return Outcome::Value;
}

void reportLimit(Runtime& rt, const SpecialRegistry& reg, std::string_view content) {
    SubstState& st = rt.vars.subst;
    st.limitReached = true;
    st.limitText.assign(content);
    if (reg.reportError) {
        std::string msg(kLimitHead.view());
        msg.append(content).append(kLimitTail.view());
        // The substitution has already stopped; Abort ends the program, Retry runs the line
        // again, Ignore goes on with the text reached so far.
        reg.reportError(rt, msg, kLimitTitle.view(), true);
    }
}

}  // namespace

namespace {

// Whether a bracket's content can only mean the plain variable of that name: no parameter,
// format, group, environment or "$" protection, not a built-in name and no numbered built-in.
bool namesPlainVariable(Runtime& rt, const SpecialRegistry& reg, std::string_view content) {
    if (content.empty()) return false;
    for (char c : content)
        if (c == ' ' || c == '.' || c == '$' || c == '%' || c == '"' || c == ':' || c == '[' ||
            c == ']' || c == kSection)
            return false;
    std::string upperName(content);
    for (char& c : upperName) c = upperChar(c);
    if (reg.builtins.find(upperName) != reg.builtins.end()) return false;
    Bracket br;
    br.content = br.name = br.key = br.ownCaseName = upperName;
    br.mode = 1;  // the matchers only say whether the name is theirs; nothing may happen
    std::string ignored;
    for (BuiltinMatcher match : reg.builtinMatchers)
        if (match(rt, br, ignored)) return false;
    return true;
}

SubstTemplate cutTemplate(Runtime& rt, const SpecialRegistry& reg, std::string_view text) {
    SubstTemplate t;
    std::size_t b = 0;
    while (true) {
        const std::size_t open = findAnyOf(text, "[]", b);
        if (open == std::string_view::npos) break;
        if (text[open] == ']') return {};  // a stray "]": the full scan decides
        const std::size_t close = findAnyOf(text, "[]", open + 1);
        if (close == std::string_view::npos || text[close] == '[') return {};  // nested or open
        const std::string_view content = text.substr(open + 1, close - open - 1);
        if (!namesPlainVariable(rt, reg, content)) return {};
        t.literals.emplace_back(text.substr(b, open - b));
        t.names.emplace_back(content);
        b = close + 1;
    }
    t.literals.emplace_back(text.substr(b));
    t.simple = !t.names.empty();
    return t;
}

// Substitutes a text through its template. False when the full scan is needed: the text is not
// simple, or an inserted value holds a bracket that would be scanned again.
bool substituteByTemplate(Runtime& rt, std::string& text) {
    SubstState& st = rt.vars.subst;
    auto it = st.templates.find(std::string_view(text));
    if (it == st.templates.end()) {
        if (st.templates.size() >= SubstState::kMaxCachedTemplates) st.templates.clear();
        it = st.templates.emplace(text, cutTemplate(rt, *st.names, text)).first;
    }
    const SubstTemplate& t = it->second;
    if (!t.simple) return false;
    std::string out;
    out.reserve(text.size() + 16);
    for (std::size_t i = 0; i < t.names.size(); ++i) {
        out += t.literals[i];
        if (const std::string* v = rt.vars.find(t.names[i])) {
            if (findAnyOf(*v, "[]") != std::string::npos && !st.NoRescan) return false;
            out += *v;
        }
    }
    out += t.literals.back();
    text.swap(out);
    return true;
}

}  // namespace

bool cutPlainTemplate(Runtime& rt, std::string_view text, SubstTemplate& out) {
    if (text.find('^') != std::string_view::npos) return false;
    out = cutTemplate(rt, *rt.vars.subst.names, text);
    return out.simple;
}

void DoSubstInPlace(Runtime& rt, std::string& text, int mode) {
    replaceEscapes(text);
    if (text.find(']') == std::string::npos) return;
    if (rt.vars.subst.names == &defaultSpecialRegistry() && substituteByTemplate(rt, text)) return;
    scanBrackets(rt, text, mode);
}

void scanBrackets(Runtime& rt, std::string& text, int mode) {
    SubstState& st = rt.vars.subst;
    PreviewScope previewScope(st, mode);
    const SpecialRegistry& reg = *st.names;

    // Scan start S and protected start P, counted from 1 as positions in the text: the next
    // "]" is searched after S; the span P … S is an inserted value not to be scanned again.
    std::size_t S = 0, P = 1;
    std::size_t rescans = 0, rescannedBytes = 0;
    std::string nameBuffer, owned;
    Bracket br;
    br.mode = mode;
    for (;;) {
        const std::size_t close = text.find(']', S);
        if (close == std::string::npos) break;
        std::size_t open = text.rfind('[', close);
        if (open != std::string::npos && open + 1 >= P && open + 1 <= S) {
            open = P >= 2 ? text.rfind('[', P - 2) : std::string::npos;
            P = 1;
        }
        if (open == std::string::npos) break;

        std::string_view nameText;
        splitBracket(std::string_view(text).substr(open + 1, close - open - 1), nameBuffer, br,
                     nameText);
        owned.clear();
        std::string_view value;
        Outcome outcome = Outcome::Value;
        try {
            outcome = dispatch(rt, reg, br, nameText, owned, value);
            if (outcome == Outcome::Value && !br.format.empty()) {
                owned = formatValue(value, br.format);
                value = owned;
            }
        } catch (...) {
            // A failing handler gives its bracket an empty value; the text goes on.
            outcome = Outcome::Value;
            value = {};
        }
        if (outcome == Outcome::StopHere) break;
        if (outcome == Outcome::RemoveAndStop) {
            text.erase(open, close - open + 1);
            break;
        }

        const bool protectedValue = st.NoRescan || (close > open + 1 && text[close - 1] == '$') ||
                                    (!br.name.empty() && br.name.back() == '$');
        const std::size_t b = open + 1;  // position of "[" counted from 1
        const std::size_t len = value.size();
        bool rescanned = false;
        if (protectedValue) {
            P = b;
            S = b + len - 1;
        } else if (b < S) {
            S = b + len - 1;
        } else {
            rescanned = findAnyOf(value, "[]") != std::string_view::npos;
        }
        if (rescanned) {
            ++rescans;
            rescannedBytes += len;
            if (rescans > kMaxRescans || rescannedBytes > kMaxRescannedBytes) {
                reportLimit(rt, reg, br.content);
                break;
            }
        }
        text.replace(open, close - open + 1, value);
        if (rt.StopRequested) break;
    }
}

std::string DoSubst(Runtime& rt, std::string_view text, int mode) {
    std::string out(text);
    // Most texts hold no bracket and no escape: they come back as they are.
    if (findAnyOf(text, "]^") == std::string_view::npos) return out;
    DoSubstInPlace(rt, out, mode);
    return out;
}

}  // namespace orbek
