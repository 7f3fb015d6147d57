// Expression evaluation: quoted texts, parentheses and functions, operators by rank, operands.
//
// The evaluator works on the text the way the script language defines it: a parenthesised part
// is replaced by its value written as text and the result is read again, the loosest operator
// found last in the text splits it in two. Views into the caller's text are used wherever the
// text need not change, so a plain number or "a+b" is evaluated without allocating. A run of
// equal operators ("1+2+3+…") is walked in a loop rather than by recursion, and nesting deeper
// than kMaxDepth yields 0, so no input can exhaust the native stack.
#include "vars/evaluator.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "base/numbers.h"
#include "base/text.h"
#include "base/wildcard.h"
#include "interp/runtime.h"
#include "vars/eval_internal.h"

namespace orbek {
namespace eval {
namespace {

constexpr char kRemainderOp = '\xB0';  // "°"
constexpr double kTwipsPerMm = 56.692913;
constexpr double kMmPerInch = 25.4;

// Rank of each operator character, 1 (loosest) to 15 (tightest); 0 for other characters.
constexpr std::array<unsigned char, 256> kRank = [] {
    std::array<unsigned char, 256> r{};
    const char ops[] = "_&:<>=+-*\xB0\\/^!#";
    for (int i = 0; ops[i] != 0; ++i)
        r[static_cast<unsigned char>(ops[i])] = static_cast<unsigned char>(i + 1);
    return r;
}();

inline int rankOf(char c) { return kRank[static_cast<unsigned char>(c)]; }
inline bool isDigit(char c) { return c >= '0' && c <= '9'; }
inline double digitValue(char c) { return isDigit(c) ? c - '0' : 0.0; }

// A "+" or "-" that is the exponent sign of a number written in exponent form ("1E+16",
// "1,5E-07", as stored numbers are written): E right before it, a digit right after it, and
// before the E a plain decimal number that begins the operand. Without this rule such a number
// would be split at its own sign and read as "1" and "16".
bool isExponentSign(std::string_view t, std::size_t i) {
    if (i < 2 || i + 1 >= t.size()) return false;
    if (t[i - 1] != 'E' && t[i - 1] != 'e') return false;
    if (!isDigit(t[i + 1])) return false;
    std::size_t j = i - 1;
    bool digit = false;
    while (j > 0 && (isDigit(t[j - 1]) || t[j - 1] == ',' || t[j - 1] == '.')) {
        digit = digit || isDigit(t[j - 1]);
        --j;
    }
    if (!digit) return false;
    return j == 0 || rankOf(t[j - 1]) != 0 || t[j - 1] == '(';
}

// Whether the operator character at i acts as a binary operator.
bool isOperatorAt(std::string_view t, std::size_t i) {
    char c = t[i];
    if (rankOf(c) == 0) return false;
    if (c == '+' || c == '-') {
        // A sign, not an operator, at the start or right after another operator.
        if (i == 0 || rankOf(t[i - 1]) != 0) return false;
        return !isExponentSign(t, i);
    }
    if (c == '&') return !(i + 1 < t.size() && t[i + 1] == 'H');  // "&H" starts a hex number
    return true;
}

std::size_t operatorLength(std::string_view t, std::size_t i) {
    if (i + 1 >= t.size()) return 1;
    if (t[i] == '<' && (t[i + 1] == '>' || t[i + 1] == '=')) return 2;
    if (t[i] == '>' && t[i + 1] == '=') return 2;
    return 1;
}

// Positions of the operators of one rank; a few inline, long chains spill to the heap.
class Positions {
  public:
    void clear() {
        n_ = 0;
        more_.clear();
    }
    void push(std::size_t p) {
        if (n_ < kInline)
            inline_[n_] = p;
        else
            more_.push_back(p);
        ++n_;
    }
    std::size_t size() const { return n_; }
    std::size_t operator[](std::size_t i) const {
        return i < kInline ? inline_[i] : more_[i - kInline];
    }

