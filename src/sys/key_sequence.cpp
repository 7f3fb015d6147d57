// Parsing the send-keys notation.
#include "sys/key_sequence.h"

#include <cstdlib>
#include <string>

#include "base/cp1252.h"
#include "base/text.h"

namespace orbek {

namespace {

struct NamedKey {
    std::string_view name;
    int code;
};

// Named keys and their aliases, upper case.
constexpr NamedKey kNamed[] = {
    {"BACKSPACE", vk::Back},
    {"BS", vk::Back},
    {"BKSP", vk::Back},
    {"BREAK", vk::Cancel},
    {"CAPSLOCK", vk::Capital},
    {"DELETE", vk::Delete},
    {"DEL", vk::Delete},
    {"DOWN", vk::Down},
    {"END", vk::End},
    {"ENTER", vk::Return},
    {"ESC", vk::Escape},
    {"ESCAPE", vk::Escape},
    {"HELP", vk::Help},
    {"HOME", vk::Home},
    {"INSERT", vk::Insert},
    {"INS", vk::Insert},
    {"LEFT", vk::Left},
    {"NUMLOCK", vk::NumLock},
    {"PGDN", vk::Next},
    {"PGUP", vk::Prior},
    {"PRTSC", vk::Snapshot},
    {"RIGHT", vk::Right},
    {"SCROLLLOCK", vk::Scroll},
    {"TAB", vk::Tab},
    {"UP", vk::Up},
    {"ADD", vk::Add},
    {"SUBTRACT", vk::Subtract},
    {"MULTIPLY", vk::Multiply},
    {"DIVIDE", vk::Divide},
    {"SPACE", vk::Space},
    {"PAUSE", vk::Pause},
};

int namedKey(std::string_view upperName) {
    for (const NamedKey& k : kNamed)
        if (k.name == upperName) return k.code;
    // F1 … F16
    if (upperName.size() >= 2 && upperName.size() <= 3 && upperName[0] == 'F') {
        const int n = std::atoi(std::string(upperName.substr(1)).c_str());
        if (n >= 1 && n <= 16) return vk::F1 + n - 1;
    }
    return 0;
}

struct Mods {
    bool shift = false, control = false, alt = false;
};

ForeignKeyStroke stroke(const Mods& m) {
    ForeignKeyStroke k;
    k.shift = m.shift;
    k.control = m.control;
    k.alt = m.alt;
    return k;
}

class Parser {
  public:
    explicit Parser(std::string_view t) : text_(t) {}

    void parse(std::vector<ForeignKeyStroke>& out, Mods held, bool inGroup) {
        Mods next = held;
        while (pos_ < text_.size()) {
            const char c = text_[pos_];
            if (inGroup && c == ')') {
                ++pos_;
                return;
            }
            ++pos_;
            switch (c) {
                case '+':
                    next.shift = true;
                    continue;
                case '^':
                    next.control = true;
                    continue;
                case '%':
                    next.alt = true;
                    continue;
                case '~': {
                    ForeignKeyStroke k = stroke(next);
                    k.virtualKey = vk::Return;
                    out.push_back(k);
                    break;
                }
                case '(':
                    parse(out, next, true);
                    break;
                case '{':
                    braces(out, next);
                    break;
                default: {
                    ForeignKeyStroke k = stroke(next);
                    k.character = cp1252ToCodePoint(static_cast<unsigned char>(c));
                    out.push_back(k);
                    break;
                }
            }
            next = held;
        }
    }

  private:
    // "{NAME}" or "{NAME n}"; "{}}" and "{{}" are the braces themselves.
    void braces(std::vector<ForeignKeyStroke>& out, const Mods& m) {
        std::size_t close = text_.find('}', pos_ + 1);
        if (close == std::string_view::npos) {
            pos_ = text_.size();
            return;
        }
        std::string_view inner = text_.substr(pos_, close - pos_);
        pos_ = close + 1;
        int repeat = 1;
        const std::size_t blank = inner.rfind(' ');
        if (blank != std::string_view::npos && blank > 0) {
            repeat = std::atoi(std::string(inner.substr(blank + 1)).c_str());
            inner = inner.substr(0, blank);
        }
        if (repeat < 0) repeat = 0;
        // A limit, so that a typo such as {a 99999999} cannot flood the desktop.
        constexpr int kMaxRepeat = 1000;
        if (repeat > kMaxRepeat) repeat = kMaxRepeat;
        ForeignKeyStroke k = stroke(m);
        if (inner.size() == 1) {
            k.character = cp1252ToCodePoint(static_cast<unsigned char>(inner[0]));
        } else {
            k.virtualKey = namedKey(upperAscii(inner));
            if (k.virtualKey == 0) return;
        }
        for (int i = 0; i < repeat; ++i) out.push_back(k);
    }

    static std::string upperAscii(std::string_view s) {
        std::string r(s);
        for (char& ch : r)
            if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
        return r;
    }

    std::string_view text_;
    std::size_t pos_ = 0;
};

}  // namespace

std::vector<ForeignKeyStroke> parseKeySequence(std::string_view keys) {
    std::vector<ForeignKeyStroke> out;
    Parser(keys).parse(out, {}, false);
    return out;
}

}  // namespace orbek
