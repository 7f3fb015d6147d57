// Plain number comparisons decided directly: every value must be the evaluator's, and texts
// the direct way cannot read must be left to the evaluator.
#include "interp/quick_comparison.h"

#include <gtest/gtest.h>

#include "interp/conditions.h"
#include "interp/runtime.h"
#include "support/test_support.h"
#include "vars/evaluator.h"

namespace orbek {
namespace {

TEST(QuickComparison, AgreesWithTheEvaluator) {
    const char* texts[] = {
        "0=0",
        "-1=0",
        "0=-1",
        "-0=0",
        "-1=-1",
        "1<>2",
        "2<>2",
        "1<=1",
        "2<=1",
        "1>=1",
        "0>=1",
        "1<2",
        "2<1",
        "2>1",
        "1>2",
        "007=7",      // leading zeros
        "7=007,000",  // a decimal comma with zeros after it
        "1,5>1,4",
        "1,5=1,50",
        "-1,5<-1,4",
        "0,1=0,10000000000000001",
        "0,1234567890123454=0,1234567890123456",  // equal once rounded to 15 decimals
        "0,1234567890123449<0,1234567890123451",
        "999999999999999=999999999999999",
        "999999999999999<1000000000000000",
        "9007199254740993=9007199254740992",  // beyond a double's whole numbers
        "12345678901234567890>1",
        "  3=3  ",  // blanks at the ends
        "5=5",
        "5=6",
        "9>10",  // one-character sides are digit values
    };
    test::RuntimeFixture f;
    for (const char* t : texts) {
        double quick = 99;
        ASSERT_TRUE(quickComparison(t, quick)) << t;
        EXPECT_EQ(quick, Rechne(*f.rt, t)) << t;
    }
}

TEST(QuickComparison, LeavesOtherTextsToTheEvaluator) {
    const char* texts[] = {
        "",        "5",       "-1",         "5=",      "=5",    "5==5",     "5=<3",
        "5=>3",    "a=a",     "1 = 1",      "1+1=2",   "1=1+0", "1,=1",     ",5=0,5",
        "1,2,3=1", "1.5=1,5", "1e3=1000",   "&H10=16", "(1)=1", "1=1pixel", "\"1\"=1",
        "--1=1",   "1=--1",   "1'000=1000", "1<>",     "1#1",   "1!1",
    };
    for (const char* t : texts) {
        double quick = 99;
        EXPECT_FALSE(quickComparison(t, quick)) << t;
        EXPECT_EQ(quick, 99) << t;
    }
}

// A stop request makes every operator of the evaluator give 0; a condition under it is false.
TEST(QuickComparison, ConditionUnderAStopRequestStaysFalse) {
    test::RuntimeFixture f;
    EXPECT_EQ(NumericCondition(*f.rt, "0=0", -1), -1);
    f.rt->StopRequested = true;
    EXPECT_EQ(NumericCondition(*f.rt, "0=0", -1), 0);
}

}  // namespace
}  // namespace orbek
