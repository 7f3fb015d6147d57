// Plain number comparisons read directly.
#include "interp/quick_comparison.h"

#include "base/text.h"
#include "vars/eval_internal.h"
#include "vars/evaluator.h"

namespace orbek {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Length of the number at the start of s ("-", digits, "," and digits), 0 when none.
std::size_t numberLength(std::string_view s) {
    std::size_t i = 0;
    if (i < s.size() && s[i] == '-') ++i;
    const std::size_t digitsFrom = i;
    while (i < s.size() && isDigit(s[i])) ++i;
    if (i == digitsFrom) return 0;
    if (i < s.size() && s[i] == ',') {
        const std::size_t fractionFrom = ++i;
        while (i < s.size() && isDigit(s[i])) ++i;
        if (i == fractionFrom) return 0;
    }
    return i;
}

// The value the evaluator gives a text without operators: one character is its digit value,
// a leading "-" negates the number after it, and the result is rounded to 15 decimals.
double loneNumberValue(std::string_view s) {
    if (s.size() == 1) return s[0] - '0';
    const double v = s[0] == '-' ? -ReadNumber(s.substr(1)) : ReadNumber(s);
    return eval::round15(v);
}

}  // namespace

bool quickComparison(std::string_view text, double& out) {
    const std::string_view t = trimView(text);
    const std::size_t leftLength = numberLength(t);
    if (leftLength == 0 || leftLength >= t.size()) return false;
    std::size_t i = leftLength;
    const char op = t[i++];
    char op2 = 0;
    if (op == '<' && i < t.size() && (t[i] == '>' || t[i] == '='))
        op2 = t[i++];
    else if (op == '>' && i < t.size() && t[i] == '=')
        op2 = t[i++];
    else if (op != '=' && op != '<' && op != '>')
        return false;
    const std::string_view right = t.substr(i);
    if (right.empty() || numberLength(right) != right.size()) return false;

    const double a = loneNumberValue(t.substr(0, leftLength));
    const double b = loneNumberValue(right);
    bool holds;
    switch (op) {
        case '=':
            holds = a == b;
            break;
        case '<':
            holds = op2 == '>' ? a != b : op2 == '=' ? a <= b : a < b;
            break;
        default:
            holds = op2 == '=' ? a >= b : a > b;
            break;
    }
    out = holds ? -1.0 : 0.0;
    return true;
}

}  // namespace orbek
