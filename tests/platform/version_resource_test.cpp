// Version strings out of PE files: the section search, the case-blind name search, the
// alignment NUL and the 100-character window, and files that are not what they claim.
#include "platform/version_resource.h"

#include <gtest/gtest.h>

#include <string>

#include "support/pe_files.h"
#include "support/test_support.h"

namespace orbek {
namespace {

using test::peFile;
using test::PeSection;
using test::utf16;

// A literal with its NULs.
template <std::size_t N>
std::string raw(const char (&s)[N]) {
    return std::string(s, N - 1);
}

// A version block as programs carry it: CompanyName is followed by one alignment NUL, the
// version keys by none.
const std::string kStrings =
    utf16(raw("StringFileInfo\0CompanyName\0\0Orbek Werke\0FileVersion\0"
              "2.0.1\0ProductVersion\0"
              "1.2.3.4\0"));

TEST(VersionResource, ValuesOfAWellFormedFile) {
    const std::string file = peFile({{".text", "code"}, {".rsrc", kStrings}});
    const struct {
        const char* name;
        const char* value;
    } rows[] = {
        {"ProductVersion", "1.2.3.4"},
        {"PRODUCTVERSION", "1.2.3.4"},  // letter case ignored
        {"productversion", "1.2.3.4"},
        {"FileVersion", "2.0.1"},
        {"CompanyName", "Orbek Werke"},  // after the alignment NUL
        {"Company", ""},                 // a name must be followed by its NUL
        {"LegalCopyright", ""},
        {"", ""},
    };
    for (const auto& row : rows) EXPECT_EQ(versionStringOf(file, row.name), row.value) << row.name;
}

TEST(VersionResource, TheFirstOccurrenceCountsAndTheValueMustEndInItsWindow) {
    const std::string twice =
        utf16(raw("FileVersion\0"
                  "1\0FileVersion\0"
                  "2\0"));
    EXPECT_EQ(versionStringOf(peFile({{".rsrc", twice}}), "FileVersion"), "1");
    const std::string fits = utf16(raw("FileVersion\0") + std::string(99, '9') + raw("\0"));
    EXPECT_EQ(versionStringOf(peFile({{".rsrc", fits}}), "FileVersion"), std::string(99, '9'));
    const std::string tooLong = utf16(raw("FileVersion\0") + std::string(100, '9') + raw("\0"));
    EXPECT_EQ(versionStringOf(peFile({{".rsrc", tooLong}}), "FileVersion"), "");
    // The name at the very end of the section: no value.
    EXPECT_EQ(versionStringOf(peFile({{".rsrc", utf16(raw("FileVersion\0"))}}), "FileVersion"), "");
}

TEST(VersionResource, FilesWithoutAResourceSectionGiveNothing) {
    std::string noDos = peFile({{".rsrc", kStrings}});
    noDos[60] = 10;  // the new header inside the DOS header
    std::string pastEnd = peFile({{".rsrc", kStrings}});
    pastEnd[62] = 0x7F;
    std::string noSections = peFile({{".rsrc", kStrings}});
    noSections[64 + 6] = 0;
    const struct {
        const char* what;
        std::string file;
    } rows[] = {
        {"ELF file", raw("\x7F"
                         "ELF\2\1\1") +
                         std::string(200, '\0') + kStrings},
        {"empty file", ""},
        {"only a DOS header", std::string("MZ") + std::string(62, '\0')},
        {"new header inside the DOS header", noDos},
        {"new header past the end", pastEnd},
        {"no sections", noSections},
        {"optional header too small", peFile({{".rsrc", kStrings}}, 8)},
        {"optional header too large", peFile({{".rsrc", kStrings}}, 1001)},
        {"no .rsrc section", peFile({{".text", kStrings}, {".data", kStrings}})},
        {"resource position 0", peFile({{".rsrc", kStrings, true}})},
        {"cut in the section table", peFile({{".rsrc", kStrings}}).substr(0, 64 + 24 + 224 + 20)},
    };
    for (const auto& row : rows)
        EXPECT_EQ(versionStringOf(row.file, "ProductVersion"), "") << row.what;
    // The bounds of the optional header's size are allowed.
    for (std::uint16_t size : {10, 1000})
        EXPECT_EQ(versionStringOf(peFile({{".rsrc", kStrings}}, size), "ProductVersion"),
                  "1.2.3.4");
}

// The section is searched in pieces; a name across the border of two pieces is still found,
// and a section that claims more bytes than the file has is read as far as it goes.
TEST(VersionResource, LargeAndOverclaimedSections) {
    for (std::size_t pad : {(std::size_t{1} << 20) - 10, (std::size_t{1} << 20) + 2}) {
        const std::string data = std::string(pad, 'x') + kStrings;
        EXPECT_EQ(versionStringOf(peFile({{".rsrc", data}}), "ProductVersion"), "1.2.3.4") << pad;
    }
    std::string file = peFile({{".rsrc", kStrings}});
    const std::size_t entry = 64 + 24 + 224;
    for (int i = 0; i < 4; ++i) file[entry + 16 + static_cast<std::size_t>(i)] = '\xFF';
    EXPECT_EQ(versionStringOf(file, "ProductVersion"), "1.2.3.4");
}

TEST(VersionResource, ReadsFilesOnDisk) {
    test::TempDir dir;
    test::writeFile(dir.file("p.exe"), peFile({{".rsrc", kStrings}}));
    EXPECT_EQ(fileVersionString(dir.file("p.exe"), "FileVersion"), "2.0.1");
    EXPECT_EQ(fileVersionString(dir.file("fehlt.exe"), "FileVersion"), "");
    EXPECT_EQ(fileVersionString(dir.path(), "FileVersion"), "");  // a folder
}

}  // namespace
}  // namespace orbek
