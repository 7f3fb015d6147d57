// The property names scripts use for windows and elements, the property setter and the
// property list (NAME=value entries).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace orbek {

class Runtime;
class WindowSystem;

// One script keyword and the classic property it stands for.
struct PropertyName {
    std::string keyword;   // upper case, cp1252
    std::string platform;  // the classic property name (Caption, Left …)
    bool numeric = false;
    bool length = false;   // millimetres in the script, twips in the property
};

// The window table: keyword → property. For BREITE and HÖHE `forElement` picks the element's
// outer size instead of the window's inner size. A word not in the table is its own name.
PropertyName translateWindowProperty(std::string_view upperKeyword, bool forElement);
// The element table first (TEXT, MARKIERUNG…, SCHRITTWEITE), then the window table.
PropertyName translateElementProperty(std::string_view upperKeyword, bool isTextKind);
// True when the keyword is in one of the tables.
bool knownPropertyKeyword(std::string_view upperKeyword);

// The property setter: special names (SCHRIFTFARBE, ZPOSITION, EIGENSCHAFTEN, METHODE.…) and
// then the tables. Failures are ignored, as a platform error while setting a property is.
void setPropertyByName(Runtime& rt, int obj, std::string_view name, std::string_view value);
// The property list of `+` and EIGENSCHAFTEN: entries at line breaks ("¶" counts), or at ";"
// when there is none.
void applyPropertyList(Runtime& rt, int obj, std::string_view list);

// Reads a property by script keyword: lengths of windows in mm rounded to 2 decimals, yes/no as
// -1/0. Nothing when the object has no such property.
std::optional<std::string> readPropertyByName(Runtime& rt, int obj, std::string_view upperKeyword);

}  // namespace orbek
