// Run state of the Text command, the stacks and the structures, held by the Runtime.
#pragma once

#include <cstdint>

#include "base/base64.h"
#include "vars/stacks.h"
#include "vars/structures.h"

namespace orbek {

class Runtime;

struct TextToolsState {
    // Position and length of the last search or cut of the Text command (BEARBEITE.OFFSET and
    // BEARBEITE.LÄNGE); every Text command starts them at 0.
    std::int32_t Offset = 0;
    std::int32_t Length = 0;

    StackRegistry stacks;
    StructRegistry structures;

    // The Base64 coder of the run: CODE.BASE64CODE sets its alphabet, and the CODE group and
    // the Text command encode and decode with it.
    Base64Codec base64;

    // Empties what lives only for one script run; the alphabet returns to the standard one.
    void resetForRun() {
        Offset = Length = 0;
        stacks.clear();
        structures.clear();
        base64.resetAlphabet();
    }
};

// The run-start step that empties the registries (added to Runtime::runStartSteps).
void resetTextTools(Runtime& rt);

}  // namespace orbek
