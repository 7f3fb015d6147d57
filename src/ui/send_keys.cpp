// Parsing send-keys strings into key strokes.
#include "ui/send_keys.h"

#include "base/text.h"
#include "ui/virtual_keys.h"

namespace orbek {

namespace {

// The text a named key types, as a keyboard gives it.
unsigned char textOfNamedKey(int key) {
    switch (key) {
        case vk::Return:
            return '\r';
        case vk::Tab:
            return '\t';
        case vk::Back:
            return '\b';
        case vk::Escape:
            return 0x1B;
        case vk::Add:
            return '+';
        case vk::Subtract:
            return '-';
        case vk::Multiply:
            return '*';
        case vk::Divide:
            return '/';
        default:
            return 0;
    }
}

class Parser {
  public:
    explicit Parser(std::string_view text) : s_(text) {}

    std::optional<std::vector<KeyStroke>> run() {
        if (!sequence(0, false) || pos_ != s_.size()) return std::nullopt;
        return std::move(out_);
    }

  private:
    // Reads keys until the end of the text or, inside a group, its ")".
    bool sequence(int held, bool inGroup) {
        while (pos_ < s_.size()) {
            const char c = s_[pos_];
            if (c == ')') {
                if (!inGroup) return false;
                return true;
            }
            if (!item(held)) return false;
        }
        return !inGroup;  // a group that reaches the end was never closed
    }

    // One key, one braced key or one group, with the shift signs before it.
    bool item(int held) {
        int shift = held;
        while (pos_ < s_.size()) {
            const char c = s_[pos_];
            if (c == '+')
                shift |= shiftstate::Shift;
            else if (c == '^')
                shift |= shiftstate::Ctrl;
            else if (c == '%')
                shift |= shiftstate::Alt;
            else
                break;
            ++pos_;
        }
        if (pos_ >= s_.size()) return false;  // shift signs with nothing to shift
        const char c = s_[pos_];
        if (c == ')') return false;
        if (c == '(') {
            if (depth_ >= kMaxGroupDepth) return false;
            ++pos_;
            ++depth_;
            const bool ok = sequence(shift, true);
            --depth_;
            if (!ok) return false;
            ++pos_;  // the ")"
            return true;
        }
        if (c == '{') return braced(shift);
        if (c == '}') return false;
        ++pos_;
        if (c == '~') return add({vk::Return, shift, '\r'}, 1);
        return addChar(static_cast<unsigned char>(c), shift, 1);
    }

    // "{X}", "{X n}", "{NAME}", "{NAME n}". A "}" right after the "{" is the character "}".
    bool braced(int shift) {
        const std::size_t open = pos_;
        std::size_t close = s_.find('}', open + 2);
        if (open + 1 < s_.size() && s_[open + 1] != '}') close = s_.find('}', open + 1);
        if (close == std::string_view::npos || close == open + 1) return false;
        std::string_view body = s_.substr(open + 1, close - open - 1);
        pos_ = close + 1;
        std::size_t count = 1;
        // A repeat count follows the last blank; "{ }" alone is a blank.
        if (const std::size_t sp = body.rfind(' '); sp != std::string_view::npos && sp > 0) {
            const std::string_view number = body.substr(sp + 1);
            if (number.empty() || number.size() > 9) return false;
            count = 0;
            for (char d : number) {
                if (d < '0' || d > '9') return false;
                count = count * 10 + static_cast<std::size_t>(d - '0');
            }
            body = body.substr(0, sp);
        }
        if (body.size() == 1) return addChar(static_cast<unsigned char>(body[0]), shift, count);
        const auto key = keyOfName(body);
        if (!key) return false;
        return add({*key, shift, textOfNamedKey(*key)}, count);
    }

    bool addChar(unsigned char c, int shift, std::size_t count) {
        const TypedKey k = keyOfChar(c);
        // Shift on a letter types the capital, as on the keyboard.
        if ((shift & shiftstate::Shift) && k.key >= 'A' && k.key <= 'Z')
            c = static_cast<unsigned char>(upperChar(static_cast<char>(c)));
        return add({k.key, shift | k.shift, c}, count);
    }

    bool add(const KeyStroke& stroke, std::size_t count) {
        if (count > kMaxKeyStrokes - out_.size()) return false;
        out_.insert(out_.end(), count, stroke);
        return true;
    }

    // Groups nest by recursion; deeper nesting than any script needs is refused instead of
    // running the stack out.
    static constexpr int kMaxGroupDepth = 64;

    std::string_view s_;
    std::size_t pos_ = 0;
    int depth_ = 0;
    std::vector<KeyStroke> out_;
};

}  // namespace

std::optional<std::vector<KeyStroke>> parseSendKeys(std::string_view text) {
    return Parser(text).run();
}

}  // namespace orbek
