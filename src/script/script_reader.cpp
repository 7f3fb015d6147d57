// Parsing of the compiled script text: header lines, command lines, version rules and the
// encrypted block.
#include "script/script_reader.h"

#include <cstdint>

#include "base/numbers.h"
#include "base/text.h"

namespace orbek {

namespace {

constexpr char kPilcrow = '\xB6';
constexpr char kScrambleMarkA = '@';
constexpr char kScrambleMarkB = '\xB3';      // "³"
constexpr char kVersionMarker = '\xB0';      // "°"
constexpr char kPasswordMarkerAlt = '\xA7';  // "§"

// Reads one line starting at `pos`. A line ends at CR (with an optional LF after it) or at a
// lone LF; files written on Windows end every line with CR LF.
bool readLine(std::string_view data, std::size_t& pos, std::string_view& line) {
    if (pos >= data.size()) return false;
    std::size_t e = pos;
    while (e < data.size() && data[e] != '\r' && data[e] != '\n') ++e;
    line = data.substr(pos, e - pos);
    if (e < data.size()) {
        if (data[e] == '\r' && e + 1 < data.size() && data[e + 1] == '\n')
            e += 2;
        else
            e += 1;
    }
    pos = e;
    return true;
}

std::vector<std::string> splitAtNul(std::string_view s) {
    std::vector<std::string> out;
    std::size_t b = 0;
    while (true) {
        std::size_t e = s.find('\0', b);
        if (e == std::string_view::npos) {
            out.emplace_back(s.substr(b));
            break;
        }
        out.emplace_back(s.substr(b, e - b));
        b = e + 1;
    }
    return out;
}

void applyVLine(ScriptHeader& h, std::string_view line) {
    if (line.size() < 2) return;
    const char letter = line[1];
    const std::string value = trim(line.substr(2));
    switch (letter) {
        case 'C':
            h.InfoC = value;
            break;
        case 'F':
            h.InfoF = value;
            break;
        case 'N':
            h.InfoN = value;
            break;
        case 'I':
            h.InfoI = value;
            break;
        case 'K':
            h.Comment = value;
            break;
        case 'D':
            h.InfoD = value;
            break;
        case 'T':
            h.InfoT = value;
            break;
        case 'V':
            h.Version = value;
            break;
        case 'P':
            h.InfoP = value;
            break;
        case 'O':
            h.InfoO = value;
            break;
        case '#':
            h.Build = leadingInteger(value);
            break;
        case '1':
            h.OptionV1 = static_cast<std::int16_t>(leadingInteger(value));
            break;
        case '2':
            h.OptionV2 = leadingInteger(value);
            break;
        case '4':
            h.Unit = leadingInteger(value);
            break;
        case '6':
            h.OptionV6 = leadingInteger(value);
            break;
        default:
            break;  // "3" is handled by the reader; other letters are ignored
    }
}

}  // namespace

bool isHeaderMarker(char c) {
    switch (c) {
        case '#':
        case kPasswordMarkerAlt:
        case '^':
        case '$':
        case '=':
        case 'I':
        case 'V':
        case kVersionMarker:
        case ':':
            return true;
        default:
            return false;
    }
}

ScriptLine parseCommandLine(std::string_view text) {
    ScriptLine line;
    if (text.size() >= 3 && text.substr(0, 3) == "-- ") {
        line.Flags = 1;
        text.remove_prefix(3);
    }
    std::size_t tab = text.find('\t');
    line.Code = leadingInteger(text.substr(0, tab));
    if (tab != std::string_view::npos) line.Parameter = std::string(text.substr(tab + 1));
    return line;
}

ScriptReadResult parseScriptText(std::string_view data, std::size_t start, ScriptHeader header,
                                 const ScriptDecoders& decoders) {
    ScriptReadResult r;
    r.header = std::move(header);
    ScriptHeader& h = r.header;

    bool titleRead = false;
    float v = 0.0f;
    std::size_t pos = start < data.size() ? start : data.size();

    // Lines of a decrypted block replace the file as the source of lines.
    std::vector<std::string> blockLines;
    std::size_t blockNext = 0;
    bool fromBlock = false;

    std::string current;
    auto nextLine = [&](std::string& out) -> bool {
        if (fromBlock) {
            if (blockNext >= blockLines.size() || blockLines[blockNext].empty()) return false;
            out = blockLines[blockNext++];
            return true;
        }
        std::string_view lv;
        if (!readLine(data, pos, lv)) return false;
        if (lv.empty()) return false;
        out.assign(lv);
        return true;
    };

    while (nextLine(current)) {
        const bool lineFromBlock = fromBlock;
        if (!lineFromBlock && current.size() >= 4 &&
            (current[0] == kScrambleMarkA || current[0] == kScrambleMarkB) && decoders.unscramble) {
            const std::string key = v > 1.2f ? upper(h.Password) : std::string();
            current = decoders.unscramble(current, key);
        }
        if (!current.empty() && isHeaderMarker(current[0])) {
            const std::string_view value = std::string_view(current).substr(1);
            switch (current[0]) {
                case '#':
                case kPasswordMarkerAlt:
                    h.Password = trim(value);
                    break;
                case '^':
                    h.Title = trim(value);
                    titleRead = true;
                    break;
                case '$':
                    if (h.Parameter.empty()) h.Parameter = std::string(value);
                    break;
                case '=':
                    h.ExeName = std::string(value);
                    break;
                case 'I':
                    h.IconFile = trim(value);
                    break;
                case kVersionMarker:
                    v = readVersionNumber(value);
                    h.FormatVersion = v;
                    break;
                case ':':
                    h.Resources.emplace_back(value);
                    break;
                case 'V':
                    if (current.size() >= 2 && current[1] == '3') {
                        h.Encrypted = -1;
                        if (!lineFromBlock) {
                            // One byte is skipped, then a 16-bit length (unsigned, so blocks
                            // up to 64 KiB work) and the cipher text follow.
                            std::size_t p = pos + 1;
                            std::string plain;
                            bool ok = false;
                            if (p + 2 <= data.size()) {
                                const std::size_t len =
                                    static_cast<unsigned char>(data[p]) |
                                    (static_cast<std::size_t>(
                                         static_cast<unsigned char>(data[p + 1]))
                                     << 8);
                                p += 2;
                                const std::size_t avail = p <= data.size() ? data.size() - p : 0;
                                const std::string_view cipher =
                                    data.substr(p, len < avail ? len : avail);
                                p += cipher.size();
                                if (decoders.decrypt) {
                                    if (auto first = decoders.decrypt(cipher, decoders.blockKey)) {
                                        std::size_t nul = first->find('\0');
                                        h.Password = first->substr(0, nul);
                                        if (nul != std::string::npos) {
                                            if (auto second = decoders.decrypt(
                                                    std::string_view(*first).substr(nul + 1),
                                                    h.Password)) {
                                                plain = std::move(*second);
                                                ok = true;
                                            }
                                        } else {
                                            ok = true;
                                        }
                                    }
                                }
                            }
                            r.decryptFailed = !ok;
                            blockLines = splitAtNul(plain);
                            blockNext = 1;  // the first item is skipped
                            fromBlock = true;
                            // CR LF follows the block; resources begin after it.
                            pos = p + 2 <= data.size() ? p + 2 : data.size();
                        }
                    } else {
                        applyVLine(h, current);
                    }
                    break;
                default:
                    break;
            }
            continue;
        }

        ScriptLine line = parseCommandLine(current);
        if (v == 0.0f) {
            for (char& c : line.Parameter)
                if (c == '~') c = kPilcrow;
        }
        if (v < 1.1f) {
            if (line.Code == 36) line.Parameter += 'R';
        } else if (!(v < 1.3f)) {
            const float limit = h.Encrypted ? 2.3f : 1.3f;
            // "Whole part above 1" as a comparison: a huge or infinite version has no int.
            if (v > limit && v >= 2.0f) {
                r.status = ScriptReadStatus::VersionTooHigh;
                r.version = v;
                r.lines.clear();
                return r;
            }
        }
        r.lines.push_back(std::move(line));
        if (!titleRead) break;
        if (static_cast<int>(r.lines.size()) > kLastLineIndex) break;
    }

    r.version = v;
    r.endPosition = pos;
    r.atEnd = pos >= data.size();
    if (!titleRead) {
        r.status = ScriptReadStatus::NoTitle;
        r.lines.clear();
        return r;
    }
    const std::size_t readCount = r.lines.size();
    std::size_t n = readCount;
    while (n > 1 && r.lines[n - 1].Code == 0) --n;
    if (readCount == 1 && r.lines[0].Code == 0) n = 0;
    r.lines.resize(n);
    return r;
}

}  // namespace orbek
