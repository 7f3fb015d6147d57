// The command table: handlers registered by command code. The execution loop knows codes only.
#pragma once

#include <array>
#include <string>

#include "script/command_codes.h"

namespace orbek {

class Runtime;

// A handler receives the line's parameter text: substituted, or raw for the codes whose
// handlers substitute the parts they need themselves.
using CommandHandler = void (*)(Runtime& rt, std::string& parameter);

class CommandTable {
  public:
    void add(CommandCode code, CommandHandler handler);
    // The handler of a built-in code, or nullptr (codes without a handler do nothing).
    CommandHandler find(CommandCode code) const {
        return code >= 0 && code <= kLastBuiltinCode ? handlers_[static_cast<std::size_t>(code)]
                                                     : nullptr;
    }

  private:
    std::array<CommandHandler, kLastBuiltinCode + 1> handlers_{};
};

// Fills the table with the handlers of every subsystem that is built.
void registerAllCommands(CommandTable& table);

}  // namespace orbek
