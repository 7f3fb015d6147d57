// State of the serial port, WMI, DDE and the automation objects held by the Runtime. The objects
// themselves are made on first use; shared_ptr keeps their types out of this header.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace orbek {

class Runtime;
class SerialPort;
class WmiSession;
class DdeConversation;
struct OleObjectTable;

// The link of the DDE client side: one conversation with a server, made by the bus layer.
class DdeConversation {
  public:
    virtual ~DdeConversation() = default;
    // Each call gives false on failure and leaves the reason in `error` (errno value).
    virtual bool execute(const std::string& command, int timeoutMs, int& error) = 0;
    virtual bool request(const std::string& item, std::string& data, int timeoutMs, int& error) = 0;
    virtual bool poke(const std::string& item, const std::string& data, int timeoutMs,
                      int& error) = 0;
    // Ends the conversation (the server sees the client close it).
    virtual void terminate() = 0;
};

struct DdeState {
    std::string linkTopic = "Orbek";  // the topic this runtime serves ([DDENAME])
    std::string appName;              // the application name it serves under
    std::string itemText;             // the text of the data item L_DDE
    std::string receivedText;         // the text last received ([DDE])
    bool busy = false;                // the runtime itself is changing itemText

    // Set by the bus layer: opens a conversation with a server (nullptr and `error` set when
    // no server answers), and tells the bus that the served topic changed.
    std::function<std::unique_ptr<DdeConversation>(Runtime&, const std::string& app,
                                                   const std::string& topic, int& error)>
        connect;
    std::function<void(Runtime&)> topicChanged;
};

struct IpcState {
    std::shared_ptr<SerialPort> serial;   // open only during a Seriell command, or after an error
    std::shared_ptr<WmiSession> wmi;      // made on the first use of the WMI group
    std::shared_ptr<OleObjectTable> ole;  // made on the first use of OLEOBJEKT
    DdeState dde;
    // Sends the external message to the other running scripts (sys/window_messages.h); set by
    // the bus layer, empty without a session bus.
    std::function<bool(Runtime&, std::int64_t value, bool wait)> sendExternalMessage;
    // Sends one numbered message to the script running in process `pid` and waits until it took
    // it; set by the bus layer.
    std::function<bool(Runtime&, std::int64_t pid, std::uint32_t number, std::int64_t wParam,
                       std::int64_t lParam)>
        sendMessageToProcess;
};

// Adds the run-start and program-end steps of these subsystems to a new runtime.
void installIpc(Runtime& rt);

}  // namespace orbek
