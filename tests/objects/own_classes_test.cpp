// The own classes through the object interface: Dictionary, FileSystemObject with its items and
// text streams, WScript.Shell and WScript.Network.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "objects/class_registry.h"
#include "objects/fso_paths.h"
#include "objects/value_convert.h"
#include "platform/file_attributes.h"
#include "platform/process_spawn.h"
#include "support/test_support.h"

namespace orbek {
namespace {

// Objects keep a reference to their world's services, so every world lives to the end.
ObjectRef make(const char* progId, ObjectServices services = {}) {
    static std::vector<std::unique_ptr<ObjectWorld>> worlds;
    worlds.push_back(std::make_unique<ObjectWorld>(std::move(services)));
    InvokeResult r = worlds.back()->create(progId);
    EXPECT_TRUE(r.ok()) << progId;
    return r.value.object();
}

InvokeResult call(const ObjectRef& o, std::string_view member, InvokeKind kind,
                  std::initializer_list<Value> args = {}) {
    Arguments a(args);
    return o->invoke(member, kind, a);
}

std::string text(const ObjectRef& o, std::string_view member,
                 std::initializer_list<Value> args = {}) {
    InvokeResult r = call(o, member, InvokeKind::Method, args);
    if (!r.ok()) r = call(o, member, InvokeKind::PropertyGet, args);
    EXPECT_TRUE(r.ok()) << member << ": " << r.error.number;
    return valueText(r.value);
}

// Script texts are cp1252; the literals here are UTF-8.
Value t(const char* s) { return Value(test::cp(s)); }

TEST(Dictionary, KeysItemsAndTheirErrors) {
    ObjectRef d = make("Scripting.Dictionary");
    EXPECT_TRUE(call(d, "Add", InvokeKind::Method, {t("a"), t("Apfel")}).ok());
    EXPECT_TRUE(call(d, "add", InvokeKind::Method, {t("b"), t("Birne")}).ok());
    EXPECT_EQ(call(d, "Add", InvokeKind::Method, {t("a"), t("x")}).error.number,
              automation_error::KeyInUse);
    EXPECT_EQ(text(d, "Item", {t("a")}), "Apfel");
    EXPECT_EQ(text(d, "", {t("b")}), "Birne");         // Item is the default member
    EXPECT_EQ(text(d, "Exists", {t("A")}), "Falsch");  // binary compare by default
    EXPECT_EQ(text(d, "Count"), "2");
    // Reading a missing key adds it, empty.
    EXPECT_EQ(text(d, "Item", {t("c")}), "");
    EXPECT_EQ(text(d, "Count"), "3");
    EXPECT_TRUE(call(d, "Item", InvokeKind::PropertyLet, {t("c"), t("Kirsche")}).ok());
    EXPECT_TRUE(call(d, "Key", InvokeKind::PropertyLet, {t("c"), t("k")}).ok());
    EXPECT_EQ(text(d, "Item", {t("k")}), "Kirsche");
    EXPECT_EQ(call(d, "Key", InvokeKind::PropertyLet, {t("k"), t("a")}).error.number,
              automation_error::KeyInUse);
    EXPECT_EQ(call(d, "Remove", InvokeKind::Method, {t("fehlt")}).error.number,
              automation_error::ElementNotFound);
    // The keys keep the order they were added in.
    InvokeResult keys = call(d, "Keys", InvokeKind::Method);
    ASSERT_EQ(keys.value.array().size(), 3u);
    EXPECT_EQ(keys.value.array()[2].text(), "k");
    EXPECT_TRUE(call(d, "Remove", InvokeKind::Method, {t("a")}).ok());
    EXPECT_EQ(valueText(call(d, "Items", InvokeKind::Method).value.array()[0]), "Birne");
    // The compare mode changes only while the dictionary is empty.
    EXPECT_EQ(call(d, "CompareMode", InvokeKind::PropertyLet, {t("1")}).error.number,
              automation_error::InvalidCall);
    EXPECT_TRUE(call(d, "RemoveAll", InvokeKind::Method).ok());
    EXPECT_TRUE(call(d, "CompareMode", InvokeKind::PropertyLet, {t("1")}).ok());
    EXPECT_TRUE(call(d, "Add", InvokeKind::Method, {t("Öl"), t("1")}).ok());
    EXPECT_EQ(text(d, "Exists", {t("öL")}), "Wahr");
    // A number and the same digits as text are two keys.
    EXPECT_TRUE(call(d, "Add", InvokeKind::Method, {Value(1), t("Zahl")}).ok());
    EXPECT_TRUE(call(d, "Add", InvokeKind::Method, {t("1"), t("Text")}).ok());
    EXPECT_EQ(text(d, "Item", {Value(1)}), "Zahl");
}

TEST(FileSystemObject, PathTexts) {
    ObjectRef fso = make("Scripting.FileSystemObject");
    struct Row {
        const char* member;
        const char* path;
        const char* result;
    } rows[] = {
        {"GetFileName", "C:\\Daten\\Liste.txt", "Liste.txt"},
        {"GetFileName", "C:\\Daten\\", "Daten"},
        {"GetFileName", "C:\\", ""},
        {"GetBaseName", "C:\\Daten\\a.b.txt", "a.b"},
        {"GetExtensionName", "C:\\Daten\\a.b.txt", "txt"},
        {"GetExtensionName", "C:\\Daten\\ohne", ""},
        {"GetParentFolderName", "C:\\Daten\\Liste.txt", "C:\\Daten"},
        {"GetParentFolderName", "C:\\Daten", "C:\\"},
        {"GetParentFolderName", "C:\\", ""},
        {"GetParentFolderName", "/home/x/y", "/home/x"},
        {"GetDriveName", "c:\\x", "c:"},
        {"GetDriveName", "\\\\server\\freigabe\\x", "\\\\server\\freigabe"},
        {"GetDriveName", "/home/x", ""},
        {"GetAbsolutePathName", "C:\\a\\b\\..\\.\\c", "C:\\a\\c"},
        {"GetAbsolutePathName", "C:", "C:\\"},
        {"GetAbsolutePathName", "C:a/b", "C:\\a\\b"},
        {"GetAbsolutePathName", "/tmp/../etc//x", "/etc/x"},
    };
    for (const Row& r : rows)
        EXPECT_EQ(text(fso, r.member, {t(r.path)}), r.result) << r.member << " " << r.path;
    EXPECT_EQ(text(fso, "BuildPath", {t("C:\\Daten"), t("x.txt")}), "C:\\Daten\\x.txt");
    EXPECT_EQ(text(fso, "BuildPath", {t("C:\\Daten\\"), t("x.txt")}), "C:\\Daten\\x.txt");
    EXPECT_EQ(text(fso, "BuildPath", {t("C:"), t("x.txt")}), "C:x.txt");
    EXPECT_EQ(text(fso, "BuildPath", {t("/home"), t("x")}), "/home/x");
}

class FsoFiles : public ::testing::Test {
  protected:
    void SetUp() override {
        env.set("XDG_DATA_HOME", dir.path());
        ::mkdir((dir.path() + "/orbek").c_str(), 0777);
        ::mkdir((dir.path() + "/orbek/c").c_str(), 0777);
        fso = make("Scripting.FileSystemObject");
    }
    std::string cPath(const std::string& rel) { return dir.path() + "/orbek/c/" + rel; }

