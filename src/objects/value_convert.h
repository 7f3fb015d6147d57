// Conversions of member values as the automation layer of a German system makes them: numbers
// with a decimal comma, booleans "Wahr"/"Falsch", dates "dd.mm.yyyy hh:nn:ss", an object by
// its default member.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "objects/value.h"

namespace orbek {

// The value as text; nullopt when it cannot become text (an array, a picture, an object
// without a default member that gives text).
std::optional<std::string> textOf(const Value& v);
// The same, "" when it cannot become text.
std::string valueText(const Value& v);

// An event parameter as text: a boolean reads "-1" or "0", as the platform's conversion of an
// event argument gave it; anything else as textOf, "" when it cannot become text.
std::string eventParameterText(const Value& v);

// A date's text: "13.12.2026 20:38:34", the date alone at midnight, the time alone on day 0.
std::string dateText(double serial);

// A number text of the locale: optional sign, digits with "." between groups, "," before the
// decimals, an optional exponent; blanks around allowed. nullopt for anything else.
std::optional<double> parseLocaleNumber(std::string_view text);

// Each gives 0, or the automation error number of the failed conversion (13 type mismatch,
// 6 overflow).
int toNumber(const Value& v, double& out);
int toInt32(const Value& v, std::int32_t& out);  // rounded halves to even, as the platform does
int toBoolean(const Value& v,
              bool& out);  // numbers: non-zero; texts: Wahr/Falsch, True/False or a number

}  // namespace orbek
