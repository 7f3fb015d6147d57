// Parameter syntax and line services.
#include "interp/line_services.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>

#include "platform/win_path.h"
#include "support/test_support.h"

namespace orbek {
namespace {

TEST(LineServices, SplitLineO) {
    struct Row {
        const char* in;
        const char* text;
        const char* options;
    } rows[] = {
        {"Hallo|Welt|AB'x|y'", "Hallo|Welt", "AB'x|y'"},
        {"a|b", "a", "b"},
        {"a", "a", ""},
        {"a|b|c'd", "a", "b|c'd"},  // odd quotes: no bar outside quotes, first bar wins
        {" a |x", "a", "x"},
    };
    for (const Row& r : rows) {
        std::string text = r.in, options;
        SplitLineO(text, options, false);
        EXPECT_EQ(text, r.text) << r.in;
        EXPECT_EQ(options, r.options) << r.in;
    }
}

TEST(LineServices, GetNextOption) {
    struct Row {
        const char* options;
        std::vector<std::pair<char, std::string>> expected;
    } rows[] = {
        {"B'5'C", {{'B', "5"}, {'C', ""}}},
        {"B'5", {{'B', "5"}}},
        {"xB'12'n", {{'X', ""}, {'B', "12"}, {'N', ""}}},
        {"", {}},
        {"T'Hallo Welt'", {{'T', "Hallo Welt"}}},
    };
    for (const Row& r : rows) {
        std::vector<std::pair<char, std::string>> got;
        char letter;
        std::string value;
        std::int32_t pos = 0;
        while (GetNextOption(r.options, letter, value, pos)) got.emplace_back(letter, value);
        EXPECT_EQ(got, r.expected) << r.options;
        EXPECT_EQ(pos, -1);
    }
}

TEST(LineServices, SingleOptionAndPlainLetterTest) {
    test::RuntimeFixture f;
    bool found = false;
    EXPECT_EQ(GetSingleOption(*f.rt, "aB'7'", 'B', found), "7");
    EXPECT_TRUE(found);
    EXPECT_TRUE(SingleOptionPresent(*f.rt, "t", 'T'));
    EXPECT_FALSE(PlainLetterTest("t", 'T'));
    EXPECT_TRUE(PlainLetterTest("T'Ende'", 'E'));
    EXPECT_FALSE(SingleOptionPresent(*f.rt, "T'Ende'", 'E'));
}

TEST(LineServices, Splitting) {
    std::string text = "X = 5", name;
    SplitVarName(text, name);
    EXPECT_EQ(name, "X ");
    EXPECT_EQ(text, " 5");

    std::string t = "abc", field;
    PopField(t, field, "|", false);
    EXPECT_EQ(field, "");
    EXPECT_EQ(t, "abc");

    struct PathRow {
        const char* in;
        const char* folder;
        const char* rest;
    } paths[] = {{"C:\\a\\b.txt", "C:\\a\\", "b.txt"},
                 {"C:b.txt", "C:", "b.txt"},
                 {"b.txt", "", "b.txt"},
                 {"/home/u/x.ob3", "/home/u/", "x.ob3"}};
    for (const PathRow& r : paths) {
        std::string p = r.in, folder;
        SplitPath(p, folder);
        EXPECT_EQ(folder, r.folder) << r.in;
        EXPECT_EQ(p, r.rest) << r.in;
    }

    std::string q = "\"a b\" c d", f2;
    PopFieldQuoted(q, f2, ' ', true, true);
    EXPECT_EQ(f2, "a b");
    EXPECT_EQ(q, "c d");

    std::string s1 = "\"x|y\"|z", rest;
    SplitLine1(s1, rest, '|', true);
    EXPECT_EQ(s1, "\"x|y\"");
    EXPECT_EQ(rest, "z");

    std::string par = "f(a)(b)";
    EXPECT_EQ(ExtractParens(par, false, false), "a");
    EXPECT_EQ(par, "f(b)");
    std::string par2 = "f(a)(b)x";
    EXPECT_EQ(ExtractParens(par2, true, true), "a)(b");
    EXPECT_EQ(par2, "x");

    std::string u = "\"", u2 = "\"ab\"";
    Unquote(u);
    Unquote(u2);
    EXPECT_EQ(u, "\"");
    EXPECT_EQ(u2, "ab");

    std::string b = "C:\\x";
    EXPECT_EQ(AddBackslash(b), "C:\\x\\");
    std::string empty;
    EXPECT_EQ(AddBackslash(empty), "");
    // A Linux path keeps its own separator.
    const struct {
        const char* path;
        const char* added;
        const char* removed;
    } folders[] = {
        {"/home/x", "/home/x/", "/home/x"}, {"/home/x/", "/home/x/", "/home/x"}, {"/", "/", "/"},
        {"C:\\x\\", "C:\\x\\", "C:\\x"},    {"C:/x/", "C:/x/", "C:/x/"},
    };
    for (const auto& f : folders) {
        std::string a = f.path, r = f.path;
        EXPECT_EQ(AddBackslash(a), f.added) << f.path;
        RemoveBackslash(r);
        EXPECT_EQ(r, f.removed) << f.path;
    }
    EXPECT_EQ(ReplaceText("aXbxc", "x", "-", 1), "a-b-c");
    EXPECT_EQ(ReplaceText("aXbxc", "x", "-", 0), "aXb-c");
    EXPECT_EQ(CutAtNul(std::string("ab\0cd", 5)), "ab");
}

class FindFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ::setenv("ORBEK_WINDIR", (dir.path() + "/win").c_str(), 1);
        ::setenv("ORBEK_SYSDIR", (dir.path() + "/win/sys").c_str(), 1);
        ::mkdir((dir.path() + "/win").c_str(), 0755);
        ::mkdir((dir.path() + "/win/sys").c_str(), 0755);
        ::mkdir((dir.path() + "/Spiel").c_str(), 0755);
    }
    void TearDown() override {
        ::unsetenv("ORBEK_WINDIR");
        ::unsetenv("ORBEK_SYSDIR");
    }
    test::TempDir dir;
    test::RuntimeFixture f;
};