    test::TempDir dir;
    test::ScopedEnv env;
    ObjectRef fso;
};

TEST_F(FsoFiles, TextStreamsWriteReadAndAppend) {
    InvokeResult made = call(fso, "CreateTextFile", InvokeKind::Method, {t("C:\\Notiz.txt")});
    ASSERT_TRUE(made.ok()) << made.error.number;
    ObjectRef ts = made.value.object();
    EXPECT_TRUE(call(ts, "WriteLine", InvokeKind::Method, {t("Grüße")}).ok());
    EXPECT_TRUE(call(ts, "Write", InvokeKind::Method, {t("ohne Ende")}).ok());
    EXPECT_EQ(text(ts, "Line"), "2");
    EXPECT_EQ(call(ts, "ReadLine", InvokeKind::Method).error.number, automation_error::BadFileMode);
    EXPECT_TRUE(call(ts, "Close", InvokeKind::Method).ok());
    EXPECT_EQ(test::readFile(cPath("Notiz.txt")),
              "Gr\xFC\xDF"
              "e\r\nohne Ende");
    // An existing file is refused when overwrite is false.
    EXPECT_EQ(call(fso, "CreateTextFile", InvokeKind::Method, {t("c:\\notiz.TXT"), t("Falsch")})
                  .error.number,
              automation_error::FileExists);

    ObjectRef app =
        call(fso, "OpenTextFile", InvokeKind::Method, {t("C:\\NOTIZ.txt"), t("8")}).value.object();
    ASSERT_TRUE(app);
    call(app, "WriteBlankLines", InvokeKind::Method, {t("1")});
    app.reset();  // releasing the stream closes it
    ObjectRef in =
        call(fso, "OpenTextFile", InvokeKind::Method, {t("C:\\Notiz.txt")}).value.object();
    ASSERT_TRUE(in);
    EXPECT_EQ(text(in, "ReadLine"), test::cp("Grüße"));
    EXPECT_EQ(text(in, "AtEndOfStream"), "Falsch");
    EXPECT_EQ(text(in, "Read", {t("4")}), "ohne");
    EXPECT_EQ(text(in, "Column"), "5");
    EXPECT_EQ(text(in, "ReadAll"), " Ende\r\n");
    EXPECT_EQ(text(in, "AtEndOfStream"), "Wahr");
    EXPECT_EQ(call(in, "ReadLine", InvokeKind::Method).error.number,
              automation_error::PastEndOfFile);
    EXPECT_EQ(call(in, "Write", InvokeKind::Method, {t("x")}).error.number,
              automation_error::BadFileMode);

    EXPECT_EQ(call(fso, "OpenTextFile", InvokeKind::Method, {t("C:\\fehlt.txt")}).error.number,
              automation_error::FileNotFound);
    EXPECT_EQ(
        call(fso, "OpenTextFile", InvokeKind::Method, {t("C:\\Notiz.txt"), t("3")}).error.number,
        automation_error::InvalidCall);
    EXPECT_EQ(call(fso, "CreateTextFile", InvokeKind::Method, {t("C:\\kein\\x.txt")}).error.number,
              automation_error::PathNotFound);
}

TEST_F(FsoFiles, UnicodeStreamsKeepTheirByteOrderMark) {
    ObjectRef ts =
        call(fso, "CreateTextFile", InvokeKind::Method, {t("C:\\u.txt"), t("-1"), t("-1")})
            .value.object();
    ASSERT_TRUE(ts);
    call(ts, "Write", InvokeKind::Method, {t("Ä€")});
    ts.reset();
    EXPECT_EQ(test::readFile(cPath("u.txt")), std::string("\xFF\xFE\xC4\x00\xAC\x20", 6));
    ObjectRef in =
        call(fso, "OpenTextFile", InvokeKind::Method, {t("C:\\u.txt"), t("1"), t("0"), t("-2")})
            .value.object();
    ASSERT_TRUE(in);
    EXPECT_EQ(text(in, "ReadAll"), test::cp("Ä€"));
}

TEST_F(FsoFiles, FoldersFilesCopiesAndDeletes) {
    ObjectRef folder =
        call(fso, "CreateFolder", InvokeKind::Method, {t("C:\\Daten")}).value.object();
    ASSERT_TRUE(folder);
    EXPECT_EQ(call(fso, "CreateFolder", InvokeKind::Method, {t("c:\\daten")}).error.number,
              automation_error::FileExists);
    test::writeFile(cPath("Daten/Eins.txt"), "12345");
    test::writeFile(cPath("Daten/zwei.log"), "1");
    EXPECT_EQ(text(fso, "FileExists", {t("C:\\DATEN\\eins.TXT")}), "Wahr");
    EXPECT_EQ(text(fso, "FolderExists", {t("C:\\Daten\\Eins.txt")}), "Falsch");
    ObjectRef file =
        call(fso, "GetFile", InvokeKind::Method, {t("c:\\daten\\EINS.txt")}).value.object();
    ASSERT_TRUE(file);
    EXPECT_EQ(text(file, "Path"), "c:\\daten\\Eins.txt");
    EXPECT_EQ(text(file, "Name"), "Eins.txt");
    EXPECT_EQ(text(file, "Size"), "5");
    EXPECT_EQ(text(file, "Type"), "TXT-Datei");
    EXPECT_EQ(text(call(file, "ParentFolder", InvokeKind::PropertyGet).value.object(), "Name"),
              "Daten");
    EXPECT_EQ(text(call(folder, "Files", InvokeKind::PropertyGet).value.object(), "Count"), "2");
    EXPECT_EQ(call(fso, "GetFile", InvokeKind::Method, {t("C:\\Daten\\fehlt")}).error.number,
              automation_error::FileNotFound);
    EXPECT_EQ(call(fso, "GetFolder", InvokeKind::Method, {t("C:\\fehlt")}).error.number,
              automation_error::PathNotFound);

    // Wildcards copy into a folder; overwrite false refuses an existing file.
    call(fso, "CreateFolder", InvokeKind::Method, {t("C:\\Ziel")});
    EXPECT_TRUE(
        call(fso, "CopyFile", InvokeKind::Method, {t("C:\\Daten\\*.txt"), t("C:\\Ziel")}).ok());
    EXPECT_EQ(test::readFile(cPath("Ziel/Eins.txt")), "12345");
    EXPECT_EQ(call(fso, "CopyFile", InvokeKind::Method,
                   {t("C:\\Daten\\Eins.txt"), t("C:\\Ziel\\"), t("Falsch")})
                  .error.number,
              automation_error::FileExists);
    EXPECT_EQ(call(fso, "CopyFile", InvokeKind::Method, {t("C:\\Daten\\*.doc"), t("C:\\Ziel\\")})
                  .error.number,
              automation_error::FileNotFound);
    EXPECT_TRUE(
        call(fso, "MoveFile", InvokeKind::Method, {t("C:\\Daten\\zwei.log"), t("C:\\Ziel\\")})
            .ok());
    EXPECT_EQ(text(fso, "FileExists", {t("C:\\Ziel\\zwei.log")}), "Wahr");

    // A read-only file is deleted only with force.
    ASSERT_EQ(writeAttributes(cPath("Ziel/Eins.txt"), winattr::ReadOnly), 0);
    EXPECT_EQ(call(fso, "DeleteFile", InvokeKind::Method, {t("C:\\Ziel\\Eins.txt")}).error.number,
              automation_error::PermissionDenied);
    EXPECT_TRUE(
        call(fso, "DeleteFile", InvokeKind::Method, {t("C:\\Ziel\\Eins.txt"), t("Wahr")}).ok());
    EXPECT_TRUE(call(fso, "DeleteFolder", InvokeKind::Method, {t("C:\\Ziel")}).ok());
    EXPECT_EQ(text(fso, "FolderExists", {t("C:\\Ziel")}), "Falsch");
    // The drive root is never removed.
    EXPECT_FALSE(call(fso, "DeleteFolder", InvokeKind::Method, {t("C:\\")}).ok());
}

TEST_F(FsoFiles, DrivesOfTheDriveTable) {
    EXPECT_EQ(text(fso, "DriveExists", {t("c:")}), "Wahr");
    EXPECT_EQ(text(fso, "DriveExists", {t("Q")}), "Falsch");
    ObjectRef c = call(fso, "GetDrive", InvokeKind::Method, {t("C:\\")}).value.object();
    ASSERT_TRUE(c);
    EXPECT_EQ(text(c, "DriveLetter"), "C");
    EXPECT_EQ(text(c, "Path"), "C:");
    EXPECT_EQ(text(c, "IsReady"), "Wahr");
    EXPECT_NE(text(c, "TotalSize"), "0");
    EXPECT_EQ(text(call(c, "RootFolder", InvokeKind::PropertyGet).value.object(), "IsRootFolder"),
              "Wahr");
    EXPECT_EQ(call(fso, "GetDrive", InvokeKind::Method, {t("Q:")}).error.number,
              automation_error::DeviceUnavailable);
    ObjectRef drives = call(fso, "Drives", InvokeKind::PropertyGet).value.object();
    EXPECT_EQ(text(drives, "Count"), "2");  // C: and Z:
}

TEST(WScriptShell, EnvironmentAndRegistry) {
    test::TempDir dir;
    test::ScopedEnv env;
    env.set("XDG_DATA_HOME", dir.path());
    env.set("ORBEK_TESTWERT", "abc");
    ObjectRef sh = make("WScript.Shell");
    EXPECT_EQ(text(sh, "ExpandEnvironmentStrings", {t("x%orbek_testwert%y%UNBEKANNT_ORBEK%z%")}),
              "xabcy%UNBEKANNT_ORBEK%z%");
    ObjectRef proc =
        call(sh, "Environment", InvokeKind::PropertyGet, {t("Process")}).value.object();
    ASSERT_TRUE(proc);
    EXPECT_EQ(text(proc, "Item", {t("ORBEK_TESTWERT")}), "abc");
    EXPECT_TRUE(call(proc, "Item", InvokeKind::PropertyLet, {t("ORBEK_NEU"), t("1")}).ok());
    EXPECT_STREQ(std::getenv("ORBEK_NEU"), "1");
    call(proc, "Remove", InvokeKind::Method, {t("ORBEK_NEU")});
    EXPECT_EQ(std::getenv("ORBEK_NEU"), nullptr);
    EXPECT_EQ(call(sh, "Environment", InvokeKind::PropertyGet, {t("Anders")}).error.number,
              automation_error::InvalidCall);

    EXPECT_TRUE(
        call(sh, "RegWrite", InvokeKind::Method, {t("HKCU\\Software\\Orbek\\Name"), t("Wert")})
            .ok());
    EXPECT_TRUE(call(sh, "RegWrite", InvokeKind::Method,
                     {t("HKCU\\Software\\Orbek\\Zahl"), t("-2"), t("REG_DWORD")})
                    .ok());
    EXPECT_TRUE(
        call(sh, "RegWrite", InvokeKind::Method, {t("HKCU\\Software\\Orbek\\"), t("Standard")})
            .ok());
    EXPECT_EQ(text(sh, "RegRead", {t("HKEY_CURRENT_USER\\Software\\Orbek\\Name")}), "Wert");
    EXPECT_EQ(text(sh, "RegRead", {t("HKCU\\Software\\Orbek\\Zahl")}), "-2");
    EXPECT_EQ(text(sh, "RegRead", {t("HKCU\\Software\\Orbek\\")}), "Standard");
    EXPECT_EQ(call(sh, "RegWrite", InvokeKind::Method, {t("HKCU\\x\\y"), t("1"), t("REG_QWORD")})
                  .error.number,
              automation_error::TypeMismatch);
    EXPECT_EQ(call(sh, "RegRead", InvokeKind::Method, {t("HKXY\\a\\b")}).error.number,
              automation_error::InvalidCall);
    EXPECT_TRUE(call(sh, "RegDelete", InvokeKind::Method, {t("HKCU\\Software\\Orbek\\Name")}).ok());
    EXPECT_EQ(
        call(sh, "RegRead", InvokeKind::Method, {t("HKCU\\Software\\Orbek\\Name")}).error.number,
        automation_error::FileNotFound);
    EXPECT_TRUE(call(sh, "RegDelete", InvokeKind::Method, {t("HKCU\\Software\\Orbek\\")}).ok());
    EXPECT_FALSE(call(sh, "RegRead", InvokeKind::Method, {t("HKCU\\Software\\Orbek\\Zahl")}).ok());
}

TEST(WScriptShell, PopupAsksTheRuntimesDialogs) {
    test::RecordingDialogs dialogs;
    dialogs.answer(7);
    ObjectServices services;
    services.dialogs = &dialogs;
    ObjectRef sh = make("WScript.Shell", services);
    EXPECT_EQ(text(sh, "Popup", {t("Weiter?"), t("0"), t("Frage"), t("36")}), "7");
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].box.title, "Frage");
    EXPECT_EQ(dialogs.shown[0].box.buttons, DialogButtons::YesNo);
    EXPECT_EQ(dialogs.shown[0].box.icon, DialogIcon::Question);
    EXPECT_EQ(text(sh, "Popup", {t("Hallo")}), "1");
    EXPECT_EQ(dialogs.shown[1].box.title, "Windows Script Host");
}

