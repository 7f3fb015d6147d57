// Listing form <-> compiled script text, and the check of a listing's command names.
#include "script/listing.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "base/cp1252.h"
#include "base/text.h"
#include "script/command_codes.h"
#include "script/script_reader.h"

namespace orbek {

namespace {
constexpr std::string_view kDisabledMark = "-- ";
constexpr char kRawMark = '\\';
// A program line number in front of a listing line: "[12] ".
constexpr char kNumberOpen = '[';
constexpr std::string_view kNumberClose = "] ";
// Scrambled command lines begin with one of these marks (and are at least 4 bytes long).
constexpr char kScrambleMarkA = '@';
constexpr Cp1252Literal kScrambleMarkB{"³"};
constexpr std::size_t kShortestScrambled = 4;

// The umlauts that command names spell with two letters.
struct Umlaut {
    Cp1252Literal<3> letter;
    std::string_view spelled;
};
constexpr Umlaut kUmlauts[] = {{"ä", "ae"}, {"ö", "oe"}, {"ü", "ue"},
                               {"Ä", "Ae"}, {"Ö", "Oe"}, {"Ü", "Ue"}};

// Problems the listing check reports (UTF-8).
constexpr std::string_view kUnknownCommand = "unbekannter Befehl \"";
constexpr std::string_view kMeantCommand = "\", gemeint ist wohl \"";
constexpr std::string_view kBlankNotTab =
    "\": zwischen dem Befehl und dem Parameter steht ein "
    "Leerzeichen, wo ein TAB stehen muss";

bool isCanonicalCode(std::string_view text, CommandCode& code) {
    if (text.empty() || text.size() > 2 || text[0] == '0') return false;
    int v = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        v = v * 10 + (c - '0');
    }
    if (v < 1 || v > kLastBuiltinCode) return false;
    code = v;
    return true;
}

bool allDigits(std::string_view s) {
    return !s.empty() &&
           std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A command name as a listing may write it: the table's spelling, or with umlauts for "ue" …
std::optional<CommandCode> listingCommandCode(std::string_view name) {
    if (auto code = commandCodeByName(name)) return code;
    std::string spelled;
    bool changed = false;
    for (char c : name) {
        const auto u = std::find_if(std::begin(kUmlauts), std::end(kUmlauts),
                                    [c](const Umlaut& x) { return x.letter.view()[0] == c; });
        if (u == std::end(kUmlauts)) {
            spelled += c;
            continue;
        }
        spelled += u->spelled;
        changed = true;
    }
    return changed ? commandCodeByName(spelled) : std::nullopt;
}

// Strips a leading "[12] " program line number.
std::string_view withoutLineNumber(std::string_view l) {
    if (l.empty() || l[0] != kNumberOpen) return l;
    const std::size_t close = l.find(kNumberClose);
    if (close == std::string_view::npos || !allDigits(l.substr(1, close - 1))) return l;
    return l.substr(close + kNumberClose.size());
}

bool isScrambled(std::string_view l) {
    return l.size() >= kShortestScrambled &&
           (l[0] == kScrambleMarkA || l[0] == kScrambleMarkB.view()[0]);
}

std::string_view firstWord(std::string_view l) {
    return l.substr(0, std::min(l.find('\t'), l.find(' ')));
}

// A header line of a listing. Header letters that also begin command names count only where
// the line cannot be a command: "I" (the icon) without a TAB and without a command name as its
// first word, "V" (the information lines) with the upper-case letter or digit of an item.
bool isListingHeader(std::string_view l) {
    if (l.empty() || !isHeaderMarker(l[0])) return false;
    if (l[0] == 'I')
        return l.find('\t') == std::string_view::npos && !listingCommandCode(firstWord(l));
    if (l[0] == 'V')
        return l.size() >= 2 &&
               ((l[1] >= 'A' && l[1] <= 'Z') || (l[1] >= '0' && l[1] <= '9') || l[1] == '#');
    return true;
}

// Whether a listing line (cp1252, without number and raw mark) compiles to what it says.
bool namesItsCommand(std::string_view l) {
    bool disabled = false;
    if (l.substr(0, kDisabledMark.size()) == kDisabledMark) {
        disabled = true;
        l.remove_prefix(kDisabledMark.size());
    }
    const std::string_view head = l.substr(0, l.find('\t'));
    if (listingCommandCode(head) || allDigits(head)) return true;
    return !disabled && (isListingHeader(l) || isScrambled(l));
}

std::size_t editDistance(std::string_view a, std::string_view b) {
    std::vector<std::size_t> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        std::size_t diagonal = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t above = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] != b[j - 1])});
            diagonal = above;
        }
    }
    return row[b.size()];
}

