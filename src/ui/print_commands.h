// Registration of printing: the commands Drucken (code 36) and Druckbild (code 51), and the
// DRUCKER group with its assignment targets.
#pragma once

namespace orbek {

class CommandTable;
struct SpecialRegistry;

void registerPrintCommands(CommandTable& table);
void registerPrinterSpecialNames(SpecialRegistry& r);

}  // namespace orbek
