// The callback a DLL plugin receives: its way to the runtime's services (substitution,
// variables, interrupt routines, errors, labels).
#pragma once

#include <cstdint>
#include <string_view>

namespace orbek {

class Runtime;

extern "C" std::int32_t orbekPluginCallback(const char* command, const char* data,
                                            std::int32_t length, std::int32_t flags, char* out);

// While it lives, the callback serves `rt`; calls from outside any plugin call do nothing.
class CallbackScope {
  public:
    explicit CallbackScope(Runtime* rt);
    ~CallbackScope();
    CallbackScope(const CallbackScope&) = delete;
    CallbackScope& operator=(const CallbackScope&) = delete;

  private:
    Runtime* previous_;
};

// The window layer's colour syntax, which the callback's GETCOLOR uses; the wiring sets it, and
// without it GETCOLOR answers 0.
using PluginColourReader = std::int32_t (*)(Runtime&, std::string_view);
void setPluginColourReader(PluginColourReader read);

// One callback command for `rt`: data is the argument (already cut to its bytes), capacity the
// room in `out` (may be null). Returns the command's result.
std::int32_t runPluginCallback(Runtime& rt, std::string_view command, std::string_view data,
                               std::int64_t capacity, std::int32_t flags, char* out);

}  // namespace orbek
