// End to end: the built executable finds, loads and runs scripts, headless.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdint>

#include "e2e/e2e_support.h"

namespace orbek::test {
namespace {

bool contains(const std::string& s, const std::string& part) {
    return s.find(part) != std::string::npos;
}

TEST(StartupE2E, RunsAScriptAndLogsItsBox) {
    TempDir dir;
    writeScript(dir.file("hallo.ob3"), "^Hallo\n°1.3\nMeldung\tHallo Welt|IN\n");
    RunResult r = runOrbek(dir, "hallo");
    ASSERT_EQ(r.dialogs.size(), 1u) << r.log;
    EXPECT_EQ(r.dialogs[0],
              "{\"kind\":\"message\",\"title\":\"Info\",\"text\":\"Hallo Welt\","
              "\"icon\":\"information\",\"buttons\":\"ok\",\"answer\":1}");
    EXPECT_EQ(r.exitCode, 0);
}

TEST(StartupE2E, LoaderFailureBoxes) {
    TempDir dir;
    writeFile(dir.file("kaputt.ob3"), "3\tkein Titel\r\n");
    writeScript(dir.file("neu.ob3"), "^Neu\n°2.0\nMeldung\tx|N\n");
    struct Row {
        const char* args;
        const char* title;
        const char* text;
        const char* icon;
    } rows[] = {
        {"fehlt", "Ladefehler", "Skript\\r\\nfehlt.OB3\\r\\nnicht gefunden!", "warning"},
        {"kaputt.ob3", "Fehler", "Ungültige Skriptdatei!\\r\\nkaputt.ob3", "warning"},
        {"neu.ob3", "Ungültige Dateiversion (zu hoch: 2)", "Skript wird nicht geladen!", "error"},
        {"", "Orbek 3.0-Laufzeitumgebung", "Aufruf nur mit Angabe eines Orbek-Skripts!", "error"},
    };
    for (const Row& row : rows) {
        RunResult r = runOrbek(dir, row.args);
        ASSERT_EQ(r.dialogs.size(), 1u) << row.args << r.log;
        EXPECT_TRUE(contains(r.dialogs[0], std::string("\"title\":\"") + row.title + "\""))
            << r.dialogs[0];
        EXPECT_TRUE(contains(r.dialogs[0], std::string("\"text\":\"") + row.text + "\""))
            << r.dialogs[0];
        EXPECT_TRUE(contains(r.dialogs[0], std::string("\"icon\":\"") + row.icon + "\""))
            << r.dialogs[0];
    }
}

TEST(StartupE2E, StartLabelAndDisabledLine) {
    TempDir dir;
    writeScript(
        dir.file("s.ob3"),
        "^S\n°1.3\nMeldung\tvorher|N\nMarke\tstart\n-- Meldung\taus|N\nMeldung\tnachher|N\n");
    RunResult r = runOrbek(dir, "/Gstart s");
    ASSERT_EQ(r.dialogs.size(), 1u) << r.log;
    EXPECT_TRUE(contains(r.dialogs[0], "nachher"));
    // A label that is not there ends the run at once.
    r = runOrbek(dir, "/Gnirgends s");
    EXPECT_EQ(r.dialogs.size(), 0u) << r.log;
}

TEST(StartupE2E, AutorunInTheCurrentFolder) {
    TempDir dir;
    writeScript(dir.file("AUTORUN.OB3"), "^Auto\n°1.3\nMeldung\tautomatisch|N\n");
    RunResult r = runOrbek(dir, "");
    ASSERT_EQ(r.dialogs.size(), 1u) << r.log;
    EXPECT_TRUE(contains(r.dialogs[0], "automatisch"));
}

TEST(StartupE2E, LinuxAbsolutePathIsAScriptNotASwitch) {
    TempDir dir;
    writeScript(dir.file("voll.ob3"), "^V\n°1.3\nMeldung\tabsolut|N\n");
    RunResult r = runOrbek(dir, dir.file("voll.ob3"));
    ASSERT_EQ(r.dialogs.size(), 1u) << r.log;
    EXPECT_TRUE(contains(r.dialogs[0], "absolut"));
}

TEST(StartupE2E, CancelledMessageEndsTheScript) {
    TempDir dir;
    writeScript(dir.file("c.ob3"), "^C\n°1.3\nMeldung\terste\nMeldung\tzweite|N\n");
    RunResult r = runOrbek(dir, "c", "2\n");
    ASSERT_EQ(r.dialogs.size(), 1u) << r.log;
    r = runOrbek(dir, "c", "1\n");
    EXPECT_EQ(r.dialogs.size(), 2u) << r.log;
}

TEST(StartupE2E, AttachedScriptInACopyOfTheRuntime) {
    TempDir dir;
    std::string exe = readFile(orbekExe());
    ASSERT_FALSE(exe.empty());
    const std::string script = compiled("^Angehängt\n°1.3\nMeldung\teigenständig|N\n");
    const auto start = static_cast<std::uint32_t>(exe.size() + 1);
    std::string trailer(4, '\0');
    for (int i = 0; i < 4; ++i)
        trailer[static_cast<std::size_t>(i)] = static_cast<char>((start >> (8 * i)) & 0xFF);
    exe += script + "\r\n" + trailer + "OB3";
    const std::string copy = dir.file("spiel");
    writeFile(copy, exe);
    ::chmod(copy.c_str(), 0755);
    // The command line is ignored: "/V" and a file name are not interpreted.
    RunResult r = runOrbek(dir, "/V nichtda.ob3", "", copy);
    ASSERT_EQ(r.dialogs.size(), 1u) << r.log;
    EXPECT_TRUE(contains(r.dialogs[0], "eigenständig")) << r.dialogs[0];
}

TEST(StartupE2E, MalformedScriptFilesAreRefusedOrRun) {
    TempDir dir;
    const std::string cases[] = {
        std::string("\0\0\0\0", 4),
        "^",
        "^T\r\nV3\r\n\xFF\xFF\xFF",
        "\xB0"
        "9\r\n^T\r\n3\tx\r\n",
        "^T\r\n3\t[[[[[[\r\n",
        "^T\r\n-- \r\n",
        std::string(70000, 'x'),
    };
    int i = 0;
    for (const std::string& c : cases) {
        const std::string name = "m" + std::to_string(i++) + ".ob3";
        writeFile(dir.file(name), c);
        RunResult r = runOrbek(dir, name);
        EXPECT_GE(r.exitCode, 0) << name;  // never killed by a signal
        EXPECT_LT(r.exitCode, 128) << name;
    }
}

}  // namespace
}  // namespace orbek::test
