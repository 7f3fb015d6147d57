// Opening documents through desktop files, and the stand-ins for Windows programs.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "platform/mime_associations.h"
#include "platform/program_equivalents.h"
#include "support/test_support.h"

namespace orbek {
namespace {

// A data folder with one MIME glob, one desktop file per Exec line, and a bin folder on PATH.
struct Desktop {
    test::TempDir dir;
    XdgFolders folders;
    Desktop() {
        ::mkdir(dir.file("data").c_str(), 0755);
        ::mkdir(dir.file("data/mime").c_str(), 0755);
        ::mkdir(dir.file("data/applications").c_str(), 0755);
        ::mkdir(dir.file("bin").c_str(), 0755);
        ::mkdir(dir.file("config").c_str(), 0755);
        test::writeFile(dir.file("data/mime/globs2"), "50:text/plain:*.txt\n");
        folders.data = {dir.file("data")};
        folders.config = {dir.file("config")};
        folders.path = {dir.file("bin")};
    }
    void program(const std::string& name) {
        test::writeFile(dir.file("bin/" + name), "");
        ::chmod(dir.file("bin/" + name).c_str(), 0755);
    }
    std::string desktopFile(const std::string& id, const std::string& exec) {
        const std::string path = dir.file("data/applications/" + id);
        test::writeFile(path, "[Desktop Entry]\nType=Application\nExec=" + exec + "\n");
        return path;
    }
    void defaultFor(const std::string& mime, const std::string& id) {
        test::writeFile(dir.file("config/mimeapps.list"),
                        "[Default Applications]\n" + mime + "=" + id + "\n");
    }
};

TEST(DesktopLaunch, FieldCodesBecomeTheDocument) {
    Desktop d;
    d.program("viewer");
    const std::string bin = d.dir.file("bin/viewer");
    struct Row {
        const char* exec;
        std::vector<std::string> args;
    } rows[] = {
        {"viewer %f", {bin, "/tmp/a b.txt"}},
        {"viewer --open=%u %i %c", {bin, "--open=/tmp/a b.txt"}},
        {"viewer %U", {bin, "/tmp/a b.txt"}},
        {"viewer", {bin, "/tmp/a b.txt"}},  // no field code: the document is appended
        {"viewer 100%% %F", {bin, "100%", "/tmp/a b.txt"}},
        {"env A=1 viewer \"two words\" %f", {bin, "two words", "/tmp/a b.txt"}},
        {"missing-program %f", {}},
    };
    for (const Row& r : rows) {
        const std::string file = d.desktopFile("v.desktop", r.exec);
        EXPECT_EQ(launchArguments(file, "/tmp/a b.txt", d.folders), r.args) << r.exec;
    }
}

TEST(ProgramEquivalents, TableThenPathThenNothing) {
    Desktop d;
    d.program("mousepad");
    d.program("gnome-calculator");
    d.program("my-editor");
    // notepad.exe: the first installed editor of the list …
    EXPECT_EQ(programEquivalent("NOTEPAD.EXE", d.folders), d.dir.file("bin/mousepad"));
    EXPECT_EQ(programEquivalent("C:\\WINDOWS\\notepad.exe", d.folders), d.dir.file("bin/mousepad"));
    // … unless the desktop names its own text editor.
    d.desktopFile("my-editor.desktop", "my-editor %F");
    d.defaultFor("text/plain", "my-editor.desktop");
    EXPECT_EQ(programEquivalent("notepad.exe", d.folders), d.dir.file("bin/my-editor"));
    EXPECT_EQ(programEquivalent("calc.exe", d.folders), d.dir.file("bin/gnome-calculator"));
    EXPECT_EQ(programEquivalent("mspaint.exe", d.folders), "");  // none installed
    EXPECT_EQ(programEquivalent("unknown.exe", d.folders), "");
    d.program("cmd");
    EXPECT_EQ(programEquivalent("cmd.exe", d.folders), "");  // never a shell
}

}  // namespace
}  // namespace orbek
