// The Sound command's beeps and the stand-ins that fill Windows structures, on a runtime
// without windows.
#include <gtest/gtest.h>

#include <cstring>

#include "support/test_support.h"
#include "sys/dll_calls.h"
#include "sys/media_beep.h"
#include "sys/media_state.h"
#include "vars/variables.h"

namespace orbek::test {
namespace {

int beepsOf(Runtime& rt, BeepKind k) { return rt.media->beeps[static_cast<int>(k)]; }

TEST(SoundCommand, BeepsEndTheCommandAndMissingFilesBeep) {
    TempDir dir;
    ScopedEnv env;
    env.set("ORBEK_WINDIR", dir.path());
    RuntimeFixture f;
    f.load(
        "^S\n°1.3\n"
        "Sound\t|B'E'\n"
        "Sound\tx.wav|B'A' F\n"
        "Sound\t|B'H'\n"
        "Sound\t|B'Q'\n"
        "Sound\t|B'z'\n"
        "Sound\t" +
        dir.file("gibtsnicht") + "|F\n");
    f.run();
    Runtime& rt = *f.rt;
    EXPECT_EQ(beepsOf(rt, BeepKind::Exclamation), 1);
    EXPECT_EQ(beepsOf(rt, BeepKind::Information), 1);
    EXPECT_EQ(beepsOf(rt, BeepKind::Error), 1);
    EXPECT_EQ(beepsOf(rt, BeepKind::Question), 1);
    EXPECT_EQ(beepsOf(rt, BeepKind::Plain), 2);  // the unknown kind and the missing file
    EXPECT_TRUE(f.dialogs.shown.empty());
}

TEST(StandInStructures, VersionInfoAndDiskSpaceFillTheCallersBytes) {
    RuntimeFixture f;
    Runtime& rt = *f.rt;
    EXPECT_EQ(DllCallText(rt, "kernel32;GetVersionExA;V=x" + std::string(148, 'a') + "?"), "1");
    const std::string v = GetVar(rt, "V");
    ASSERT_EQ(v.size(), 148u);
    std::uint32_t fields[5];
    std::memcpy(fields, v.data(), sizeof fields);
    EXPECT_EQ(fields[0], 148u);
    EXPECT_EQ(fields[1], 6u);
    EXPECT_EQ(fields[2], 2u);
    EXPECT_EQ(fields[3], 9200u);
    EXPECT_EQ(fields[4], 2u);
    // Too small a structure is refused, nothing is written past it.
    EXPECT_EQ(DllCallText(rt, "kernel32;GetVersionExA;K=xabc?"), "0");
    EXPECT_EQ(GetVar(rt, "K"), "abc");
    EXPECT_EQ(DllCallText(rt, "kernel32;GetLastError"), "87");

    EXPECT_EQ(DllCallText(rt, "kernel32;GetDiskFreeSpaceExA;\"/\";A=x12345678?;0;T=x12345678?"),
              "1");
    std::uint64_t avail = 0, total = 0;
    std::memcpy(&avail, GetVar(rt, "A").data(), 8);
    std::memcpy(&total, GetVar(rt, "T").data(), 8);
    EXPECT_GT(total, 0u);
    EXPECT_LE(avail, total);
}

TEST(StandInStructures, ANumberIsNeverTakenForAnAddress) {
    RuntimeFixture f;
    Runtime& rt = *f.rt;
    // The script hands numbers where addresses belong: nothing is read or written through them.
    EXPECT_EQ(DllCallText(rt, "kernel32;lstrlenA;12345"), "0");
    EXPECT_EQ(DllCallText(rt, "kernel32;RtlMoveMemory;4096;8192;100"), "0");
    EXPECT_EQ(DllCallText(rt, "kernel32;GetWindowsDirectoryA;4096;260"), "0");
    EXPECT_EQ(DllCallText(rt, "kernel32;RtlMoveMemory;D=3$;\"abcdefgh\";1000"), "0");
    EXPECT_EQ(GetVar(rt, "D"), "abcdef");  // cut to the destination's six bytes
    EXPECT_TRUE(f.dialogs.shown.empty());
}

TEST(StandInStructures, MessageBeepUsesTheIconsSound) {
    RuntimeFixture f;
    Runtime& rt = *f.rt;
    DllCallText(rt, "user32;MessageBeep;48");
    DllCallText(rt, "user32;MessageBeep;-1");
    EXPECT_EQ(beepsOf(rt, BeepKind::Exclamation), 1);
    EXPECT_EQ(beepsOf(rt, BeepKind::Plain), 1);
}

}  // namespace
}  // namespace orbek::test
