// Connecting printing to a runtime, without the PrintSupport headers.
#pragma once

namespace orbek {

class Runtime;

// Gives the runtime its printer page, made on first use, fills the drawing hooks of the
// printer target and ends the pending job at the program end. `desktop`: a display is there,
// so the system's printers are offered beside the PDF printer.
void connectPrinting(Runtime& rt, bool desktop);

}  // namespace orbek
