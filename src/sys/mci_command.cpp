// Tokens, keywords and numbers of the multimedia command strings.
#include "sys/mci_command.h"

#include <vector>

#include "base/text.h"

namespace orbek {

namespace {

struct Tokens {
    std::vector<std::string> words;  // as written
    std::size_t at = 0;
    bool done() const { return at >= words.size(); }
    // The next word in lower case ("" at the end).
    std::string peek() const { return done() ? std::string() : lower(words[at]); }
    std::string take() { return done() ? std::string() : lower(words[at++]); }
    std::string takeRaw() { return done() ? std::string() : words[at++]; }
};

// Splits at blanks; double quotes group a word and are removed. False for an open quote.
bool tokenize(std::string_view text, std::vector<std::string>& out) {
    std::string word;
    bool quoted = false, inWord = false;
    for (char c : text) {
        if (c == '"') {
            quoted = !quoted;
            inWord = true;
        } else if ((c == ' ' || c == '\t' || c == '\r' || c == '\n') && !quoted) {
            if (inWord) out.push_back(std::move(word));
            word.clear();
            inWord = false;
        } else {
            word += c;
            inWord = true;
        }
    }
    if (quoted) return false;
    if (inWord) out.push_back(std::move(word));
    return true;
}

// A whole number as the interface reads it: optional sign, decimal digits, nothing else.
bool readInteger(const std::string& w, std::int64_t& out) {
    std::size_t i = 0;
    bool neg = false;
    if (i < w.size() && (w[i] == '-' || w[i] == '+')) neg = w[i++] == '-';
    if (i >= w.size()) return false;
    std::int64_t v = 0;
    for (; i < w.size(); ++i) {
        if (w[i] < '0' || w[i] > '9') return false;
        if (v > 100000000000LL) return false;  // beyond any time or size the devices take
        v = v * 10 + (w[i] - '0');
    }
    out = neg ? -v : v;
    return true;
}

int takeInteger(Tokens& t, std::int64_t& out) {
    if (t.done()) return mcierr::MissingParameter;
    return readInteger(t.takeRaw(), out) ? mcierr::None : mcierr::BadInteger;
}

int takeOptional(Tokens& t, std::optional<std::int64_t>& slot) {
    if (slot) return mcierr::DuplicateFlags;
    std::int64_t v = 0;
    if (int e = takeInteger(t, v)) return e;
    slot = v;
    return mcierr::None;
}

bool verbOf(const std::string& w, MciVerb& v) {
    static const struct {
        const char* word;
        MciVerb verb;
    } verbs[] = {{"open", MciVerb::Open},     {"play", MciVerb::Play},
                 {"pause", MciVerb::Pause},   {"resume", MciVerb::Resume},
                 {"stop", MciVerb::Stop},     {"close", MciVerb::Close},
                 {"seek", MciVerb::Seek},     {"status", MciVerb::Status},
                 {"set", MciVerb::Set},       {"setaudio", MciVerb::SetAudio},
                 {"window", MciVerb::Window}, {"put", MciVerb::Put},
                 {"where", MciVerb::Where},   {"capability", MciVerb::Capability},
                 {"break", MciVerb::Break},   {"info", MciVerb::Info}};
    for (const auto& e : verbs)
        if (w == e.word) {
            v = e.verb;
            return true;
        }
    return false;
}

int parseOpen(Tokens& t, MciCommand& c) {
    while (!t.done()) {
        const std::string w = t.take();
        if (w == "alias" || w == "type" || w == "style") {
            if (t.done()) return mcierr::MissingParameter;
            std::string& slot = w == "alias" ? c.alias : w == "type" ? c.type : c.style;
            if (!slot.empty()) return mcierr::DuplicateFlags;
            slot = w == "alias" ? t.takeRaw() : t.take();
        } else if (w == "parent") {
            if (int e = takeOptional(t, c.parent)) return e;
        } else if (w == "wait") {
            c.wait = true;
        } else if (w == "notify") {
            c.notify = true;
        } else if (w == "shareable") {
        } else {
            return mcierr::UnrecognizedKeyword;
        }
    }
    return mcierr::None;
}

int parsePlay(Tokens& t, MciCommand& c) {
    while (!t.done()) {
        const std::string w = t.take();
        if (w == "from") {
            if (int e = takeOptional(t, c.from)) return e;
        } else if (w == "to") {
            if (int e = takeOptional(t, c.to)) return e;
        } else if (w == "repeat") {
            c.repeat = true;
        } else if (w == "wait") {
            c.wait = true;
        } else if (w == "notify") {
            c.notify = true;
        } else if (w == "fullscreen") {
            c.fullscreen = true;
        } else if (w == "window") {
        } else {
            return mcierr::UnrecognizedKeyword;
        }
    }
    return mcierr::None;
}

int parseSeek(Tokens& t, MciCommand& c) {
    while (!t.done()) {
        const std::string w = t.take();
        if (w == "to") {
            if (c.seek != MciCommand::SeekTo::None) return mcierr::DuplicateFlags;
            const std::string target = t.peek();
            if (target == "start" || target == "end") {
                t.take();
                c.seek = target == "start" ? MciCommand::SeekTo::Start : MciCommand::SeekTo::End;
            } else {
                if (int e = takeInteger(t, c.seekPosition)) return e;
                c.seek = MciCommand::SeekTo::Position;
            }
        } else if (w == "wait" || w == "notify") {
            c.wait = c.wait || w == "wait";
        } else {
            return mcierr::UnrecognizedKeyword;
        }
    }
    return c.seek == MciCommand::SeekTo::None ? mcierr::MissingParameter : mcierr::None;
}

// The rest of the words as one item ("time format", "can play").
int parseItem(Tokens& t, MciCommand& c) {
    while (!t.done()) {
        const std::string w = t.take();
        if (w == "wait" || w == "notify") continue;
        if (!c.item.empty()) c.item += ' ';
        c.item += w;
    }
    return c.item.empty() ? mcierr::MissingParameter : mcierr::None;
}

int parseOnOff(Tokens& t, std::optional<bool>& slot) {
    const std::string v = t.take();
    if (v != "on" && v != "off") return v.empty() ? mcierr::MissingParameter : mcierr::BadConstant;
    slot = v == "on";
    return mcierr::None;
}

int parseSet(Tokens& t, MciCommand& c) {
    if (t.done()) return mcierr::MissingParameter;
    while (!t.done()) {
        const std::string w = t.take();
        if (w == "time") {
            if (t.take() != "format") return mcierr::UnrecognizedKeyword;
            std::string f = t.take();
            if (f.empty()) return mcierr::MissingParameter;
            if (f == "ms") f = "milliseconds";
            c.timeFormat = f;
        } else if (w == "audio") {
            const std::string which = t.peek();
            if (which == "all" || which == "left" || which == "right") t.take();
            if (int e = parseOnOff(t, c.audio)) return e;
        } else if (w == "wait" || w == "notify") {
        } else {
            return mcierr::UnrecognizedKeyword;
        }
    }
    return mcierr::None;
}

int parseSetAudio(Tokens& t, MciCommand& c) {
    if (t.done()) return mcierr::MissingParameter;
    while (!t.done()) {
        const std::string w = t.take();
        if (w == "volume") {
            if (t.take() != "to") return mcierr::MissingParameter;
            if (int e = takeOptional(t, c.volume)) return e;
            if (*c.volume < 0 || *c.volume > 1000) return mcierr::OutOfRange;
        } else if (w == "on" || w == "off") {
            c.audio = w == "on";
        } else if (w == "wait" || w == "notify") {
        } else {
            return mcierr::UnrecognizedKeyword;
        }
    }
    return mcierr::None;
}

int parseWindow(Tokens& t, MciCommand& c) {
    if (t.done()) return mcierr::MissingParameter;
    while (!t.done()) {
        const std::string w = t.take();
        if (w == "handle") {
            if (t.peek() == "default") {
                t.take();
                c.handle = 0;
            } else if (int e = takeOptional(t, c.handle)) {
                return e;
            }
        } else if (w == "state") {
            const std::string s = t.take();
            if (s == "show" || s == "hide")
                c.show = s == "show";
            else if (s.empty())
                return mcierr::MissingParameter;
            else if (s != "minimize" && s != "maximize" && s != "restore" && s != "normal")
                return mcierr::BadConstant;
        } else if (w == "wait" || w == "notify") {
        } else {
            return mcierr::UnrecognizedKeyword;
        }
    }
    return mcierr::None;
}

int parsePut(Tokens& t, MciCommand& c) {
    const std::string where = t.take();
    if (where != "destination" && where != "window") {
        return where.empty() ? mcierr::MissingParameter : mcierr::UnrecognizedKeyword;
    }
    c.item = where;
    while (!t.done()) {
        const std::string w = t.take();
        if (w == "at") {
            if (c.rect) return mcierr::DuplicateFlags;
            std::array<std::int64_t, 4> r{};
            for (std::int64_t& v : r)
                if (int e = takeInteger(t, v)) return e;
            c.rect = r;
        } else if (w == "wait" || w == "notify") {
        } else {
            return mcierr::UnrecognizedKeyword;
        }
    }
    return mcierr::None;
}

int parseBreak(Tokens& t, MciCommand& c) {
    const std::string w = t.take();
    if (w == "off") {
        c.breakOff = true;
    } else if (w == "on") {
        std::int64_t key = 0;
        if (int e = takeInteger(t, key)) return e;
        c.breakKey = key;
    } else {
        return w.empty() ? mcierr::MissingParameter : mcierr::UnrecognizedKeyword;
    }
    return t.done() ? mcierr::None : mcierr::UnrecognizedKeyword;
}

int parseNothingMore(Tokens& t, MciCommand& c) {
    while (!t.done()) {
        const std::string w = t.take();
        if (w == "wait")
            c.wait = true;
        else if (w == "notify")
            c.notify = true;
        else
            return mcierr::UnrecognizedKeyword;
    }
    return mcierr::None;
}

}  // namespace

MciParse parseMciCommand(std::string_view text) {
    MciParse p;
    Tokens t;
    if (!tokenize(text, t.words)) {
        p.error = mcierr::NoClosingQuote;
        return p;
    }
    if (t.done()) {
        p.error = mcierr::MissingCommandString;
        return p;
    }
    MciCommand& c = p.command;
    if (!verbOf(t.take(), c.verb)) {
        p.error = mcierr::UnrecognizedCommand;
        return p;
    }
    if (t.done()) {
        p.error = mcierr::MissingDeviceName;
        return p;
    }
    c.device = t.takeRaw();
    switch (c.verb) {
        case MciVerb::Open:
            p.error = parseOpen(t, c);
            break;
        case MciVerb::Play:
            p.error = parsePlay(t, c);
            break;
        case MciVerb::Seek:
            p.error = parseSeek(t, c);
            break;
        case MciVerb::Status:
        case MciVerb::Capability:
        case MciVerb::Where:
        case MciVerb::Info:
            p.error = parseItem(t, c);
            break;
        case MciVerb::Set:
            p.error = parseSet(t, c);
            break;
        case MciVerb::SetAudio:
            p.error = parseSetAudio(t, c);
            break;
        case MciVerb::Window:
            p.error = parseWindow(t, c);
            break;
        case MciVerb::Put:
            p.error = parsePut(t, c);
            break;
        case MciVerb::Break:
            p.error = parseBreak(t, c);
            break;
        case MciVerb::Pause:
        case MciVerb::Resume:
        case MciVerb::Stop:
        case MciVerb::Close:
            p.error = parseNothingMore(t, c);
            break;
    }
    return p;
}

}  // namespace orbek