// Exec's pipes, with a start hook that runs the named program directly.
TEST(WScriptShell, ExecConnectsTheProgramsPipes) {
    ObjectServices services;
    services.exec = [](std::string_view line, int in, int out, int err, int& error) {
        SpawnRequest r;
        const std::string text(line);
        const std::size_t blank = text.find(' ');
        r.program = text.substr(0, blank);
        if (blank != std::string::npos) r.args.push_back(text.substr(blank + 1));
        r.stdinFd = in;
        r.stdoutFd = out;
        r.stderrFd = err;
        const SpawnResult s = spawnProgram(r);
        error = s.error;
        return static_cast<int>(s.pid);
    };
    ObjectRef sh = make("WScript.Shell", services);
    ObjectRef cat = call(sh, "Exec", InvokeKind::Method, {t("/bin/cat")}).value.object();
    ASSERT_TRUE(cat);
    ObjectRef in = call(cat, "StdIn", InvokeKind::PropertyGet).value.object();
    ObjectRef out = call(cat, "StdOut", InvokeKind::PropertyGet).value.object();
    EXPECT_TRUE(call(in, "WriteLine", InvokeKind::Method, {t("Grüße")}).ok());
    EXPECT_TRUE(call(in, "Write", InvokeKind::Method, {t("zwei")}).ok());
    EXPECT_EQ(text(out, "ReadLine"), test::cp("Grüße"));
    call(in, "Close", InvokeKind::Method);
    EXPECT_EQ(text(out, "ReadAll"), "zwei");
    EXPECT_EQ(text(out, "AtEndOfStream"), "Wahr");
    EXPECT_EQ(call(out, "ReadLine", InvokeKind::Method).error.number,
              automation_error::PastEndOfFile);
    for (int i = 0; i < 100 && text(cat, "Status") == "0"; ++i) ::usleep(20000);
    EXPECT_EQ(text(cat, "Status"), "1");
    EXPECT_EQ(text(cat, "ExitCode"), "0");
    // Writing to a program that has ended fails instead of ending the runtime.
    EXPECT_FALSE(call(in, "Write", InvokeKind::Method, {t("x")}).ok());

    ObjectRef ls =
        call(sh, "Exec", InvokeKind::Method, {t("/bin/ls /gibt/es/nicht")}).value.object();
    ASSERT_TRUE(ls);
    ObjectRef err = call(ls, "StdErr", InvokeKind::PropertyGet).value.object();
    EXPECT_NE(text(err, "ReadAll"), "");
    for (int i = 0; i < 100 && text(ls, "Status") == "0"; ++i) ::usleep(20000);
    EXPECT_EQ(text(ls, "ExitCode"), "2");

    ObjectRef sleeper = call(sh, "Exec", InvokeKind::Method, {t("/bin/sleep 30")}).value.object();
    ASSERT_TRUE(sleeper);
    EXPECT_EQ(text(sleeper, "Status"), "0");
    call(sleeper, "Terminate", InvokeKind::Method);
    for (int i = 0; i < 100 && text(sleeper, "Status") == "0"; ++i) ::usleep(20000);
    EXPECT_EQ(text(sleeper, "Status"), "1");

    EXPECT_EQ(call(sh, "Exec", InvokeKind::Method, {t("/gibt/es/nicht")}).error.number,
              automation_error::FileNotFound);
}

}  // namespace
}  // namespace orbek
