// The module search.
#include "app/module_files.h"

#include <dlfcn.h>
#include <unistd.h>

#include "platform/process_identity.h"

namespace orbek {

std::string findModule(const std::string& fileName) {
    const std::string exe = ownExecutablePath();
    const std::size_t slash = exe.find_last_of('/');
    const std::string exeFolder =
        slash == std::string::npos ? std::string() : exe.substr(0, slash + 1);
    const std::string candidates[] = {
        exeFolder + fileName,
        exeFolder + ORBEK_MODULE_DIR_FROM_BIN "/" + fileName,
        std::string(ORBEK_MODULE_DIR "/") + fileName,
        std::string(ORBEK_PACKAGE_MODULE_DIR "/") + fileName,
    };
    for (const std::string& c : candidates)
        if (!exeFolder.empty() || c.front() == '/')
            if (::access(c.c_str(), R_OK) == 0) return c;
    return {};
}

void* openModule(const std::string& fileName) {
    const std::string path = findModule(fileName);
    if (path.empty()) return nullptr;
    return ::dlopen(path.c_str(), RTLD_LAZY | RTLD_LOCAL | RTLD_NODELETE);
}

}  // namespace orbek
