// Conditions.
#include "interp/conditions.h"

#include <cmath>

#include "base/cp1252.h"
#include "base/text.h"
#include "base/wildcard.h"
#include "interp/line_services.h"
#include "interp/quick_comparison.h"
#include "interp/runtime.h"
#include "platform/win_path.h"
#include "vars/evaluator.h"

namespace orbek {

namespace {

constexpr Cp1252Literal kQuestionTitle{"Frage"};
// An interval call waits at most this many seconds between its ticks.
constexpr double kMaxIntervalSeconds = 65;

// One side of a text comparison: blanks at the ends and one pair of enclosing quotes removed.
// Letter case is left to the comparison, which folds as it goes.
std::string_view operand(std::string_view s) {
    s = trimView(s);
    if (s.size() > 1 && s.front() == '"' && s.back() == '"') s = s.substr(1, s.size() - 2);
    return s;
}

// Option J/N: asks the question of `text` ("title:question"), or reuses the last answer when
// the text is empty. Returns whether the answer was Yes; Cancel sets StopRequested.
bool askQuestion(Runtime& rt, std::string_view text, bool yesNoOnly) {
    if (!text.empty()) {
        std::string question = pilcrowToCrLf(text);
        std::string title;
        const std::size_t colon = question.find(':');
        if (colon != std::string::npos) {
            title = question.substr(0, colon);
            question.erase(0, colon + 1);
        }
        MessageBoxRequest box;
        box.title = title.empty() ? kQuestionTitle.str() : title;
        box.text = question;
        box.icon = DialogIcon::Question;
        box.buttons = yesNoOnly ? DialogButtons::YesNo : DialogButtons::YesNoCancel;
        rt.LastAnswer = rt.dialogs.messageBox(box);
        if (rt.LastAnswer == answer::Cancel) {
            rt.StopRequested = true;
            return false;
        }
    }
    return rt.LastAnswer == answer::Yes;
}

void setUpIntervalPeriod(Runtime& rt, std::string_view options) {
    std::int32_t ms = 1000;
    const std::size_t v = options.find("V'");
    if (v != std::string_view::npos) {
        const std::size_t from = v + 2;
        const std::size_t to = options.find('\'', from);
        const std::string_view value =
            options.substr(from, to == std::string_view::npos ? std::string_view::npos : to - from);
        double seconds = Rechne(rt, value);
        if (!(seconds <= kMaxIntervalSeconds)) seconds = kMaxIntervalSeconds;  // NaN too
        if (seconds < 0) seconds = 0;
        ms = static_cast<std::int32_t>(std::lround(seconds * 1000.0));
    }
    rt.flow.interrupts.IntervalMs = ms;
}

}  // namespace

int TestCondition(Runtime& rt, std::string& text, bool optionsAlreadySplit) {
    if (text.size() < (optionsAlreadySplit ? 1u : 2u)) return -1;
    std::string options;
    if (!optionsAlreadySplit) SplitLineO(text, options, true);
    // Most conditions have no options: their value is the condition's.
    if (options.empty()) return NumericCondition(rt, text, -1) != 0 ? -1 : 0;

    bool result;
    if (PlainLetterTest(options, 'E')) {
        result = FileExists(FindFile(rt, text), 22);
    } else if (PlainLetterTest(options, 'J') || PlainLetterTest(options, 'N')) {
        const bool yes = askQuestion(rt, text, PlainLetterTest(options, 'C'));
        if (rt.StopRequested) return 0;
        result = PlainLetterTest(options, 'J') ? yes : !yes;
    } else if (PlainLetterTest(options, 'T')) {
        result = text.empty();
    } else if (PlainLetterTest(options, 'I')) {
        setUpIntervalPeriod(rt, options);
        return kIntervalCallSetup;
    } else {
        result = NumericCondition(rt, text, -1) != 0;
    }
    if (PlainLetterTest(options, 'F') && !(text.empty() && !PlainLetterTest(options, 'T')))
        result = !result;
    return result ? -1 : 0;
}

double NumericCondition(Runtime& rt, std::string_view text, double valueIfEmpty) {
    const std::string_view t = trimView(text);
    if (t.empty()) return valueIfEmpty;
    if (t.front() == '"') return CompareTexts(t.substr(1)) ? -1 : 0;
    // A stop request makes the evaluator's operators give 0, so only it honours one.
    if (double quick = 0; !rt.StopRequested && quickComparison(t, quick)) return quick;
    return Rechne(rt, text);
}

bool CompareTexts(std::string_view text) {
    // "=" is looked for first; a "<" or ">" right before it makes "<=" or ">=".
    std::size_t pos = text.find('=');
    std::string_view op;
    std::size_t leftEnd = pos, rightStart = pos;
    if (pos != std::string_view::npos) {
        op = "=";
        rightStart = pos + 1;
        if (pos > 0 && (text[pos - 1] == '<' || text[pos - 1] == '>')) {
            op = text.substr(pos - 1, 2);
            leftEnd = pos - 1;
        }
    } else {
        for (char c : {'<', '>', '#'}) {
            pos = text.find(c);
            if (pos != std::string_view::npos) {
                op = text.substr(pos, 1);
                leftEnd = pos;
                rightStart = pos + 1;
                break;
            }
        }
    }
    if (op.empty()) return false;
    const std::string_view left = operand(text.substr(0, leftEnd));
    const std::string_view right = operand(text.substr(rightStart));
    if (op == "#") return likeMatch(upper(left), upper(right));
    if (op == "=") return equalsNoCase(left, right);
    // "<>" when the right side of "<" starts with ">".
    if (op == "<" && !right.empty() && right.front() == '>')
        return !equalsNoCase(operand(right.substr(1)), left);
    const int order = compareUpperCased(left, right);
    if (op == "<=") return order <= 0;
    if (op == ">=") return order >= 0;
    if (op == ">") return order > 0;
    return order < 0;
}

}  // namespace orbek
