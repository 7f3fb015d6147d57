// End to end, headless: the printer's font properties by their platform names, whatever their
// letter case, including the strike-through that the page then shows.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>

#include "e2e/e2e_support.h"

namespace orbek::test {
namespace {

std::string capture(const std::string& command) {
    std::string out;
    if (FILE* p = ::popen(command.c_str(), "r")) {
        std::array<char, 4096> buf{};
        std::size_t n = 0;
        while ((n = std::fread(buf.data(), 1, buf.size(), p)) > 0) out.append(buf.data(), n);
        ::pclose(p);
    }
    return out;
}

// The dark pixels of the first page rendered in grey at 72 dpi; -1 when it cannot be read.
long darkPixels(const std::string& pdf) {
    capture("pdftoppm -r 72 -gray -f 1 -l 1 -singlefile '" + pdf + "' '" + pdf + "'");
    const std::string pgm = readFile(pdf + ".pgm");
    int width = 0, height = 0, maxValue = 0, used = 0;
    if (std::sscanf(pgm.c_str(), "P5 %d %d %d%n", &width, &height, &maxValue, &used) != 3)
        return -1;
    const std::size_t start = static_cast<std::size_t>(used) + 1;
    if (pgm.size() < start + static_cast<std::size_t>(width) * static_cast<std::size_t>(height))
        return -1;
    long dark = 0;
    for (std::size_t i = start; i < pgm.size(); ++i)
        if (static_cast<unsigned char>(pgm[i]) < 128) ++dark;
    return dark;
}

TEST(PrinterFontE2E, FontPropertiesByAnyLetterCaseAndAStrikeThroughOnThePage) {
    if (capture("command -v pdftoppm").empty()) GTEST_SKIP() << "poppler-utils are not installed";
    long dark[2] = {0, 0};
    for (const int strike : {0, 1}) {
        TempDir dir;
        writeScript(dir.file("s.ob3"),
                    "^Druck\n°1.3\n"
                    "Variable\tDRUCKER.SCHRIFTDURCHGESTRICHEN=1\n"
                    "Variable\ta=[DRUCKER.SCHRIFTDURCHGESTRICHEN]\n"
                    "Variable\tDRUCKER.fontstrikethru=0\n"
                    "Variable\tb=[DRUCKER.FontStrikethru]\n"
                    "Variable\tDRUCKER.FONTBOLD=1\n"
                    "Variable\tc=[DRUCKER.SCHRIFTFETT]\n"
                    "DateiSchreiben\taus.txt|[a];[b];[c]|L\n"
                    "Variable\tDRUCKER.FontStrikethru=" +
                        std::to_string(strike) +
                        "\n"
                        "Drucken\tHallo Welt|X'20' Y'30' S'40' E\n");
        const RunResult r =
            runOrbekWith(dir, "s", "", "ORBEK_PRINT_DIR='" + dir.file("druck") + "'", "");
        EXPECT_EQ(r.exitCode, 0) << r.log;
        EXPECT_EQ(readFile(dir.file("aus.txt")), "-1;0;-1\r\n");
        dark[strike] = darkPixels(dir.file("druck/1.pdf"));
        ASSERT_GT(dark[strike], 0) << "no text on the page " << r.log;
    }
    // The line through the text adds dark pixels to the same text.
    EXPECT_GT(dark[1], dark[0] + 100);
}

}  // namespace
}  // namespace orbek::test