  private:
    static constexpr std::size_t kInline = 8;
    std::size_t inline_[kInline]{};
    std::vector<std::size_t> more_;
    std::size_t n_ = 0;
};

// Finds the loosest operator rank in t and every position of it. Returns 0 when none.
int findOperators(std::string_view t, Positions& out) {
    int best = 16;
    out.clear();
    for (std::size_t i = 0; i < t.size(); ++i) {
        int r = rankOf(t[i]);
        if (r == 0 || r > best || !isOperatorAt(t, i)) continue;
        if (r < best) {
            best = r;
            out.clear();
        }
        out.push(i);
        if (operatorLength(t, i) == 2) ++i;
    }
    return best == 16 ? 0 : best;
}

// "{n}": a reference to entry n of the string table.
bool parseReference(std::string_view s, std::size_t& n) {
    if (s.size() < 3 || s.front() != '{' || s.back() != '}') return false;
    n = 0;
    for (std::size_t i = 1; i + 1 < s.size(); ++i) {
        if (!isDigit(s[i])) return false;
        if (n < 100000000) n = n * 10 + static_cast<std::size_t>(s[i] - '0');
    }
    return true;
}

const std::string* tableEntry(const Runtime& rt, std::size_t n) {
    if (n == 0 || n > rt.eval.stringCount) return nullptr;
    return &rt.eval.stringTable[n - 1];
}

// Length of the unit suffix at the end of t (0 when none) and its factor to millimetres.
std::size_t unitSuffix(const Runtime& rt, std::string_view t, double& factor) {
    // Every suffix ends in l, y, h or s; most texts end in a digit and stop here.
    switch (t.empty() ? '\0' : t.back()) {
        case 'l':
        case 'L':
        case 'y':
        case 'Y':
        case 'h':
        case 'H':
        case 's':
        case 'S':
            break;
        default:
            return 0;
    }
    if (endsWithNoCase(t, "pixely")) {
        factor = rt.eval.mmPerPixelY;
        return 6;
    }
    if (endsWithNoCase(t, "pixel")) {
        factor = rt.eval.mmPerPixelX;
        return 5;
    }
    if (endsWithNoCase(t, "inch")) {
        factor = kMmPerInch;
        return 4;
    }
    if (endsWithNoCase(t, "twips")) {
        factor = 1.0 / kTwipsPerMm;
        return 5;
    }
    return 0;
}

// Writes a parenthesised value back into the text: "0" for 0, otherwise up to 15 decimals with
// a decimal comma that is always written and no "0" before it below 1 (",5", "3,", "-,25").
void appendValueText(std::string& out, double v) {
    if (v == 0.0) {
        out += '0';
        return;
    }
    double r = round15(v);
    if (v < 0) out += '-';
    if (r == 0.0) {
        out += ',';
        return;
    }
    char buf[400];
    auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(r), std::chars_format::fixed);
    std::string_view s(buf, static_cast<std::size_t>(res.ptr - buf));
    if (s.size() > 1 && s[0] == '0' && s[1] == '.') s.remove_prefix(1);
    std::size_t dot = s.find('.');
    if (dot == std::string_view::npos) {
        out += s;
        out += ',';
    } else {
        out.append(s.substr(0, dot));
        out += ',';
        out.append(s.substr(dot + 1));
    }
}

// Step over one evaluation level: replaces every parenthesised part and function call of t by
// its value, left to right, writing the new text into out.
void expandParentheses(Runtime& rt, std::string_view t, int depth, std::string& out) {
    out.clear();
    std::size_t cur = 0;
    for (;;) {
        std::size_t open = t.find('(', cur);
        if (open == std::string_view::npos) break;
        std::size_t partner;
        if (t.find('(', open + 1) != std::string_view::npos) {
            // Count the nesting; with no partner the part runs to the end of the text.
            partner = t.size();
            std::size_t level = 0;
            const char* const base = t.data();
            for (const char *p = base + open + 1, *end = base + t.size(); p != end; ++p) {
                if (*p == '(') {
                    ++level;
                } else if (*p == ')') {
                    if (level == 0) {
                        partner = static_cast<std::size_t>(p - base);
                        break;
                    }
                    --level;
                }
            }
        } else {
            partner = t.find(')', open + 1);
            if (partner == std::string_view::npos) break;  // a lone "(" stays
        }
        out.append(t.substr(cur, open - cur));
        std::string_view arg = t.substr(open + 1, partner - open - 1);
        double v = 0;
        bool isFunction = false;
        if (out.size() >= 3) {
            std::string_view name(out.data() + out.size() - 3, 3);
            isFunction = callFunction(rt, name, arg, depth, v);
            if (isFunction) out.resize(out.size() - 3);
        }
        if (!isFunction) v = evaluate(rt, arg, depth + 1);
        appendValueText(out, v);
        cur = partner + 1;
        if (cur >= t.size()) {
            cur = t.size();
            break;
        }
    }
    out.append(t.substr(cur));
}

// Spaces removed, then every "--" replaced by "+" (left to right, as a plain replace does).
void compact(std::string& s) {
    std::size_t w = 0;
    for (std::size_t r = 0; r < s.size(); ++r) {
        char c = s[r];
        if (c == ' ') continue;
        if (c == '-' && w > 0 && s[w - 1] == '-') {
            s[w - 1] = '+';
            continue;
        }
        s[w++] = c;
    }
    s.resize(w);
}

bool needsCompaction(std::string_view t) {
    return t.find(' ') != std::string_view::npos || t.find("--") != std::string_view::npos;
}

// A value rounded to a 32-bit whole number, halves to the even neighbour; false outside range.
bool toInt32(double v, std::int32_t& out) {
    double r = roundHalfEven(v);
    if (!(r >= -2147483648.0 && r <= 2147483647.0)) return false;
    out = static_cast<std::int32_t>(r);
    return true;
}

// Binary comparison of two texts by the characters' code points.
int compareTexts(std::string_view a, std::string_view b) {
    std::size_t n = a.size() < b.size() ? a.size() : b.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (a[i] == b[i]) continue;
        char32_t x = cp1252ToCodePoint(static_cast<unsigned char>(a[i]));
        char32_t y = cp1252ToCodePoint(static_cast<unsigned char>(b[i]));
        return x < y ? -1 : 1;
    }
    return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
}

inline double truth(bool b) { return b ? -1.0 : 0.0; }

enum class OpOutcome { Value, DivisionByZero };

// Applies a numeric operator. A failing operation gives 0.
OpOutcome applyNumbers(char op, char op2, double a, double b, double& out) {
    std::int32_t x = 0, y = 0;
    double v = 0;
    switch (op) {
        case '_':
        case '&':
        case ':':
            if (!toInt32(a, x) || !toInt32(b, y)) break;
            v = op == '_' ? (x ^ y) : op == '&' ? (x & y) : (x | y);
            break;
        case '<':
            v = op2 == '>' ? truth(a != b) : op2 == '=' ? truth(a <= b) : truth(a < b);
            break;
        case '>':
            v = op2 == '=' ? truth(a >= b) : truth(a > b);
            break;
        case '=':
            v = truth(a == b);
            break;
        case '+':
        case '-':
            v = a + b;
            break;  // the right number of "-" is already negated
        case '*':
            v = a * b;
            break;
        case kRemainderOp:
        case '\\':
            if (!toInt32(a, x) || !toInt32(b, y)) break;
            if (y == 0) return OpOutcome::DivisionByZero;
            if (op == kRemainderOp) {
                v = static_cast<double>(static_cast<std::int64_t>(x) % y);
            } else {
                std::int64_t q = static_cast<std::int64_t>(x) / y;
                if (q > 2147483647) break;  // -2147483648 \ -1 leaves the 32-bit range
                v = static_cast<double>(q);
            }
            break;
        case '/':
            if (b == 0) return OpOutcome::DivisionByZero;
            v = a / b;
            break;
        case '^':
            v = std::pow(a, b);
            break;
        case '!':
            v = truth(a != b);
            break;
        default:
            break;  // "#" on numbers
    }
    out = std::isfinite(v) ? v : 0.0;
    return OpOutcome::Value;
}

double compareAsTexts(char op, char op2, std::string_view a, std::string_view b) {
    int c = compareTexts(a, b);
    switch (op) {
        case '=':
            return truth(c == 0);
        case '<':
            return op2 == '>' ? truth(c != 0) : op2 == '=' ? truth(c <= 0) : truth(c < 0);
        case '>':
            return op2 == '=' ? truth(c >= 0) : truth(c > 0);
        case '!':
            return truth(c != 0);
        default:
            return truth(likeMatch(upper(a), upper(b)));  // "#"
    }
}

bool isTextOperator(char op) {
    return op == '=' || op == '<' || op == '>' || op == '!' || op == '#';
}

void reportDivisionByZero(Runtime& rt, std::string_view text) {
    rt.pendingError = kDivisionByZeroError;
    rt.eval.divisionByZeroText.assign(text);
    if (rt.onDivisionByZero) rt.onDivisionByZero(rt);
}

enum class Split { NoOperator, Value, ReturnZero };

// Evaluates t at its loosest operators. The text "a op b op c" is evaluated as the nested
// levels "a op b" and "(a op b) op c" would be one by one: each level strips its own unit
// suffix, is rounded to 15 decimals and stops with 0 on a division by zero.
Split evaluateOperators(Runtime& rt, std::string_view t, int depth, double& result) {
    Positions pos;
    if (findOperators(t, pos) == 0) return Split::NoOperator;

    std::size_t p1 = pos[0];
    std::string_view first = t.substr(0, p1);
    std::size_t ref = 0;
    bool leftIsRef = parseReference(first, ref);
    const std::string* leftEntry = leftIsRef ? tableEntry(rt, ref) : nullptr;
    double acc = leftIsRef ? 0.0 : evaluate(rt, first, depth + 1);
    const bool leftQuoted = t[0] == '"';
    std::string scratch;  // "=" plus an entry, for the rare "={n}" right side

    for (std::size_t j = 0; j < pos.size(); ++j) {
        const std::size_t p = pos[j];
        const bool last = j + 1 == pos.size();
        const std::size_t levelEnd = last ? t.size() : pos[j + 1];
        std::string_view level = t.substr(0, levelEnd);
        std::size_t rightEnd = levelEnd;
        double factor = 1.0;
        std::size_t cut = 0;
        if (!last) {
            if (levelEnd == 1) {  // one character: its digit value, no operator applied
                acc = digitValue(t[0]);
                leftIsRef = false;
                continue;
            }
            cut = unitSuffix(rt, level, factor);
            rightEnd -= cut;
        }
        if (rt.StopRequested) return Split::ReturnZero;

        const std::size_t len = operatorLength(t, p);
        const char op = t[p];
        const char op2 = len == 2 ? t[p + 1] : '\0';
        std::string_view right = t.substr(p + len, rightEnd - (p + len));
        while (!right.empty() && right.front() == ' ') right.remove_prefix(1);

        bool texts = leftIsRef;
        bool failed = leftIsRef && leftEntry == nullptr;
        std::string_view leftText = leftEntry ? std::string_view(*leftEntry) : t.substr(0, p);
        std::string_view rightText = right;
        double leftNumber = leftIsRef ? 0.0 : acc;
        double rightNumber = 0.0;
        std::size_t rref = 0;
        if (right.empty()) {
            // number 0
        } else if (leftQuoted) {
            texts = true;
        } else if (parseReference(right, rref)) {
            texts = true;
            const std::string* e = tableEntry(rt, rref);
            if (e)
                rightText = *e;
            else
                failed = true;
        } else if (right[0] == '=' && parseReference(right.substr(1), rref)) {
            texts = true;
            const std::string* e = tableEntry(rt, rref);
            if (e) {
                scratch.assign(1, '=');
                scratch += *e;
                rightText = scratch;
            } else {
                failed = true;
            }
        } else {
            rightNumber = evaluate(rt, right, depth + 1);
            if (op == '-') rightNumber = -rightNumber;
        }

        double v = 0.0;
        if (failed) {
            v = 0.0;
        } else if (texts && isTextOperator(op)) {
            v = compareAsTexts(op, op2, leftText, rightText);
        } else if (applyNumbers(op, op2, leftNumber, rightNumber, v) == OpOutcome::DivisionByZero) {
            reportDivisionByZero(rt, level);
            if (last) return Split::ReturnZero;
            acc = 0.0;  // this level gives 0; the next one goes on with it
            leftIsRef = false;
            leftEntry = nullptr;
            continue;
        }
        if (!last) {
            if (cut) v *= factor;
            v = round15(v);
        }
        acc = v;
        leftIsRef = false;
        leftEntry = nullptr;
    }
    result = acc;
    return Split::Value;
}

// A text without operators: a leftover "(" is dropped, a leading "-" negates.
double operandValue(std::string_view t) {
    if (!t.empty() && t[0] == '(') t.remove_prefix(1);
    if (!t.empty() && t[0] == '-') return -ReadNumber(t.substr(1));
    return ReadNumber(t);
}

}  // namespace

