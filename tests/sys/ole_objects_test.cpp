// The OLEOBJEKT table of a run: previews touch no object, and the end of the run releases every
// object the script still holds.
#include "sys/ole_objects.h"

#include <gtest/gtest.h>

#include "interp/program_end.h"
#include "support/test_support.h"
#include "sys/ipc_state.h"
#include "vars/subst.h"

namespace orbek {
namespace {

TEST(OleObjectTable, PreviewSubstitutionCallsNoObject) {
    test::RuntimeFixture f;
    Runtime& rt = *f.rt;
    writeOleObject(rt, "OLEOBJEKT(D)", "Scripting.Dictionary");
    EXPECT_EQ(DoSubst(rt, "<[OLEOBJEKT.D.Add a,1]>", 1), "<>");
    EXPECT_EQ(DoSubst(rt, "[OLEOBJEKT.D.Count]", 1), "");
    EXPECT_EQ(DoSubst(rt, "[OLEOBJEKT.D.Count]"), "0");
    EXPECT_EQ(DoSubst(rt, "[OLEOBJEKT.D.Add a,1][OLEOBJEKT.D.Count]"), "1");
    EXPECT_TRUE(f.dialogs.shown.empty());
}

TEST(OleObjectTable, TheEndOfTheRunReleasesEveryObject) {
    test::RuntimeFixture f;
    Runtime& rt = *f.rt;
    writeOleObject(rt, "OLEOBJEKT(D)", "Scripting.Dictionary");
    writeOleObject(rt, "OLEOBJEKT.SH.GET!", "WScript.Shell");
    std::weak_ptr<AutomationObject> dict = oleObjects(rt).objects.at("D");
    std::weak_ptr<AutomationObject> shell = oleObjects(rt).objects.at("SH");
    ASSERT_FALSE(dict.expired());
    ProgramEnd(rt, endkind::Plain);
    EXPECT_TRUE(dict.expired());
    EXPECT_TRUE(shell.expired());  // the shared instance too
}

}  // namespace
}  // namespace orbek
