// The object model: value conversions of a German system, member dispatch with errors 438 and
// 450, and ProgIDs with and without their version suffix.
#include <gtest/gtest.h>

#include <string>

#include "base/cp1252.h"
#include "objects/class_registry.h"
#include "objects/member_table.h"
#include "objects/value_convert.h"

namespace orbek {
namespace {

TEST(ObjectValues, TextOfEveryKind) {
    struct Row {
        Value value;
        std::optional<std::string> text;
    } rows[] = {
        {Value(), ""},
        {Value(true), "Wahr"},
        {Value(false), "Falsch"},
        {Value(std::int64_t{-42}), "-42"},
        {Value(2.5), "2,5"},
        {Value(1e20), "1E+20"},
        {Value(DateValue{46369.5}), "13.12.2026 12:00:00"},
        {Value(DateValue{46369.0}), "13.12.2026"},
        {Value(DateValue{0.75}), "18:00:00"},
        {Value(std::string("Straße")), "Straße"},
        {Value(ValueArray{Value(1)}), std::nullopt},
        {Value(ObjectRef()), std::nullopt},
    };
    for (const Row& r : rows) EXPECT_EQ(textOf(r.value), r.text) << valueText(r.value);
    // Event parameters read booleans as numbers.
    EXPECT_EQ(eventParameterText(Value(true)), "-1");
    EXPECT_EQ(eventParameterText(Value(false)), "0");
    EXPECT_EQ(eventParameterText(Value(2.5)), "2,5");
    EXPECT_EQ(eventParameterText(Value(ValueArray{})), "");
}

TEST(ObjectValues, NumbersReadWithTheGermanSeparators) {
    struct Row {
        const char* text;
        std::optional<double> number;
    } rows[] = {
        {"12", 12},           {"-1,5", -1.5},        {" 2,25 ", 2.25},
        {"1.000,5", 1000.5},  {"1,5E3", 1500},       {"+7", 7},
        {"", std::nullopt},   {"abc", std::nullopt}, {"1,2,3", std::nullopt},
        {"5x", std::nullopt}, {"1E", std::nullopt},
    };
    for (const Row& r : rows) EXPECT_EQ(parseLocaleNumber(r.text), r.number) << r.text;
}

TEST(ObjectValues, IntegersRoundHalfEvenAndOverflow) {
    std::int32_t n = 0;
    EXPECT_EQ(toInt32(Value(std::string("2,5")), n), 0);
    EXPECT_EQ(n, 2);
    EXPECT_EQ(toInt32(Value(std::string("3,5")), n), 0);
    EXPECT_EQ(n, 4);
    EXPECT_EQ(toInt32(Value(std::string("3000000000")), n), automation_error::Overflow);
    EXPECT_EQ(toInt32(Value(std::string("drei")), n), automation_error::TypeMismatch);
    bool b = false;
    EXPECT_EQ(toBoolean(Value(std::string("wahr")), b), 0);
    EXPECT_TRUE(b);
    EXPECT_EQ(toBoolean(Value(std::string("0")), b), 0);
    EXPECT_FALSE(b);
    EXPECT_EQ(toBoolean(Value(std::string("vielleicht")), b), automation_error::TypeMismatch);
}

// An object whose default member gives another object converts through both defaults; one
// that gives itself is cut off instead of recursing for ever.
class Chain final : public AutomationObject {
  public:
    explicit Chain(ObjectRef n) : next(std::move(n)) {}
    InvokeResult invoke(std::string_view member, InvokeKind, Arguments&) override {
        if (!member.empty()) return InvokeResult::fail(automation_error::NoSuchMember);
        InvokeResult r;
        r.value = next ? Value(next) : Value(std::string("Ende"));
        return r;
    }
    std::string typeName() const override { return "Chain"; }
    ObjectRef next;
};

TEST(ObjectValues, ObjectsConvertThroughTheirDefaultMember) {
    auto inner = std::make_shared<Chain>(nullptr);
    EXPECT_EQ(textOf(Value(ObjectRef(std::make_shared<Chain>(inner)))), "Ende");
    auto loop = std::make_shared<Chain>(nullptr);
    loop->next = loop;
    EXPECT_EQ(textOf(Value(ObjectRef(loop))), std::nullopt);
    loop->next.reset();  // break the cycle for the leak checker
}

struct Counter {
    int value = 0;
};

InvokeResult getValue(Counter& c, Arguments&) {
    InvokeResult r;
    r.value = Value(c.value);
    return r;
}
InvokeResult addTo(Counter& c, Arguments& a) {
    std::int32_t n = 0;
    if (const int e = toInt32(a[0], n)) return InvokeResult::fail(e);
    c.value += n;
    return {};
}

TEST(MemberTable, NamesIgnoreCaseAndWrongKindsOrCountsFail) {
    const MemberTable<Counter> table = {
        {"Value", getValue, nullptr, nullptr, nullptr, 0, 0},
        {"Add", nullptr, addTo, nullptr, nullptr, 1, 1},
    };
    Counter c;
    struct Row {
        const char* member;
        InvokeKind kind;
        Arguments args;
        int error;
    } rows[] = {
        {"ADD", InvokeKind::Method, {Value(std::string("3"))}, 0},
        {"add", InvokeKind::Method, {}, automation_error::WrongArguments},
        {"Add", InvokeKind::Method, {Value(1), Value(2)}, automation_error::WrongArguments},
        {"Add", InvokeKind::PropertyGet, {Value(1)}, automation_error::NoSuchMember},
        {"Value", InvokeKind::PropertyLet, {Value(1)}, automation_error::NoSuchMember},
        {"Fehlt", InvokeKind::Method, {}, automation_error::NoSuchMember},
        {"", InvokeKind::PropertyGet, {}, automation_error::NoSuchMember},
        {"Add", InvokeKind::Method, {Value(std::string("x"))}, automation_error::TypeMismatch},
    };
    for (Row& r : rows) {
        InvokeResult result = table.invoke(c, r.member, r.kind, r.args);
        EXPECT_EQ(result.error.number, r.error) << r.member;
        if (r.error != 0) {
            EXPECT_FALSE(result.error.description.empty()) << r.member;
        }
    }
    Arguments none;
    EXPECT_EQ(table.invoke(c, "vAlUe", InvokeKind::PropertyGet, none).value.integer(), 3);
}

TEST(ClassRegistry, ProgIdsIgnoreCaseAndVersionSuffixes) {
    struct Row {
        const char* progId;
        const char* key;
    } keys[] = {
        {"Scripting.Dictionary", "SCRIPTING.DICTIONARY"},
        {"scripting.dictionary.1", "SCRIPTING.DICTIONARY"},
        {"MSXML2.DOMDocument.6.0", "MSXML2.DOMDOCUMENT"},
        {"WinHttp.WinHttpRequest.5.1", "WINHTTP.WINHTTPREQUEST"},
        {"Shell.Application", "SHELL.APPLICATION"},
        {"X.1", "X.1"},  // a number right after the first component is a name
        {" WScript.Shell ", "WSCRIPT.SHELL"},
    };
    for (const Row& r : keys) EXPECT_EQ(progIdKey(r.progId), r.key) << r.progId;

    ObjectWorld world{ObjectServices{}};
    for (const char* id : {"Scripting.Dictionary", "SCRIPTING.DICTIONARY.1",
                           "Scripting.FileSystemObject", "WScript.Shell", "WScript.Network"}) {
        InvokeResult r = world.create(id);
        EXPECT_TRUE(r.ok()) << id;
        EXPECT_TRUE(r.value.object()) << id;
    }
    for (const char* id : {"Excel.Application", "Word.Application", "", "Scripting"}) {
        EXPECT_EQ(world.create(id).error.number, automation_error::CannotCreate) << id;
    }
}

TEST(ClassRegistry, RunningInstancesOnlyForClassesWithOnePerUser) {
    ObjectWorld world{ObjectServices{}};
    InvokeResult first = world.running("WScript.Shell");
    InvokeResult second = world.running("wscript.shell");
    ASSERT_TRUE(first.ok());
    EXPECT_EQ(first.value.object(), second.value.object());
    EXPECT_NE(world.create("WScript.Shell").value.object(), first.value.object());
    for (const char* id : {"Scripting.Dictionary", "Word.Application", "Unbekannt.Klasse"})
        EXPECT_EQ(world.running(id).error.number, automation_error::CannotCreate) << id;
}

}  // namespace
}  // namespace orbek
