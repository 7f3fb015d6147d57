// Messages between running scripts and from other programs of the same user: the external
// message that the target EXTERNEMELDUNG sends, and numbered messages for the labels
// "Message_Empfang_<number>". The bus layer carries them; this part decides what they do.
#pragma once

#include <cstdint>
#include <string_view>

namespace orbek {

class Runtime;
struct SpecialRegistry;

// The number of the external message. Other programs send it (or any other number) to a
// script's message endpoint on the session bus.
inline constexpr std::uint32_t kExternalMessageNumber = 0xC0B3;
// Its name, upper-cased, as MESSAGEANMELDEN takes it.
inline constexpr std::string_view kExternalMessageName = "OBMESSAGE";

inline constexpr std::string_view kExternalMessageLabel = "ExterneMeldungEmpfangen";
inline constexpr std::string_view kExternalMessageVariable = "ExterneMeldung";
inline constexpr std::string_view kNumberedMessageLabel = "Message_Empfang_";

// True when the script has a routine for messages, so that it must be reachable.
bool hearsWindowMessages(const Runtime& rt);

// A message arrived. The external message from this process itself (`wParam` its process id)
// is ignored; from another it sets ExterneMeldung to `lParam` and runs ExterneMeldungEmpfangen.
// Any other number runs "Message_Empfang_<number>" when that label exists, after setting
// Message.Nummer, Message.wParam and Message.lParam. Both run deferred, like the service
// window's events, and only while interrupts are enabled.
void receiveWindowMessage(Runtime& rt, std::uint32_t message, std::int64_t wParam,
                          std::int64_t lParam);

// The targets EXTERNEMELDUNG (waits) and EXTERNEMELDUNGP (does not), and MESSAGEANMELDEN.
void registerWindowMessageNames(SpecialRegistry& r);

}  // namespace orbek
