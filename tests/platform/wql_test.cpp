// The WQL parser and its conditions over a small fixed class.
#include "platform/wql.h"

#include <gtest/gtest.h>

namespace orbek {
namespace {

// Each query breaks the grammar in one place: a missing or extra token, an unclosed quote or
// parenthesis, a backslash with nothing after it, an unknown operator, a LIKE or IS with a number,
// or a verb other than SELECT. parseWql must return false for every one.
TEST(Wql, MalformedQueriesAreRefused) {
    const char* bad[] = {
        "",
        "SELECT",
        "SELECT * FROM",
        "SELECT FROM Win32_Process",
        "SELECT Name, FROM Win32_Process",
        "SELECT *, Name FROM Win32_Process",
        "SELECT * Win32_Process",
        "SELECT * FROM Win32_Process WHERE",
        "SELECT * FROM Win32_Process WHERE Name =",
        "SELECT * FROM Win32_Process WHERE Name = 'offen",
        "SELECT * FROM Win32_Process WHERE (Name = 'a'",
        "SELECT * FROM Win32_Process WHERE Name = 'a')",
        "SELECT * FROM Win32_Process WHERE Name LIKE 5",
        "SELECT * FROM Win32_Process WHERE Name IS 5",
        "SELECT * FROM Win32_Process WHERE Name == 'a'",
        "SELECT * FROM Win32_Process WHERE Name = 'a' AND",
        "SELECT * FROM Win32_Process extra",
        "SELECT * FROM Win32_Process WHERE Name = 'a\\",
        "SELECT * FROM Win32_Process WHERE Name # 'a'",
        "DELETE FROM Win32_Process",
    };
    for (const char* q : bad) {
        WqlQuery query;
        EXPECT_FALSE(parseWql(q, query)) << q;
    }
    // Nesting deeper than any sensible query is refused instead of exhausting the stack.
    std::string deep =
        "SELECT * FROM X WHERE " + std::string(100000, '(') + "a=1" + std::string(100000, ')');
    WqlQuery query;
    EXPECT_FALSE(parseWql(deep, query));
    // Prefix NOTs nest without any parentheses, so the depth limit has to count them as well;
    // 100000 of them before "a=1" must be refused too.
    std::string nots = "SELECT * FROM X WHERE ";
    for (int i = 0; i < 100000; ++i) nots += "NOT ";
    EXPECT_FALSE(parseWql(nots + "a=1", query));
}

// Keywords are matched without regard to letter case, the class name is kept as written, and
// spaces around the comma are allowed. The same query object is parsed twice, so the second parse
// must replace the earlier property list and WHERE state.
TEST(Wql, PartsOfAQuery) {
    WqlQuery q;
    ASSERT_TRUE(parseWql("select Name , ProcessId from win32_process", q));
    EXPECT_EQ(q.className, "win32_process");
    EXPECT_EQ(q.properties, (std::vector<std::string>{"Name", "ProcessId"}));
    EXPECT_FALSE(q.where);
    ASSERT_TRUE(parseWql("SELECT * FROM Win32_Service WHERE State = 'Running'", q));
    EXPECT_TRUE(q.properties.empty());
    EXPECT_TRUE(q.where);
}

// Five properties whose order fixes the column order of each row. Name and Note take the default
// type, Id is Uint32 and On is Boolean. Tags carries true as a third argument, and the "Tags =
// 'y'" case shows that it is treated as an array.
WmiClass fixture() {
    using P = WmiProperty;
    return {"Test_Thing",
            {P{"Name"}, P{"Id", cim::Uint32}, P{"On", cim::Boolean}, P{"Tags", cim::String, true},
             P{"Note"}},
            nullptr};
}

// The names start with the distinct letters b, B and z, which identify the rows in the results.
// The first row has a null Note, the second an empty Tags list, and the third a null Tags.
std::vector<WmiRow> rows() {
    return {
        {WmiValue::text("bash"), WmiValue::number(9), WmiValue::truth(true),
         WmiValue::list({"x", "y"}), WmiValue::none()},
        {WmiValue::text("Bashful"), WmiValue::number(10), WmiValue::truth(false),
         WmiValue::list({}), WmiValue::text("n")},
        {WmiValue::text("zsh"), WmiValue::number(100), WmiValue::truth(true), WmiValue::none(),
         WmiValue::text("O'Neil")},
    };
}

// Each WHERE clause is parsed as a full SELECT on Test_Thing, and the first letter of Name is
// collected for every row that matches. For example, "Id > 9" rejects bash (9) but keeps Bashful
// (10) and zsh (100), which gives "Bz".
TEST(Wql, ConditionsSelectTheRightInstances) {
    struct Case {
        const char* where;
        std::string matched;  // one letter per row: first letters of the names, in order
    } cases[] = {
        {"Name = 'BASH'", "b"},  // texts ignore letter case
        {"Name <> 'bash'", "Bz"},
        {"Name != 'bash'", "Bz"},
        {"Id > 9", "Bz"},  // numbers compare as numbers, not texts
        {"Id >= 10 AND Id <= 99", "B"},
        {"9 < Id", "Bz"},    // literal first: the operator turns
        {"Id = '10'", "B"},  // a quoted number compares as text
        {"Id < 10 OR Name = 'zsh'", "bz"},
        {"NOT Id = 9", "Bz"},
        {"NOT (Id = 9 OR Id = 10)", "z"},
        {"Id = 9 OR Id = 10 AND Name = 'zsh'", "b"},  // AND binds before OR
        {"(Id = 9 OR Id = 10) AND Name = 'zsh'", ""},
        {"On = TRUE", "bz"},
        {"On = false", "B"},
        {"Name LIKE 'bash%'", "bB"},
        {"Name NOT LIKE 'bash%'", "z"},
        {"Name LIKE '_sh'", "z"},
        {"Name LIKE '[a-c]%'", "bB"},
        {"Name LIKE '[^b]%'", "z"},
        {"Note IS NULL", "b"},
        {"Note IS NOT NULL", "Bz"},
        {"Note = NULL", ""},    // comparisons with null are never true
        {"Note <> 'x'", "Bz"},  // nor are comparisons of a null value
        {"Note = 'O\\'Neil'", "z"},
        {"Tags = 'y'", "b"},  // an array matches by any element
        {"Unknown = 1", ""},
    };
    const WmiClass cls = fixture();
    for (const Case& c : cases) {
        WqlQuery q;
        ASSERT_TRUE(parseWql(std::string("SELECT * FROM Test_Thing WHERE ") + c.where, q))
            << c.where;
        std::string matched;
        for (const WmiRow& row : rows())
            if (wqlMatches(q, cls, row)) matched += row[0].items[0][0];
        EXPECT_EQ(matched, c.matched) << c.where;
    }
}

// % matches any run of characters, including none, and _ matches exactly one. Brackets hold a set,
// a range or a negated set, and letter case is ignored, as in "NOTE%". An unclosed bracket never
// matches. The last text has no b, so the twelve % signs can never produce a match.
TEST(Wql, LikePatterns) {
    struct Case {
        const char* text;
        const char* pattern;
        bool match;
    } cases[] = {
        {"notepad.exe", "%.exe", true},
        {"notepad.exe", "NOTE%", true},
        {"notepad.exe", "%pad%", true},
        {"notepad", "%pad%x", false},
        {"", "%", true},
        {"", "_", false},
        {"abc", "a_c", true},
        {"abc", "a_", false},
        {"a-b", "a[-]b", true},
        {"abc", "[", false},
        {"x", "[a-", false},
        {"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", "%a%a%a%a%a%a%a%a%a%a%a%a%b", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(wqlLike(c.text, c.pattern), c.match) << c.text << " " << c.pattern;
}

}  // namespace
}  // namespace orbek
