// The WMI group of brackets: [WMI.ABFRAGE Win32_Process], [WMI.ELEMENT(1).NAME] and the rest,
// over the run's WMI session.
#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>

#include "base/cp1252.h"
#include "base/text.h"
#include "interp/line_services.h"
#include "interp/runtime.h"
#include "sys/ipc_commands.h"
#include "sys/ipc_state.h"
#include "sys/wmi_session.h"
#include "vars/evaluator.h"
#include "vars/name_registry.h"

namespace orbek {

namespace {

// Booleans read as text the way the script language converts them on a German system.
constexpr std::string_view kTrueText = "Wahr";
constexpr std::string_view kFalseText = "Falsch";
// ELEMENT with an empty member reads this one; KLASSENNAME reads the class.
constexpr std::string_view kDefaultMember = "Name";
constexpr std::string_view kClassNameMember = "KLASSENNAME";
constexpr std::string_view kClassMember = "Class";

// The session is made on the first WMI bracket of a run and then kept in the run's IPC state. Its
// callback holds a raw pointer to this Runtime, so it stays usable only while that Runtime lives.
WmiSession& session(Runtime& rt) {
    if (!rt.ipc->wmi) {
        rt.ipc->wmi = std::make_shared<WmiSession>();
        Runtime* r = &rt;
        rt.ipc->wmi->letEventsRun = [r] { r->host.processEvents(); };
    }
    return *rt.ipc->wmi;
}

// A boolean value turns the item "TRUE" into Wahr and any other item into Falsch. Every other kind
// of value comes through unchanged.
std::string itemText(const WmiValue& v, const std::string& item) {
    if (v.boolean) return std::string(item == "TRUE" ? kTrueText : kFalseText);
    return item;
}

// WERT swallows every failure: a null or array value gives "".
std::string plainText(const WmiValue& v) {
    if (v.null || v.array || v.items.empty()) return {};
    return itemText(v, v.items.front());
}

std::string decimal(long long n) { return std::to_string(n); }

// The text is evaluated as an expression. NaN, infinity or a magnitude above 1e15 gives 0, which
// EnumObject treats as no object. nearbyint follows the current rounding mode, so under the
// default mode "2.5" gives 2 and "3.5" gives 4.
long long roundedIndex(Runtime& rt, std::string_view text) {
    const double v = Rechne(rt, text);
    if (!std::isfinite(v) || std::fabs(v) > 1e15) return 0;
    return static_cast<long long>(std::nearbyint(v));
}

// ELEMENT(n).MEMBER(I): a member that the object lacks, or a null value, fails the bracket.
std::string element(Runtime& rt, WmiSession& s, std::string_view argument, std::string member) {
    // An index of 0, a negative index or one above Count() yields no object, so the bracket reads
    // "" instead of failing.
    const WmiObject* o = s.EnumObject(roundedIndex(rt, argument));
    if (!o) return {};
    const std::string index = ExtractParens(member, false, false);
    if (member.empty()) member = kDefaultMember;
    if (equalsNoCase(member, kClassNameMember)) member = kClassMember;
    WmiValue v;
    if (!wmiMember(*o, member, v)) throw std::runtime_error("no such member");
    if (v.array) {
        // "?" asks for the highest index: an array of 3 items gives "2" and an empty array gives
        // "-1". A non-array member answers "-1" below.
        if (index == "?") return decimal(static_cast<long long>(v.items.size()) - 1);
        // Without an index, item 0 is read. An index is rounded the same way as the element
        // number.
        const long long i = index.empty() ? 0 : roundedIndex(rt, index);
        if (i < 0 || i >= static_cast<long long>(v.items.size()))
            throw std::runtime_error("index out of range");
        return itemText(v, v.items[static_cast<std::size_t>(i)]);
    }
    if (index == "?") return "-1";
    if (v.null || v.items.empty()) throw std::runtime_error("null value");
    return itemText(v, v.items.front());
}

// Worked example: "WMI.ELEMENT(1).NAME" gives the item "ELEMENT(1).NAME". The parentheses are cut
// out, leaving argument "1" and item "ELEMENT.NAME", which then splits into item "ELEMENT" and
// member "NAME".
std::string readWmi(Runtime& rt, const Bracket& br) {
    // The item in its own letter case: arguments in parentheses are query texts.
    std::string_view own = br.ownCaseName;
    const std::size_t dot = own.find('.');
    std::string item(dot == std::string_view::npos ? std::string_view() : own.substr(dot + 1));
    std::string parameter(br.parameter);
    // Joining item and parameter with a space keeps text that followed a space inside the
    // parentheses, such as a query, part of the argument.
    if (item.find('(') != std::string::npos) {
        item = trim(item + " " + parameter);
        parameter.clear();
    }
    std::string argument;
    const std::size_t open = item.find('(');
    if (open != std::string::npos) {
        // Only the first ')' closes the argument, so an argument that holds ')' is cut at it.
        const std::size_t close = item.find(')');
        if (close != std::string::npos && close > open) {
            argument = item.substr(open + 1, close - open - 1);
            item = item.substr(0, open) + item.substr(close + 1);
        }
    }
    // This lets ABFRAGE(text) and ABFRAGE text both reach DoSelect with the same query.
    if (parameter.empty()) parameter = argument;
    std::string member;
    if (const std::size_t d = item.find('.'); d != std::string::npos) {
        member = item.substr(d + 1);
        item.resize(d);
    }

    WmiSession& s = session(rt);
    const auto flag = [](bool b) { return std::string(b ? "1" : "0"); };
    // Connection items read "1" or "0". Counting items read the size of the new result list.
    if (equalsNoCase(item, "COMPUTER")) return flag(s.InitWMIRoot(parameter));
    if (equalsNoCase(item, "INITIALISIERUNG")) return flag(s.InitWMIObject(parameter));
    if (equalsNoCase(item, "INITIALISIERT")) return flag(s.Initialized());
    if (equalsNoCase(item, "KLASSEN")) return decimal(s.GetClasses());
    if (equalsNoCase(item, "EIGENSCHAFTEN")) return decimal(s.GetProperties(parameter));
    if (equalsNoCase(item, "ABFRAGE")) return decimal(s.DoSelect(parameter));
    if (equalsNoCase(item, "ANZAHL")) return decimal(s.Count());
    if (equalsNoCase(item, "ELEMENT")) return element(rt, s, argument, member);
    // WERT reads only the parenthesised argument, never the parameter.
    if (equalsNoCase(item, "WERT")) return plainText(s.GetValue(argument));
    // An unknown item reads as "".
    return {};
}

}  // namespace

void registerWmiSpecialNames(SpecialRegistry& r) { r.addGroup("WMI", readWmi, false); }

}  // namespace orbek