double round15(double v) {
    double a = std::fabs(v);
    // From 8 on, a double's spacing exceeds 1e-15, so 15 decimals hold the value exactly; whole
    // numbers need no rounding either.
    if (!(a < 8.0) || a == std::trunc(a)) return v;
    double p = a * 1e15;
    double err = std::fma(a, 1e15, -p);  // p + err is the exact product
    double k = std::floor(p);
    double d = p - k;
    if (d > 0.5 || (d == 0.5 && err >= 0)) k += 1;
    double r = k / 1e15;  // nearest double to k * 10^-15, as reading the decimal text gives
    return v < 0 ? -r : r;
}

double evaluate(Runtime& rt, std::string_view text, int depth) {
    if (depth > kMaxDepth) return 0.0;
    std::string_view t = trimView(text);
    if (t.empty()) return 0.0;
    if (t.size() == 1) return digitValue(t[0]);

    double factor = 1.0;
    std::size_t cut = unitSuffix(rt, t, factor);
    t.remove_suffix(cut);

    std::string buf;
    if (t.find('(') != std::string_view::npos) {
        expandParentheses(rt, t, depth, buf);
        t = buf;
    }
    if (needsCompaction(t)) {
        if (t.data() != buf.data()) buf.assign(t);
        compact(buf);
        t = buf;
    }

    double v = 0.0;
    switch (evaluateOperators(rt, t, depth, v)) {
        case Split::ReturnZero:
            return 0.0;
        case Split::NoOperator:
            v = operandValue(t);
            break;
        case Split::Value:
            break;
    }
    if (cut) v *= factor;
    v = round15(v);
    return v == 0.0 ? 0.0 : v;  // no negative zero
}

}  // namespace eval

