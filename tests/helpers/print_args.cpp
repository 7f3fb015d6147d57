// A test program that writes what it received into the file named by ORBEK_ARGS_OUT: its
// working folder, then each argument on a line of its own. It sleeps ORBEK_ARGS_SLEEP ms and
// ends with the exit code ORBEK_ARGS_EXIT.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    if (const char* out = std::getenv("ORBEK_ARGS_OUT")) {
        if (FILE* f = std::fopen(out, "w")) {
            char cwd[4096] = {};
            if (!::getcwd(cwd, sizeof cwd)) cwd[0] = '\0';
            std::fprintf(f, "cwd=%s\n", cwd);
            for (int i = 1; i < argc; ++i) std::fprintf(f, "%s\n", argv[i]);
            std::fclose(f);
        }
    }
    if (const char* ms = std::getenv("ORBEK_ARGS_SLEEP")) ::usleep(1000u * std::atoi(ms));
    const char* code = std::getenv("ORBEK_ARGS_EXIT");
    return code ? std::atoi(code) : 0;
}
