// The `Text` command (code 7): Variable=Text|options, the options applied in written order.
#include "vars/text_command.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <optional>
#include <vector>

#include "base/base64.h"
#include "base/cp1252.h"
#include "base/crc32.h"
#include "base/numbers.h"
#include "base/text.h"
#include "interp/command_registrations.h"
#include "interp/command_table.h"
#include "interp/compiled_line.h"
#include "interp/line_services.h"
#include "interp/runtime.h"
#include "platform/crypto_provider.h"
#include "vars/evaluator.h"
#include "vars/line_scramble.h"
#include "vars/name_registry.h"
#include "vars/subst.h"
#include "vars/subst_plan.h"
#include "vars/text_sort.h"
#include "vars/text_work.h"
#include "vars/variable_store.h"
#include "vars/variables.h"

namespace orbek {

namespace {

// Appended to the password of option S to form the key of Y, Z and the functions Y and P; it
// keeps the key from being empty. It is a setting (ORBEK_TEXT_KEY_SUFFIX, UTF-8) rather than a
// secret built into the program; the default is the text existing scripts were written with.
constexpr Cp1252Literal kDefaultKeySuffix{"q wrbe7taüx!"};
constexpr const char* kKeySuffixSetting = "ORBEK_TEXT_KEY_SUFFIX";

const std::string& keySuffix() {
    static const std::string suffix = [] {
        const char* v = std::getenv(kKeySuffixSetting);
        return v ? utf8ToCp1252(v) : kDefaultKeySuffix.str();
    }();
    return suffix;
}

constexpr std::string_view kCrLf = "\r\n";
constexpr char kHexDigits[] = "0123456789ABCDEF";

std::int32_t wholeNumber(Runtime& rt, std::string_view text) {
    return toInt32HalfEven(Rechne(rt, text));
}

// A count written as a number ("3", "2,0"). False for a value that is no number or does not fit
// 32 bits: the option then leaves everything as it was.
bool countValue(std::string_view text, std::int32_t& out) {
    // Up to nine digits without a leading zero, the usual count, need no number reader.
    if (!text.empty() && text.size() <= 9 && text[0] != '0' &&
        std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        out = 0;
        for (char c : text) out = out * 10 + (c - '0');
        return true;
    }
    double d = 0;
    if (!readLocaleNumber(text, d) || !std::isfinite(d)) return false;
    const double r = roundHalfEven(d);
    if (r < INT32_MIN || r > INT32_MAX) return false;
    out = static_cast<std::int32_t>(r);
    return true;
}

std::string toHex(std::string_view s, std::string_view separator) {
    std::string out;
    out.reserve(s.size() * (2 + separator.size()));
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (i) out += separator;
        const auto c = static_cast<unsigned char>(s[i]);
        out += kHexDigits[c >> 4];
        out += kHexDigits[c & 0x0F];
    }
    return out;
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// Pairs of hexadecimal digits with `separator` between them; false when a pair is no number.
bool fromHex(std::string_view s, std::string_view separator, std::string& out) {
    const std::size_t step = separator.size() + 2;
    const std::size_t count = (s.size() + separator.size()) / step;
    std::string bytes;
    bytes.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t at = i * step;
        const int hi = hexValue(s[at]);
        const int lo = hexValue(s[at + 1]);
        if (hi < 0 || lo < 0) return false;
        bytes += static_cast<char>(hi * 16 + lo);
    }
    out = std::move(bytes);
    return true;
}

// The functions of option F.
void applyFunction(Runtime& rt, TextWork& w, char f) {
    const std::string key = w.password + keySuffix();
    switch (f) {
        case 'L':
            w.result = std::to_string(w.result.size());
            break;
        case 'C': {
            if (w.search.empty()) break;
            std::int64_t count = 0;
            std::int64_t p = 1;
            while ((p = findForward(w.text, w.search, p, w.compare)) != 0) {
                ++count;
                p += static_cast<std::int64_t>(w.search.size());
            }
            w.result = std::to_string(count);
            break;
        }
        case 'S':
        case 'N': {
            const std::string sep = w.separator.empty() ? std::string(kCrLf) : w.separator;
            std::vector<std::string> pieces = splitText(w.result, sep, w.compare != 0);
            if (f == 'S')
                sortByCodes(pieces);
            else
                sortByNumber(pieces);
            w.result = joinText(pieces, sep);
            break;
        }
        case 'Y':
            w.result = EncryptString(w.text, key);
            break;
        case 'P':
            w.result = DecryptString(w.text, key);
            break;
        case '6':
            w.result = rt.textTools.base64.encode(w.text);
            break;
        case '4':
            w.result = rt.textTools.base64.decode(w.text);
            break;
        case '3':
            w.result = std::to_string(crc32Signed(w.text));
            break;
        case 'V': {
            const int c = w.text.compare(w.search);
            w.result = c == 0 ? "0" : (c < 0 ? "-1" : "1");
            break;
        }
        default:
            break;
    }
}

// Whether option `letter` leaves the result as it is (it only sets a part of the working state).
bool leavesResult(char letter) {
    switch (letter) {
        case 'H':
        case 'O':
        case 'G':
        case 'W':
        case 'Q':
        case 'U':
        case 'T':
        case 'P':
        case 'I':
        case 'S':
            return true;
        default:
            return false;
    }
}

// `value` is the option's value, already substituted.
void applyOption(Runtime& rt, TextWork& w, char letter, std::string_view value) {
    if (w.resultIsText) {
        if (letter == 'D' || letter == 'E') {
            w.resultIsText = false;  // both set the whole result
        } else if (!leavesResult(letter) && letter != 'N') {
            w.result = w.text;  // N decides below; the others read or change the result
            w.resultIsText = false;
        }
    }
    const auto textLength = static_cast<std::int64_t>(w.text.size());
    std::int32_t n = 0;
    switch (letter) {
        case 'H':
            w.fromEnd = true;
            break;
        case 'O':
            w.start = wholeNumber(rt, value);
            break;
        case 'G':
            w.compare = 0;
            break;
        case 'W':
            w.pair = value;
            break;
        case 'Q':
            w.patternSearch = true;
            break;
        case 'U':
            w.fieldsEnabled = true;
            break;
        case 'T':
            w.separator.assign(value.empty() ? std::string_view(" ") : value);
            break;
        case 'P': {
            std::int64_t p = wholeNumber(rt, value);
            p = std::clamp<std::int64_t>(p, 0, textLength + 1);
            if (w.fromEnd) p = std::max<std::int64_t>(textLength - p + 1, 0);
            w.Offset = static_cast<std::int32_t>(p);
            w.separator.clear();
            break;
        }
        case 'D': {
            w.search = value;
            const std::int64_t p = searchPosition(w);
            w.Offset = static_cast<std::int32_t>(p);
            w.result = std::to_string(p);
            break;
        }
        case 'E':
            w.replacement = value;
            w.result = ReplaceText(w.text, w.search, w.replacement, w.compare);
            w.replaceMode = true;
            break;
        case 'B':
            findPiece(w);
            break;
        case 'L':
            cutLeft(w);
            break;
        case 'R':
            cutRight(w);
            break;
        case 'N':
            if (!w.fieldsEnabled || value.empty() || w.separator.empty()) break;
            if (countValue(value, n)) {
                w.resultIsText = false;  // takeField sets the whole result on every path
                takeField(w, n);
            }
            break;
        case 'J': {
            if (w.separator.size() < 2) break;
            const std::size_t a = w.text.find(w.separator[0]);
            if (a == std::string::npos) break;
            const std::size_t b = w.text.find(w.separator[1], a + 1);
            if (b == std::string::npos) break;
            w.result = w.text.substr(a + 1, b - a - 1);
            break;
        }
        case '1':
            if (countValue(value, n)) takeLine(w, n);
            break;
        case 'X':
            if (countValue(value, n) && n >= 0)
                w.result.resize(
                    std::min<std::size_t>(w.result.size(), static_cast<std::size_t>(n)));
            break;
        case 'A':
            w.result = trim(w.result);
            Unquote(w.result);
            break;
        case 'M':
            w.result = trim(w.result);
            break;
        case 'I':
            w.hexSeparator = value;
            break;
        case 'C':
            w.result = toHex(w.result, w.hexSeparator);
            break;
        case 'K':
            fromHex(w.result, w.hexSeparator, w.result);
            break;
        case 'S':
            w.password = prepareTextPassword(value);
            break;
        case 'Y':
        case 'Z':
            ScrambleLine(w.result, letter == 'Y', false, w.password + keySuffix(), true);
            break;
        case 'F':
            if (!value.empty()) applyFunction(rt, w, upperChar(value[0]));
            break;
        default:
            break;  // letters without a meaning are ignored
    }
}

// What a `Text` line keeps from its first run: the plans of its name and its text, and the
// target when the name holds nothing to substitute.
struct TextLine : LineCache {
    SubstPlan name, text;
    std::optional<AssignTarget> target;
};

}  // namespace