namespace {
// A plain whole number of at most 15 digits, which a double holds exactly.
bool plainWhole(std::string_view s, double& v) {
    if (s.empty() || s.size() > 15) return false;
    std::int64_t x = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return false;
        x = x * 10 + (c - '0');
    }
    v = static_cast<double>(x);
    return true;
}

// "n" and "n op m" with plain whole numbers and op one of + - *: the shape almost every
// counting line has after substitution. The general evaluator gives exactly these results for
// them (whole numbers need no rounding), so they skip it.
bool quickValue(std::string_view text, double& out) {
    const std::size_t op = findAnyOf(text, "+-*");
    double a = 0, b = 0;
    if (op == std::string_view::npos) return plainWhole(text, out);
    if (!plainWhole(text.substr(0, op), a) || !plainWhole(text.substr(op + 1), b)) return false;
    switch (text[op]) {
        case '+':
            out = a + b;
            return true;
        case '-':
            out = a - b;
            return true;
        default:
            out = a * b;
            return true;
    }
}
}  // namespace

double Rechne(Runtime& rt, std::string_view text) {
    // A stop request makes every operator give 0, so only the general path honours it.
    if (double quick = 0; !rt.StopRequested && quickValue(text, quick)) return quick;
    if (text.find('"') == std::string_view::npos) return eval::evaluate(rt, text, 0);

    // Quoted texts move into the string table; the expression refers to them as "{n}".
    EvalState& st = rt.eval;
    st.stringCount = 0;
    std::string work;
    work.reserve(text.size());
    std::size_t i = 0;
    for (;;) {
        std::size_t q1 = text.find('"', i);
        std::size_t q2 = q1 == std::string_view::npos ? q1 : text.find('"', q1 + 1);
        if (q2 == std::string_view::npos) {
            work.append(text.substr(i));  // a lone quote stays
            break;
        }
        work.append(text.substr(i, q1 - i));
        if (st.stringCount == st.stringTable.size()) st.stringTable.emplace_back();
        st.stringTable[st.stringCount++].assign(text.substr(q1 + 1, q2 - q1 - 1));
        char num[24];
        auto res = std::to_chars(num, num + sizeof num, st.stringCount);
        work += '{';
        work.append(num, res.ptr);
        work += '}';
        i = q2 + 1;
    }
    return eval::evaluate(rt, work, 0);
}

}  // namespace orbek
