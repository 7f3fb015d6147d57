// Attached resources: extraction to temporary files, lookup by name, deletion at the end.
#include "interp/resources.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "interp/line_services.h"
#include "interp/program_end.h"
#include "platform/win_path.h"
#include "support/test_support.h"

namespace orbek {
namespace {

std::string sizeField(std::uint32_t n) {
    std::string s(4, '\0');
    for (int i = 0; i < 4; ++i)
        s[static_cast<std::size_t>(i)] = static_cast<char>((n >> (8 * i)) & 0xFF);
    return s;
}

TEST(Resources, ExtractedFilesAreFoundByNameAndDeletedAtTheEnd) {
    test::RuntimeFixture f;
    ScriptHeader h;
    h.Resources = {"", "bild.bmp", "daten", "rest.txt"};
    const std::string text = "^T\r\n3\tx\r\n\r\n";
    const std::string data = text + sizeField(3) + "abc" + sizeField(2) + "\x01\x02" + sizeField(0);
    extractResources(*f.rt, "s.exe", data, text.size(), h);
    ASSERT_EQ(f.rt->ResourceNameMap.size(), 3u);
    const std::string bild = FindFile(*f.rt, "BILD.BMP");
    EXPECT_EQ(bild.substr(bild.size() - 4), ".bmp");
    EXPECT_EQ(test::readFile(nativePath(bild)), "abc");
    EXPECT_EQ(test::readFile(nativePath(FindFile(*f.rt, "daten"))), "\x01\x02");
    // A size of 0 ends the block: the last name is mapped to a file that does not exist.
    EXPECT_FALSE(FileExists(FindFile(*f.rt, "rest.txt")));
    ProgramEnd(*f.rt, endkind::Plain);
    EXPECT_FALSE(FileExists(bild));
    EXPECT_TRUE(f.rt->ResourceNameMap.empty());
}

TEST(Resources, TruncatedBlockStopsWithoutCrash) {
    test::RuntimeFixture f;
    ScriptHeader h;
    h.Resources = {"", "a.bin", "b.bin"};
    const std::string text = "^T\r\n\r\n";
    extractResources(*f.rt, "s", text + sizeField(1000) + "short", text.size(), h);
    extractResources(*f.rt, "s", text + "\x05", text.size(), h);
    extractResources(*f.rt, "s", text + sizeField(0x80000000u), text.size(), h);
    for (auto& [name, file] : f.rt->ResourceNameMap) EXPECT_FALSE(FileExists(file)) << name;
    ProgramEnd(*f.rt, endkind::Plain);
}

}  // namespace
}  // namespace orbek