std::string_view nearestCommandName(std::string_view word) {
    const std::string wanted = upper(word);
    std::string_view best;
    std::size_t bestDistance = std::string::npos;
    for (CommandCode c = 1; c <= kLastBuiltinCode; ++c) {
        const std::string_view name = commandName(c);
        const std::size_t d = editDistance(wanted, upper(name));
        if (d < bestDistance) {
            bestDistance = d;
            best = name;
        }
    }
    return best;
}

std::string problemText(std::string_view l) {
    if (l.substr(0, kDisabledMark.size()) == kDisabledMark) l.remove_prefix(kDisabledMark.size());
    const std::string_view head = l.substr(0, l.find('\t'));
    const std::string_view word = firstWord(l);
    std::string out(kUnknownCommand);
    if (word.size() < head.size() && listingCommandCode(word)) {
        out += cp1252ToUtf8(head);
        out += kBlankNotTab;
        return out;
    }
    out += cp1252ToUtf8(word);
    out += kMeantCommand;
    out += nearestCommandName(word);
    out += '"';
    return out;
}

template <typename Visit>
void forEachListingLine(std::string_view listing, Visit visit) {
    std::size_t b = 0, number = 0;
    while (b < listing.size()) {
        std::size_t e = listing.find('\n', b);
        if (e == std::string_view::npos) e = listing.size();
        std::string_view line = listing.substr(b, e - b);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        b = e + 1;
        ++number;
        if (!line.empty()) visit(number, line);
    }
}

}  // namespace

std::string compileListingLine(std::string_view l) {
    l = withoutLineNumber(l);
    if (!l.empty() && l[0] == kRawMark) return std::string(l.substr(1));
    std::string out;
    if (l.substr(0, kDisabledMark.size()) == kDisabledMark) {
        out += kDisabledMark;
        l.remove_prefix(kDisabledMark.size());
    }
    const std::size_t tab = l.find('\t');
    const std::string_view head = l.substr(0, tab);
    if (auto code = listingCommandCode(head)) {
        out += std::to_string(*code);
        if (tab != std::string_view::npos) out += l.substr(tab);
        return out;
    }
    out += l;
    return out;
}

std::string listCompiledLine(std::string_view raw) {
    std::string candidate;
    if (!raw.empty() && isHeaderMarker(raw[0])) {
        candidate = std::string(raw);
    } else {
        std::string_view rest = raw;
        if (rest.substr(0, kDisabledMark.size()) == kDisabledMark) {
            candidate += kDisabledMark;
            rest.remove_prefix(kDisabledMark.size());
        }
        const std::size_t tab = rest.find('\t');
        CommandCode code = 0;
        if (isCanonicalCode(rest.substr(0, tab), code)) {
            candidate += commandName(code);
            if (tab != std::string_view::npos) candidate += rest.substr(tab);
        } else {
            candidate += rest;
        }
    }
    // A line the compiler would refuse or read differently is written raw.
    if (candidate.empty() || !namesItsCommand(candidate) || compileListingLine(candidate) != raw)
        return std::string(1, kRawMark) + std::string(raw);
    return candidate;
}

std::string compileListing(std::string_view listing) {
    std::string out;
    forEachListingLine(listing, [&out](std::size_t, std::string_view line) {
        out += compileListingLine(utf8ToCp1252(line));
        out += "\r\n";
    });
    return out;
}

std::string listCompiled(std::string_view compiled, bool lineNumbers) {
    std::string out;
    std::size_t b = 0, programLine = 0;
    bool numbered = lineNumbers;
    while (b < compiled.size()) {
        std::size_t e = compiled.find("\r\n", b);
        if (e == std::string_view::npos) e = compiled.size();
        const std::string_view line = compiled.substr(b, e - b);
        if (line.empty()) break;
        // The loader takes every line that is no header as a program line; the lines of an
        // encrypted block ("V3") cannot be counted from outside it.
        if (line.size() >= 2 && line[0] == 'V' && line[1] == '3') numbered = false;
        if (numbered && !isHeaderMarker(line[0])) {
            out += kNumberOpen;
            out += std::to_string(++programLine);
            out += kNumberClose;
        }
        out += cp1252ToUtf8(listCompiledLine(line));
        out += '\n';
        b = e + 2;
    }
    return out;
}

std::vector<ListingProblem> checkListing(std::string_view listing) {
    std::vector<ListingProblem> problems;
    forEachListingLine(listing, [&problems](std::size_t number, std::string_view utf8) {
        const std::string line = utf8ToCp1252(utf8);
        const std::string_view l = withoutLineNumber(line);
        if (l.empty() || l[0] == kRawMark || namesItsCommand(l)) return;
        problems.push_back({number, problemText(l)});
    });
    return problems;
}

}  // namespace orbek
