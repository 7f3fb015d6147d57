// The Windows file layer on a temporary tree: wildcards, attributes and read-only refusals,
// short names, the recycle bin, special folders, times, and the guards of delete, copy and
// rename.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "platform/atomic_file.h"
#include "platform/file_attributes.h"
#include "platform/file_times.h"
#include "platform/find_entries.h"
#include "platform/recycle_bin.h"
#include "platform/safe_file_ops.h"
#include "platform/shell_folders.h"
#include "platform/short_names.h"
#include "platform/win_path.h"
#include "support/test_support.h"

namespace orbek {
namespace {

// Points every folder the layer uses below one temporary folder, and restores the
// environment afterwards.
class FileLayer : public ::testing::Test {
  protected:
    void SetUp() override {
        for (const char* v : kVars) {
            const char* old = std::getenv(v);
            saved_.emplace_back(v, old ? std::optional<std::string>(old) : std::nullopt);
        }
        mk("home");
        mk("home/.config");
        mk("data");
        mk("c");
        ::setenv("HOME", dir.file("home").c_str(), 1);
        ::setenv("XDG_DATA_HOME", dir.file("data").c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", dir.file("home/.config").c_str(), 1);
        ::setenv("ORBEK_DRIVE_C", dir.file("c").c_str(), 1);
        ::setenv("ORBEK_WINDIR", "C:\\WINDOWS", 1);
    }
    void TearDown() override {
        detail::useAttributeFallbackOnly(false);
        for (const auto& [name, value] : saved_) {
            if (value)
                ::setenv(name.c_str(), value->c_str(), 1);
            else
                ::unsetenv(name.c_str());
        }
    }
    void mk(const std::string& rel) { ::mkdir(dir.file(rel).c_str(), 0755); }
    void put(const std::string& rel, const std::string& text = "x") {
        test::writeFile(dir.file(rel), text);
    }
    bool exists(const std::string& rel) {
        struct stat st {};
        return ::lstat(dir.file(rel).c_str(), &st) == 0;
    }

    static constexpr const char* kVars[] = {"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME",
                                            "ORBEK_DRIVE_C", "ORBEK_WINDIR"};
    test::TempDir dir;
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

std::string names(const std::vector<FoundEntry>& v) {
    std::string out;
    for (const FoundEntry& e : v) out += e.name + ",";
    return out;
}

TEST_F(FileLayer, WildcardFormsAndMasks) {
    mk("c/w");
    for (const char* f : {"a.txt", "B.TXT", "ab.tst", "noext", "c.md", "x.y.z"})
        put(std::string("c/w/") + f);
    mk("c/w/sub");
    put("c/w/secret.txt");
    ASSERT_EQ(writeAttributes(dir.file("c/w/secret.txt"), winattr::Hidden), 0);
    struct Case {
        const char* pattern;
        int mask;
        const char* expected;
    } cases[] = {
        {"C:\\w\\*", 0, "a.txt,ab.tst,B.TXT,c.md,noext,x.y.z,"},
        {"C:\\w\\*.*", 0,
         "a.txt,ab.tst,B.TXT,c.md,noext,x.y.z,"},  // "*.*" also takes names without "."
        {"C:\\w\\*.", 0, "noext,"},                // names without extension
        {"C:\\w\\?.txt", 0, "a.txt,B.TXT,"},       // one character, any case
        {"C:\\w\\a*.t?t", 0, "a.txt,ab.tst,"},
        {"c:\\W\\A.TXT", 0, "a.txt,"},                                 // plain name, case ignored
        {"C:\\w\\*.txt", winattr::Hidden, "a.txt,B.TXT,secret.txt,"},  // hidden only with its bit
        {"C:\\w\\", winattr::Folder, "a.txt,ab.tst,B.TXT,c.md,noext,sub,x.y.z,"},
        {"C:\\w\\*.z", 0, "x.y.z,"},
        {"C:\\w\\q*", 0, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(names(findEntries(c.pattern, c.mask)), c.expected) << c.pattern;
}

TEST_F(FileLayer, ReadOnlyIsRefusedEvenForRootInBothStores) {
    for (bool fallback : {false, true}) {
        SCOPED_TRACE(fallback ? "fallback store" : "extended attribute");
        detail::useAttributeFallbackOnly(fallback);
        put("c/ro.txt", "keep");
        put("c/src.txt", "new");
        const std::string ro = dir.file("c/ro.txt");
        ASSERT_EQ(writeAttributes(ro, winattr::ReadOnly | winattr::Hidden), 0);
        EXPECT_EQ(readAttributes(ro), winattr::ReadOnly | winattr::Hidden);
        EXPECT_EQ(removeEntry(ro), EACCES);
        EXPECT_EQ(copyFileSafe(dir.file("c/src.txt"), ro), EACCES);
        EXPECT_EQ(test::readFile(ro), "keep");
        // The owner's write bit goes with read-only, so other programs see it too.
        struct stat st {};
        ::stat(ro.c_str(), &st);
        EXPECT_EQ(st.st_mode & S_IWUSR, 0u);
        ASSERT_EQ(writeAttributes(ro, winattr::Normal), 0);
        EXPECT_EQ(readAttributes(ro), winattr::Normal);
        EXPECT_EQ(removeEntry(ro), 0);
        EXPECT_FALSE(exists("c/ro.txt"));
        removeEntry(dir.file("c/src.txt"));
    }
}

TEST_F(FileLayer, ArchiveBitComesBackWhenAFileChanges) {
    put("c/f.txt");
    const std::string f = dir.file("c/f.txt");
    EXPECT_EQ(readAttributes(f), winattr::Archive);  // new files count as changed
    writeAttributes(f, winattr::System);
    markChanged(f);
    EXPECT_EQ(readAttributes(f), winattr::System | winattr::Archive);
    mk("c/d");
    EXPECT_EQ(readAttributes(dir.file("c/d")), winattr::Folder);
    EXPECT_EQ(readAttributes(dir.file("c/none")), -1);
}

TEST_F(FileLayer, CopyOntoItselfNeverTruncates) {
    put("c/self.txt", "content");
    ASSERT_EQ(::link(dir.file("c/self.txt").c_str(), dir.file("c/hard.txt").c_str()), 0);
    ASSERT_EQ(::symlink(dir.file("c/self.txt").c_str(), dir.file("c/soft.txt").c_str()), 0);
    for (const char* to : {"c/self.txt", "c/hard.txt", "c/soft.txt"}) {
        EXPECT_EQ(copyFileSafe(dir.file("c/self.txt"), dir.file(to)), EBUSY) << to;
        EXPECT_EQ(test::readFile(dir.file("c/self.txt")), "content") << to;
    }
}

TEST_F(FileLayer, CopyReplacesAndKeepsWriteTime) {
    put("c/a.txt", "new data");
    put("c/b.txt", "old");
    const timespec past[2] = {{1000000000, 0}, {1000000000, 0}};
    ::utimensat(AT_FDCWD, dir.file("c/a.txt").c_str(), past, 0);
    ASSERT_EQ(copyFileSafe(dir.file("c/a.txt"), dir.file("c/b.txt")), 0);
    EXPECT_EQ(test::readFile(dir.file("c/b.txt")), "new data");
    struct stat st {};
    ::stat(dir.file("c/b.txt").c_str(), &st);
    EXPECT_EQ(st.st_mtim.tv_sec, 1000000000);
    EXPECT_EQ(copyFileSafe(dir.file("c/missing"), dir.file("c/b.txt")), ENOENT);
    EXPECT_EQ(test::readFile(dir.file("c/b.txt")), "new data");
}

TEST_F(FileLayer, DeletingLinksNeverTouchesTheirTargets) {
    mk("keep");
    put("keep/precious.txt");
    mk("c/tree");
    mk("c/tree/sub");
    put("c/tree/sub/f.txt");
    ASSERT_EQ(::symlink(dir.file("keep").c_str(), dir.file("c/tree/sub/link").c_str()), 0);
    ASSERT_EQ(::symlink(dir.file("keep").c_str(), dir.file("c/folderlink").c_str()), 0);

    EXPECT_EQ(removeEntry(dir.file("c/folderlink")), 0);  // the link goes
    EXPECT_FALSE(exists("c/folderlink"));
    EXPECT_TRUE(exists("keep/precious.txt"));

    EXPECT_EQ(removeTree(dir.file("c/tree"), false), 0);  // the walk does not go through links
    EXPECT_FALSE(exists("c/tree"));
    EXPECT_TRUE(exists("keep/precious.txt"));
}

TEST_F(FileLayer, DriveRootsAreNeverRemoved) {
    put("c/f.txt");
    EXPECT_TRUE(isDriveRoot(dir.file("c")));
    EXPECT_TRUE(isDriveRoot("/"));
    EXPECT_FALSE(isDriveRoot(dir.file("c/f.txt")));
    EXPECT_EQ(removeTree(dir.file("c"), false), EPERM);
    EXPECT_EQ(removeTree(dir.file("c/"), false), EPERM);
    EXPECT_EQ(removeEntry("/"), EPERM);
    EXPECT_EQ(moveToRecycleBin(dir.file("c")), EPERM);
    EXPECT_TRUE(exists("c/f.txt"));
}

TEST_F(FileLayer, RenameNeverReplaces) {
    put("c/a.txt", "A");
    put("c/b.txt", "B");
    EXPECT_EQ(renameNoReplace(dir.file("c/a.txt"), dir.file("c/b.txt")), EEXIST);
    EXPECT_EQ(test::readFile(dir.file("c/a.txt")), "A");
    EXPECT_EQ(test::readFile(dir.file("c/b.txt")), "B");
    EXPECT_EQ(renameNoReplace(dir.file("c/a.txt"), dir.file("c/A.TXT")), 0);  // spelling only
    EXPECT_EQ(test::readFile(dir.file("c/A.TXT")), "A");
    EXPECT_EQ(renameNoReplace(dir.file("c/A.TXT"), dir.file("c/new.txt")), 0);
    EXPECT_EQ(test::readFile(dir.file("c/new.txt")), "A");
}

TEST_F(FileLayer, ShortNamesAreDeterministicAndFindable) {
    mk("c/Program Files");
    mk("c/Program Data");
    put("c/Program Files/x.exe");
    put("c/readme.txt");
    put("c/langer name.html");
    const std::string c = dir.file("c");
    struct Case {
        const char* name;
        const char* shortName;
    } cases[] = {
        {"Program Data", "PROGRA~1"},  // sorted order decides the number
        {"Program Files", "PROGRA~2"},
        {"readme.txt", "readme.txt"},  // fits 8.3: no other name
        {"langer name.html", "LANGER~1.HTM"},
    };
    for (const Case& k : cases) {
        EXPECT_EQ(shortNameOf(c, k.name), k.shortName) << k.name;
        if (std::string(k.name) != k.shortName) {
            EXPECT_EQ(entryForShortName(c, k.shortName), k.name);
        }
    }
    std::string l, s;
    LongShortPath("C:\\program files\\X.EXE", l, s);
    EXPECT_EQ(l, "C:\\Program Files\\x.exe");
    EXPECT_EQ(s, "C:\\PROGRA~2\\x.exe");
    EXPECT_TRUE(FileExists("C:\\PROGRA~2\\x.exe"));
    LongShortPath("C:\\nicht da\\x", l, s);
    EXPECT_EQ(l, "C:\\nicht da\\x");
    EXPECT_EQ(s, "C:\\nicht da\\x");
}

TEST_F(FileLayer, RecycleBinIsTheFreedesktopTrash) {
    put("c/weg.txt", "data");
    ASSERT_EQ(moveToRecycleBin(dir.file("c/weg.txt")), 0);
    EXPECT_FALSE(exists("c/weg.txt"));
    EXPECT_EQ(test::readFile(dir.file("data/Trash/files/weg.txt")), "data");
    const std::string info = test::readFile(dir.file("data/Trash/info/weg.txt.trashinfo"));
    EXPECT_NE(info.find("[Trash Info]\nPath=" + dir.file("c/weg.txt") + "\nDeletionDate="),
              std::string::npos);
    put("c/weg.txt", "second");
    ASSERT_EQ(moveToRecycleBin(dir.file("c/weg.txt")), 0);  // a second one with the same name
    EXPECT_EQ(test::readFile(dir.file("data/Trash/files/weg.txt.2")), "second");
}

TEST_F(FileLayer, SpecialFoldersFollowXdgUserDirs) {
    test::writeFile(dir.file("home/.config/user-dirs.dirs"),
                    "XDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\nXDG_DOCUMENTS_DIR=\"/srv/docs\"\n");
    EXPECT_EQ(SpecialFolderPath(csidl::Desktop), dir.file("home/Schreibtisch"));
    EXPECT_EQ(SpecialFolderPath(csidl::Personal), "/srv/docs");
    EXPECT_EQ(SpecialFolderPath(csidl::MyMusic), dir.file("home/Music"));
    EXPECT_EQ(SpecialFolderPath(csidl::Programs), dir.file("data/orbek/Start Menu/Programs"));
    EXPECT_EQ(SpecialFolderPath(csidl::Fonts), "C:\\WINDOWS\\FONTS");
    EXPECT_EQ(SpecialFolderPath(999), "");
}

TEST_F(FileLayer, CreationTimeCanBeSetAndReadBack) {
    put("c/t.txt");
    const std::string f = dir.file("c/t.txt");
    timespec when{};
    when.tv_sec = 1170320400;  // 2007-02-01 09:00 UTC
    ASSERT_EQ(writeFileTimes(f, when, std::nullopt, std::nullopt), 0);
    const auto t = readFileTimes(f);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->created.tv_sec, when.tv_sec);
    EXPECT_NE(t->written.tv_sec, when.tv_sec);  // the others stay
    EXPECT_FALSE(readFileTimes(dir.file("c/none")));
}

TEST(PathSeparators, OnePathOneStyle) {
    const struct {
        const char* path;
        const char* uniform;
    } rows[] = {
        {"/home/a\\b/", "/home/a/b/"},
        {"C:/Daten\\x.txt", "C:\\Daten\\x.txt"},
        {"\\\\server/share", "\\\\server\\share"},
        {"sub/x", "sub\\x"},
        {"", ""},
    };
    for (const auto& r : rows) EXPECT_EQ(uniformSeparators(r.path), r.uniform) << r.path;

    const struct {
        const char* folder;
        const char* name;
        const char* joined;
    } joins[] = {
        {"/w", "sub\\x", "/w/sub/x"},
        {"/w/", "x", "/w/x"},
        {"/", "x", "/x"},
        {"C:\\WINDOWS", "SYSTEM32", "C:\\WINDOWS\\SYSTEM32"},
        {"C:", "x/y", "C:\\x\\y"},
        {"", "a/b", "a/b"},
    };
    for (const auto& j : joins) EXPECT_EQ(joinPath(j.folder, j.name), j.joined) << j.folder;
}

TEST_F(FileLayer, SystemFolderFollowsTheWindowsFolderStyle) {
    const struct {
        const char* windir;
        std::string windows, system;
    } rows[] = {
        {"C:\\WINDOWS", "C:\\WINDOWS", "C:\\WINDOWS\\SYSTEM32"},
        {"C:/Win/", "C:\\Win", "C:\\Win\\SYSTEM32"},
        {"/opt/win\\", "/opt/win", "/opt/win/SYSTEM32"},
    };
    for (const auto& r : rows) {
        ::setenv("ORBEK_WINDIR", r.windir, 1);
        EXPECT_EQ(WindowsFolder(), r.windows) << r.windir;
        EXPECT_EQ(SystemFolder(), r.system) << r.windir;
    }
}

TEST_F(FileLayer, OnlyRegularFilesAreReadWhole) {
    put("a.txt", "Inhalt");
    mk("ordner");
    ASSERT_EQ(::mkfifo(dir.file("rohr").c_str(), 0644), 0);
    const struct {
        std::string path;
        int err;
        const char* content;
    } rows[] = {
        {dir.file("a.txt"), 0, "Inhalt"}, {dir.file("ordner"), EISDIR, ""},
        {dir.file("rohr"), ENODEV, ""},  // would wait for a writer
        {"/dev/zero", ENODEV, ""},       // would never end
        {dir.file("fehlt"), ENOENT, ""},
    };
    for (const auto& r : rows) {
        std::string out = "alt";
        EXPECT_EQ(readRegularFile(r.path, out), r.err) << r.path;
        EXPECT_EQ(out, r.content) << r.path;
        EXPECT_EQ(readWholeFile(r.path).has_value(), r.err == 0) << r.path;
    }
}

}  // namespace
}  // namespace orbek
