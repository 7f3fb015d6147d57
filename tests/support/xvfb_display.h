// A private X server for tests: Xvfb on a display number it picks itself, started by the test and
// ended with it.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace orbek::test {

class XvfbDisplay {
  public:
    XvfbDisplay();  // starts Xvfb; ok() tells whether it runs
    ~XvfbDisplay();
    XvfbDisplay(const XvfbDisplay&) = delete;
    XvfbDisplay& operator=(const XvfbDisplay&) = delete;

    bool ok() const { return pid_ > 0; }
    const std::string& name() const { return name_; }  // ":93"
    // Why it could not start ("" when it runs).
    const std::string& problem() const { return problem_; }

  private:
    pid_t pid_ = 0;
    std::string name_;
    std::string problem_;
};

// Starts a program with arguments and extra environment ("NAME=value"), returns its pid.
pid_t startProgram(const std::string& program, const std::vector<std::string>& args);
// Waits up to `ms` for the child to end; its exit code, or -1 when it still runs.
int waitProgram(pid_t pid, int ms);
// Waits up to `ms` until the file exists.
bool waitForFile(const std::string& path, int ms);

}  // namespace orbek::test