TEST_F(FindFileTest, SearchOrder) {
    test::writeFile(dir.file("Spiel/Bild.bmp"), "x");
    test::writeFile(dir.file("win/sys/only.dll"), "x");
    test::writeFile(dir.file("win/both.ini"), "x");
    test::writeFile(dir.file("win/sys/both.ini"), "x");
    f.rt->header.FileName = dir.path() + "/Spiel/spiel.ob3";
    EXPECT_EQ(FindFile(*f.rt, "bild.bmp"), dir.path() + "/Spiel/Bild.bmp");  // stored spelling
    EXPECT_EQ(FindFile(*f.rt, "only.dll"), dir.path() + "/win/sys/only.dll");
    EXPECT_EQ(FindFile(*f.rt, "both.ini"), dir.path() + "/win/both.ini");
    EXPECT_EQ(FindFile(*f.rt, "\"nix.txt\""), "nix.txt");
    EXPECT_EQ(FindFile(*f.rt, "C:\\gibt\\es\\nicht.txt"), "C:\\gibt\\es\\nicht.txt");
    EXPECT_EQ(FindFile(*f.rt, "http://x"), "http://x");
    EXPECT_EQ(FindFile(*f.rt, ""), "");
}

TEST_F(FindFileTest, ResourceMapWins) {
    f.rt->ResourceNameMap.push_back({"bild.bmp", "C:\\tmp\\TMP1.bmp"});
    EXPECT_EQ(FindFile(*f.rt, "BILD.BMP"), "C:\\tmp\\TMP1.bmp");
}

TEST_F(FindFileTest, CaseInsensitiveLookupOnDisk) {
    test::writeFile(dir.file("Spiel/Daten.TXT"), "x");
    EXPECT_TRUE(FileExists(dir.path() + "/spiel/daten.txt"));
    EXPECT_TRUE(FileExists(dir.path() + "\\SPIEL\\DATEN.txt"));
    EXPECT_TRUE(FileExists(dir.path() + "/Spiel"));
    EXPECT_TRUE(FileExists(dir.path() + "/Spiel/*.txt"));
    EXPECT_FALSE(FileExists(dir.path() + "/Spiel/*.doc"));
    EXPECT_FALSE(FileExists(""));
}

}  // namespace
}  // namespace orbek
