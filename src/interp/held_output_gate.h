// Where the interpreter makes held appended output reach its file, and how a failure to write
// it is reported.
#pragma once

#include <string_view>

#include "platform/held_output.h"
#include "script/script_program.h"

namespace orbek {

class Runtime;

// Reports a failed write to `file` as `DateiSchreiben` does: the system error, error number and
// the message with the file name.
void reportFileWriteFailure(Runtime& rt, std::string_view file, int err);

// Writes held output and reports a failure of this or an earlier flush.
void settleHeldOutput(Runtime& rt);

// Before a command runs: only the commands that cannot observe a file other than through the
// path layer (which flushes by itself) leave held output where it is. A failure of an earlier
// flush is reported here, before the next command.
bool keepsHeldOutput(CommandCode code);
void settleHeldOutputSlow(Runtime& rt, CommandCode code);
inline void settleHeldOutputBefore(Runtime& rt, CommandCode code) {
    if (heldOutputNeedsAttention()) settleHeldOutputSlow(rt, code);
}

}  // namespace orbek
