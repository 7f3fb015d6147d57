// posix_spawn of a program or of a document's associated program.
#include "platform/spawn_program.h"

#include <spawn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/mime_associations.h"

extern char** environ;

namespace orbek {

std::vector<std::string> splitParameterWords(std::string_view parameters) {
    std::vector<std::string> words;
    std::string word;
    bool quoted = false, inWord = false;
    for (char c : parameters) {
        if (c == '"') {
            quoted = !quoted;
            inWord = true;
        } else if ((c == ' ' || c == '\t') && !quoted) {
            if (inWord) words.push_back(std::move(word));
            word.clear();
            inWord = false;
        } else {
            word += c;
            inWord = true;
        }
    }
    if (inWord) words.push_back(std::move(word));
    return words;
}

namespace {

int spawn(const std::string& program, const std::vector<std::string>& args,
          const std::string& folder) {
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!folder.empty()) posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    pid_t pid = 0;
    const int err = ::posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return err;
}

}  // namespace

int startProgramOrDocument(const std::string& linuxFile, const std::vector<std::string>& args,
                           const std::string& linuxFolder) {
    struct stat st {};
    if (linuxFile.empty() || ::stat(linuxFile.c_str(), &st) != 0) return ENOENT;
    if (S_ISREG(st.st_mode) && ::access(linuxFile.c_str(), X_OK) == 0)
        return spawn(linuxFile, args, linuxFolder);
    const std::string program = associatedProgram(linuxFile, XdgFolders::fromEnvironment());
    if (program.empty()) return ENOEXEC;
    return spawn(program, {linuxFile}, linuxFolder);
}

}  // namespace orbek
