// A condition that compares two plain numbers ("-1=0", "3,5<=10"), decided without the
// expression evaluator's general scan.
#pragma once

#include <string_view>

namespace orbek {

// For a text "<number> <op> <number>" with op one of = < > <> <= >= and each number an optional
// "-", digits and at most one decimal comma followed by digits, and nothing else (blanks only
// at the ends): stores the condition's value (-1 true, 0 false) and returns true. Returns false
// for every other text, which the evaluator must then read. The value is the evaluator's: each
// side is read the way it reads a lone number, rounded to 15 decimals.
bool quickComparison(std::string_view text, double& out);

}  // namespace orbek
