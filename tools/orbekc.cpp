// orbekc: compiles a script listing (the readable form) into a compiled .OB3 file, plainly or
// as one encrypted block, or with every command line scrambled.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "base/cp1252.h"
#include "script/listing.h"
#include "script/script_crypto.h"
#include "vars/line_scramble.h"

int main(int argc, char** argv) {
    const bool encrypt = argc == 5 && std::strcmp(argv[1], "--encrypt") == 0;
    const bool scramble = argc == 5 && std::strcmp(argv[1], "--scramble") == 0;
    if ((argc != 3 || argv[1][0] == '-') && !encrypt && !scramble) {
        std::fputs(
            "Aufruf: orbekc LISTING AUSGABE.OB3\n"
            "        orbekc --encrypt PASSWORT LISTING AUSGABE.OB3\n"
            "        orbekc --scramble PASSWORT LISTING AUSGABE.OB3\n",
            stderr);
        return 2;
    }
    const bool withPassword = encrypt || scramble;
    const char* listingPath = withPassword ? argv[3] : argv[1];
    const char* outPath = withPassword ? argv[4] : argv[2];
    std::ifstream in(listingPath, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "orbekc: %s kann nicht gelesen werden\n", listingPath);
        return 1;
    }
    const std::string listing((std::istreambuf_iterator<char>(in)),
                              std::istreambuf_iterator<char>());
    // A line that names no command would compile to a line the runtime skips without a word.
    const std::vector<orbek::ListingProblem> problems = orbek::checkListing(listing);
    for (const orbek::ListingProblem& p : problems)
        std::fprintf(stderr, "orbekc: %s, Zeile %zu: %s\n", listingPath, p.line, p.message.c_str());
    if (!problems.empty()) return 1;
    std::string compiled = orbek::compileListing(listing);
    if (encrypt) {
        // The password is given in the terminal's UTF-8; scripts hold cp1252.
        std::string error;
        auto file = orbek::encryptScriptText(compiled, orbek::utf8ToCp1252(argv[2]),
                                             orbek::scriptBlockKey(), &error);
        if (!file) {
            std::fprintf(stderr, "orbekc: %s\n", error.c_str());
            return 1;
        }
        compiled = std::move(*file);
    }
    if (scramble) compiled = orbek::scrambleScriptLines(compiled, orbek::utf8ToCp1252(argv[2]));
    std::ofstream out(outPath, std::ios::binary | std::ios::trunc);
    out.write(compiled.data(), static_cast<std::streamsize>(compiled.size()));
    if (!out) {
        std::fprintf(stderr, "orbekc: %s kann nicht geschrieben werden\n", outPath);
        return 1;
    }
    return 0;
}
