// The service manager (systemd on the system bus) as the source of the WMI service class.
#pragma once

namespace orbek {

// Makes the service class read systemd's units; without a system bus the class is empty.
void connectServiceManager();

}  // namespace orbek
