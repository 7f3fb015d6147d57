// DLL calls against libc, the project's test library and the Win32 stand-ins: values handed by
// value and by address, written back to variables of every kind, the library table and the
// reports for missing libraries and functions.
#include "sys/dll_calls.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "interp/runtime.h"
#include "platform/ini_profile.h"
#include "support/test_support.h"
#include "sys/dll_state.h"
#include "vars/variables.h"

namespace orbek::test {
namespace {

const std::string kTestLib = std::string(ORBEK_BINARY_DIR) + "/liborbek_testlib.so";

class DllCalls : public ::testing::Test {
  protected:
    RuntimeFixture f;
    Runtime& rt = *f.rt;
    std::string call(const std::string& text) { return DllCallText(rt, text); }
    std::string lib(const std::string& rest) { return call(kTestLib + ";" + rest); }
};

TEST_F(DllCalls, LibcByValue) {
    EXPECT_EQ(call("libc.so.6;strlen;\"hallo\""), "5");
    EXPECT_EQ(call("libc.so.6;abs;-17"), "17");
    EXPECT_EQ(call("libc.so.6;abs;-2.5"), "2");  // halves go to the even neighbour
    EXPECT_EQ(call("libc.so.6;getpid"), std::to_string(::getpid()));
    EXPECT_EQ(call("libc.so.6;strlen;\"\""), "0");
    EXPECT_TRUE(f.dialogs.shown.empty());
}

TEST_F(DllCalls, LibcWritesBackThroughVariables) {
    // strcpy writes into a buffer and over a text, which is then cut at the first NUL.
    call("libc.so.6;strcpy;B=20$;\"abc\"");
    EXPECT_EQ(GetVar(rt, "B"), "abc");
    call("libc.so.6;strcpy;T=\"zzzzz\";\"xy\"");
    EXPECT_EQ(GetVar(rt, "T"), "xy");
}

TEST_F(DllCalls, TestLibraryArgumentKinds) {
    const struct {
        const char* call;
        const char* result;
    } cases[] = {
        {"tl_triple16;-5%", "-15"},  // sign-extended 16-bit value
        {"tl_triple16;32767%", "98301"},
        {"tl_byte_plus;255!;1", "256"},  // a byte arrives unsigned
        {"tl_byte_plus;0!;-1", "-1"},
        {"tl_sum8;1;1;1;1;1;1;1;1", "36"},  // arguments beyond the registers
        {"tl_sum8;1;0;0;0;0;0;0;2", "17"},
        {"tl_fill;B=4$;8", "7"},  // 4$ is 8 bytes
    };
    for (const auto& c : cases) EXPECT_EQ(lib(c.call), c.result) << c.call;
    EXPECT_EQ(GetVar(rt, "B"), "Hallo W");
}

TEST_F(DllCalls, NumbersByAddressAreWrittenBackInTheirWidth) {
    EXPECT_EQ(lib("tl_double16;N=-300%"), "16");
    EXPECT_EQ(GetVar(rt, "N"), "-600");
    EXPECT_EQ(lib("tl_invert8;B=15!"), "8");
    EXPECT_EQ(GetVar(rt, "B"), "240");
    EXPECT_EQ(lib("tl_negate32;L=123456789"), "32");
    EXPECT_EQ(GetVar(rt, "L"), "-123456789");
    EXPECT_EQ(lib("tl_upper;S=\"ab c\""), "4");
    EXPECT_EQ(GetVar(rt, "S"), "AB C");
}

TEST_F(DllCalls, RawTextComesBackWholeAndTextIsCutAtNul) {
    lib("tl_binary;R=xzzzz?");
    EXPECT_EQ(GetVar(rt, "R"), std::string("A\0Bz", 4));
    lib("tl_binary;T=\"zzzz\"");
    EXPECT_EQ(GetVar(rt, "T"), "A");
}

TEST_F(DllCalls, ValuesThatDoNotFitTheirKindCallNothing) {
    for (const char* c : {"tl_counter;70000%", "tl_counter;256!", "tl_counter;-1!",
                          "tl_counter;4294967295", "tl_counter;40000$"})
        EXPECT_EQ(lib(c), "") << c;
    EXPECT_EQ(lib("tl_counter"), "1");  // none of the calls above reached the function
}

TEST_F(DllCalls, LibraryStaysLoadedAndIsReusedInAnyLetterCase) {
    EXPECT_EQ(call("libc.so.6;abs;1"), "1");
    EXPECT_EQ(call("LIBC.SO.6;abs;1"), "1");  // the entry of the first spelling is reused
    EXPECT_EQ(rt.dll->libraries.size(), 1u);
    EXPECT_EQ(lib("tl_counter"), "1");
    EXPECT_EQ(lib("tl_counter"), "2");
    const std::size_t entries = rt.dll->libraries.size();
    EXPECT_EQ(call("kernel32;GetTickCount").empty(), false);
    EXPECT_EQ(call("KERNEL32;GetCurrentProcessId"), std::to_string(::getpid()));
    EXPECT_EQ(rt.dll->libraries.size(), entries + 1);  // one entry for both spellings
    call("kernel32.dll;GetCurrentProcessId");
    EXPECT_EQ(rt.dll->libraries.size(), entries + 2);  // with the extension: a second entry
}

TEST_F(DllCalls, FreeDllEmptiesTheEntryAndFreeAllEmptiesTheTable) {
    lib("tl_counter");
    ASSERT_EQ(rt.dll->libraries.size(), 1u);
    FreeDll(rt, kTestLib);
    EXPECT_EQ(rt.dll->libraries.size(), 1u);
    EXPECT_TRUE(rt.dll->libraries[0].path.empty());
    EXPECT_FALSE(rt.dll->libraries[0].loaded());
    call("kernel32;GetTickCount");
    lib("tl_counter");
    FreeAllDlls(rt, false);
    for (const DllLibrary& e : rt.dll->libraries) EXPECT_FALSE(e.loaded());
    FreeAllDlls(rt, true);
    EXPECT_TRUE(rt.dll->libraries.empty());
}

TEST_F(DllCalls, MissingLibraryAndFunctionGiveTheirReports) {
    f.dialogs.answer(5);
    f.dialogs.answer(5);
    EXPECT_EQ(call("gibtsnicht.dll;Foo;1"), "");
    EXPECT_EQ(call("user32;Fooo"), "");
    ASSERT_EQ(f.dialogs.shown.size(), 2u);
    EXPECT_EQ(f.dialogs.shown[0].box.title, "LoadLibrary");
    EXPECT_EQ(f.dialogs.shown[0].box.text.substr(0, 16), "Die Bibliothek\r\n");
    EXPECT_NE(f.dialogs.shown[0].box.text.find("gibtsnicht.dll\r\n konnte nicht geladen werden"),
              std::string::npos);
    EXPECT_EQ(f.dialogs.shown[1].box.title, "GetProcAddress");
    EXPECT_EQ(f.dialogs.shown[1].box.text.substr(0, 38), "Funktion Foooin user32 nicht gefunden");
}

TEST_F(DllCalls, AFaultInsideTheFunctionIsReportedAndTheRunGoesOn) {
    f.dialogs.answer(5);
    // strlen takes the script's number for an address; the fault ends the call, not the runtime.
    EXPECT_EQ(call("libc.so.6;strlen;1234"), "");
    ASSERT_EQ(f.dialogs.shown.size(), 1u);
    EXPECT_NE(f.dialogs.shown[0].box.text.find("strlen"), std::string::npos);
    EXPECT_EQ(call("libc.so.6;strlen;\"abc\""), "3");
}

TEST_F(DllCalls, OnlyALibraryCallsNothing) {
    EXPECT_EQ(call("libc.so.6"), "");
    EXPECT_TRUE(rt.dll->libraries.empty());
}

TEST_F(DllCalls, CallDllExportHandsTextsAndReadsThemBackWhole) {
    std::vector<DllValue> values = {std::string("abc")};
    EXPECT_EQ(CallDllExport(rt, kTestLib, "tl_upper", values), 3);
    EXPECT_EQ(std::get<std::string>(values[0]), "ABC");
    values = {std::int32_t{-4}};
    EXPECT_EQ(CallDllExport(rt, kTestLib, "tl_triple16", values), -12);
}

}  // namespace
}  // namespace orbek::test
