// Script-made input on the runtime's own windows: the `Mauszeiger` command and the targets
// SENDETASTEN, SENDETASTENCODE and BILDSCHIRM.MAUSX/MAUSY/MAUSXP/MAUSYP/MAUSKNOPF.
#pragma once

namespace orbek {

class CommandTable;
struct SpecialRegistry;

void registerInputCommands(CommandTable& table);
void registerInputSpecialNames(SpecialRegistry& r);

}  // namespace orbek