void TextCommand(Runtime& rt, std::string& parameter) {
    rt.textTools.Offset = 0;
    rt.textTools.Length = 0;
    std::unique_ptr<TextLine> spare;
    TextLine* line = commandCache<TextLine>(rt, cmd::Text);
    if (!line) line = &keepCommandCache(rt, cmd::Text, std::make_unique<TextLine>(), spare);
    // Name, text and options are views into the parameter; only their substituted forms are
    // new texts.
    const std::string_view all = parameter;
    const std::size_t equals = all.find('=');
    std::string_view rest =
        equals == std::string_view::npos ? std::string_view() : all.substr(equals + 1);
    std::string name;
    substPlanned(rt, all.substr(0, equals), line->name, name);
    std::string_view options;
    if (const std::size_t bar = OptionBarPosition(rest); bar != std::string_view::npos) {
        options = rest.substr(bar + 1);
        rest = rest.substr(0, bar);
    }
    TextWork w;
    substPlanned(rt, rest, line->text, w.text);

    char letter = 0;
    std::string_view value;
    std::string substituted;  // one buffer for every option value that needs substitution
    std::int32_t pos = 0;
    while (GetNextOption(options, letter, value, pos)) {
        // Option values are substituted right before their use; one without "]" or "^" has
        // nothing to substitute and is used as it stands.
        if (findAnyOf(value, "]^") != std::string_view::npos) {
            substituted.assign(value);
            DoSubstInPlace(rt, substituted, 0);
            value = substituted;
        }
        applyOption(rt, w, letter, value);
        if (rt.StopRequested || rt.programEnded) break;
    }
    const std::string& result = w.resultIsText ? w.text : w.result;
    if (w.Length == 0)
        w.Length = static_cast<std::int32_t>(std::min<std::size_t>(result.size(), INT32_MAX));
    rt.textTools.Offset = w.Offset;
    rt.textTools.Length = w.Length;
    if (line->name.kind != SubstPlan::Kind::AsIs) {
        SetVar(rt, name, result);
        return;
    }
    if (!line->target) line->target.emplace(name);
    SetVar(rt, *line->target, result);
}

void registerTextCommands(CommandTable& table) { table.add(cmd::Text, TextCommand); }

// BEARBEITE.OFFSET and BEARBEITE.LÄNGE: the last search of the Text command.
namespace {
constexpr Cp1252Literal kItemLength{"LÄNGE"};

std::string searchResultValue(Runtime& rt, const Bracket& br) {
    if (br.item == "OFFSET") return std::to_string(rt.textTools.Offset);
    if (br.item == kItemLength.view()) return std::to_string(rt.textTools.Length);
    return {};
}
}  // namespace

void registerTextSpecialNames(SpecialRegistry& r) {
    r.addGroup("BEARBEITE", searchResultValue);
    registerStackNames(r);
    registerStructureNames(r);
}

void resetTextTools(Runtime& rt) { rt.textTools.resetForRun(); }

}  // namespace orbek
