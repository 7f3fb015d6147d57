// Services of the serial port, WMI and DDE that other parts of the runtime call.
#pragma once

namespace orbek {

class Runtime;
struct SpecialRegistry;

// Closes the serial port when a command left it open.
void CloseSerialPort(Runtime& rt);

// The WMI group, and the DDE and DDENAME names and targets.
void registerWmiSpecialNames(SpecialRegistry& r);
void registerDdeSpecialNames(SpecialRegistry& r);

}  // namespace orbek
