// Shell links: the file format both ways, the link object's dirty state and saving, and links
// whose target is another link.
#include "sys/shell_link.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "support/test_support.h"

namespace orbek {
namespace {

bool sameLink(const ShellLinkData& a, const ShellLinkData& b) {
    return a.target == b.target && a.arguments == b.arguments && a.description == b.description &&
           a.workingFolder == b.workingFolder && a.iconFile == b.iconFile &&
           a.iconIndex == b.iconIndex && a.hotKey == b.hotKey && a.showCommand == b.showCommand;
}

ShellLinkData fullLink() {
    ShellLinkData d;
    d.target = "/opt/werk/prog";
    d.arguments = "-a \"zwei w\xF6rter\"";  // cp1252 ö
    d.description = "Beschreibung \x80";    // the euro sign: two bytes in UTF-16
    d.workingFolder = "/tmp";
    d.iconFile = "/opt/werk/prog.ico";
    d.iconIndex = 3;
    d.hotKey = 0x0641;  // Shift + A
    d.showCommand = 3;  // maximised
    return d;
}

TEST(ShellLinkFormat, WrittenLinksReadBack) {
    ShellLinkData bare;
    bare.target = "C:\\x.exe";
    ShellLinkData negativeIcon = fullLink();
    negativeIcon.iconIndex = -2;
    for (const ShellLinkData& d : {fullLink(), bare, negativeIcon}) {
        const auto back = parseShellLink(shellLinkBytes(d));
        ASSERT_TRUE(back) << d.target;
        EXPECT_TRUE(sameLink(*back, d)) << d.target;
    }
}

// A link as other programs write it: an item list first, ANSI strings, the target split into
// base path and suffix, and a relative path.
TEST(ShellLinkFormat, ReadsAnsiLinksWithAnItemList) {
    std::string f = shellLinkBytes(ShellLinkData{});
    f.resize(0x4C);
    const auto put = [](std::string& s, std::size_t at, std::uint32_t v, int n) {
        for (int i = 0; i < n; ++i)
            s[at + static_cast<std::size_t>(i)] = static_cast<char>(v >> (8 * i));
    };
    put(f, 0x14, 0x01 | 0x02 | 0x04 | 0x08 | 0x20, 4);  // no Unicode flag
    f += std::string("\x02\0\xAA\xBB", 4);              // an item list of 2 bytes
    std::string info(0x1C, '\0');
    put(info, 8, 1, 4);
    info += std::string("C:\\Programme\\\0", 14);
    const std::size_t suffix = info.size();
    info += std::string("werk.exe\0", 9);
    put(info, 0, static_cast<std::uint32_t>(info.size()), 4);
    put(info, 4, 0x1C, 4);
    put(info, 0x10, 0x1C, 4);
    put(info, 0x18, static_cast<std::uint32_t>(suffix), 4);
    f += info;
    f +=
        std::string("\x04\0Info", 6) + std::string("\x06\0..\\w.e", 8) + std::string("\x02\0-x", 4);
    const auto link = parseShellLink(f);
    ASSERT_TRUE(link);
    EXPECT_EQ(link->target, "C:\\Programme\\werk.exe");
    EXPECT_EQ(link->description, "Info");
    EXPECT_EQ(link->arguments, "-x");
}

TEST(ShellLinkFormat, BrokenBytesAreNoLink) {
    const std::string good = shellLinkBytes(fullLink());
    // Every cut-off copy is refused or read without reading past its end.
    for (std::size_t n = 0; n < good.size() - 4; ++n) {
        const auto link = parseShellLink(good.substr(0, n));
        if (n < 0x4C) {
            EXPECT_FALSE(link) << n;
        }
    }
    EXPECT_FALSE(parseShellLink(std::string(200, 'x')));
    // Random bytes behind a link's header.
    std::mt19937 random(7);
    for (int round = 0; round < 2000; ++round) {
        std::string f = good.substr(0, 20);
        const std::size_t n = random() % 400;
        for (std::size_t i = 0; i < n; ++i) f += static_cast<char>(random());
        parseShellLink(f);
    }
}

class ShellLinkObject : public ::testing::Test {
  protected:
    test::TempDir dir;
    std::string path(const std::string& name) const { return dir.file(name); }
    ShellLinkData read(const std::string& name) const {
        const auto link = parseShellLink(test::readFile(path(name)));
        return link ? *link : ShellLinkData{};
    }
    void writeLink(const std::string& name, const ShellLinkData& d) const {
        test::writeFile(path(name), shellLinkBytes(d));
    }
};

TEST_F(ShellLinkObject, SavingRemembersOrCopiesAndTracksChanges) {
    ShellLink link;
    EXPECT_FALSE(link.isDirty());
    EXPECT_TRUE(link.saveOnTerminate());
    link.setDescription("eins");
    EXPECT_TRUE(link.isDirty());
    EXPECT_NE(link.saveToFile("", true), 0);  // no current file yet

    ASSERT_EQ(link.saveToFile(path("kopie.lnk"), false), 0);  // a copy: nothing remembered
    EXPECT_TRUE(link.isDirty());
    EXPECT_EQ(link.fileName(), "");
    EXPECT_EQ(read("kopie.lnk").description, "eins");

    ASSERT_EQ(link.saveToFile(path("a.lnk"), true), 0);
    EXPECT_FALSE(link.isDirty());
    EXPECT_EQ(link.fileName(), path("a.lnk"));

    link.setIconIndex(4);
    link.setIconLocation("i.ico");             // each keeps the other
    ASSERT_EQ(link.saveToFile("", false), 0);  // the current file
    EXPECT_FALSE(link.isDirty());
    EXPECT_EQ(read("a.lnk").iconIndex, 4);
    EXPECT_EQ(read("a.lnk").iconFile, "i.ico");
}

TEST_F(ShellLinkObject, ReleaseSavesADirtyLinkOnlyWhenAsked) {
    writeLink("a.lnk", fullLink());
    writeLink("b.lnk", fullLink());
    {
        ShellLink link;
        ASSERT_EQ(link.loadFromFile(path("a.lnk"), 0), 0);
        EXPECT_EQ(link.fileName(), path("a.lnk"));
        EXPECT_FALSE(link.isDirty());
        EXPECT_TRUE(sameLink(link.data(), fullLink()));
        link.setHotKey(0x0246);
        link.setWindowStyle(7);
    }
    EXPECT_EQ(read("a.lnk").hotKey, 0x0246);
    EXPECT_EQ(read("a.lnk").showCommand, 7);
    {
        ShellLink link;
        ASSERT_EQ(link.loadFromFile(path("b.lnk"), 0), 0);
        link.setSaveOnTerminate(false);
        link.setArguments("nie");
    }
    EXPECT_EQ(read("b.lnk").arguments, fullLink().arguments);
    ShellLink link;
    test::writeFile(path("kaputt.lnk"), "kein Link");
    EXPECT_NE(link.loadFromFile(path("kaputt.lnk"), 0), 0);
    EXPECT_NE(link.loadFromFile(path("fehlt.lnk"), 0), 0);
    EXPECT_EQ(link.fileName(), "");
}

TEST_F(ShellLinkObject, ATargetThatIsALinkIsCopiedThroughTheChain) {
    writeLink("ziel.lnk", fullLink());
    ShellLinkData middle;
    middle.target = path("ziel.lnk");
    middle.arguments = "mitte";
    middle.workingFolder = "/mitte";
    middle.showCommand = 2;
    writeLink("mitte.lnk", middle);

    ShellLink direct;
    direct.setArguments("eigene");
    direct.setPathName(path("ziel.lnk"));
    EXPECT_TRUE(sameLink(direct.data(), fullLink()));
    EXPECT_TRUE(direct.isDirty());

    // Through mitte.lnk to ziel.lnk: what is copied before the target comes from the end of
    // the chain; the window style and working folder, copied after it, from mitte.lnk.
    ShellLink link;
    link.setArguments("eigene");
    link.setPathName(path("mitte.lnk"));
    ShellLinkData expected = fullLink();
    expected.showCommand = 2;
    expected.workingFolder = "/mitte";
    EXPECT_TRUE(sameLink(link.data(), expected))
        << link.pathName(linkpath::Raw) << " " << link.arguments() << " " << link.windowStyle();

    ShellLink plain;
    test::writeFile(path("prog"), "#!/bin/sh\n");
    plain.setArguments("eigene");
    plain.setPathName(path("prog"));
    EXPECT_EQ(plain.arguments(), "eigene");
    EXPECT_EQ(plain.pathName(linkpath::Raw), path("prog"));
}

// Reading the target: raw as stored, the long form with each existing component as it is
// spelt on disk, the short form with 8.3 names; writing ignores the form.
TEST_F(ShellLinkObject, TargetPathForms) {
    test::writeFile(path("Langer Dateiname.txt"), "x");
    ShellLink link;
    const std::string written = dir.path() + "/langer dateiname.TXT";
    link.setPathName(written);
    EXPECT_EQ(link.pathName(linkpath::Raw), written);
    EXPECT_EQ(link.pathName(linkpath::Raw | linkpath::Short), written);
    const std::string longForm = link.pathName(linkpath::Network);
    EXPECT_EQ(longForm.substr(longForm.rfind('/') + 1), "Langer Dateiname.txt") << longForm;
    const std::string shortForm = link.pathName(linkpath::Short);
    EXPECT_EQ(shortForm.substr(shortForm.find_last_of("/\\") + 1), "LANGER~1.TXT") << shortForm;
}

TEST_F(ShellLinkObject, ALoopOfLinksEnds) {
    ShellLinkData a, b;
    a.target = path("b.lnk");
    a.description = "A";
    b.target = path("a.lnk");
    b.description = "B";
    writeLink("a.lnk", a);
    writeLink("b.lnk", b);
    ShellLink link;
    link.setPathName(path("a.lnk"));
    // Sixteen steps through the loop: a.lnk, b.lnk, … ending on a.lnk's settings.
    EXPECT_EQ(link.description(), "B");
    EXPECT_EQ(link.pathName(linkpath::Raw), path("a.lnk"));
}

}  // namespace
}  // namespace orbek
