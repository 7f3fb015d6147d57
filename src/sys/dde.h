// The DDE server side as the bus layer calls it, and the client command DDE.
#pragma once

#include <string>
#include <string_view>

namespace orbek {

class Runtime;

// The item name under which clients read and poke the runtime's data text.
inline constexpr std::string_view kDdeItem = "L_DDE";

enum class DdeAnswer { Accepted, Refused };

// A client sent the command `command`: BEENDEN ends the program (through `endProgram`, which
// the bus layer calls after it has answered), VARIABLE name puts that variable's value into the
// data item, AUFRUF label runs the label, anything else runs "DDE_Befehl". VARIABLE takes a
// plain variable name only and refuses anything else, since its text comes from outside.
DdeAnswer ddeServeExecute(Runtime& rt, std::string_view command, bool& endProgram);
// Ends the program as a BEENDEN command asks.
void ddeEndProgram(Runtime& rt);
// A client poked `data` into `item`; false for an item the runtime does not have.
bool ddeServePoke(Runtime& rt, std::string_view item, std::string_view data);
// A client asks for `item`; false for an item the runtime does not have.
bool ddeServeRequest(Runtime& rt, std::string_view item, std::string& data);
// A client closed its conversation.
void ddeServeClosed(Runtime& rt);

// The data item changed to `text` (a poke, or the assignment DDE = V): unless the runtime
// itself is changing it, the text becomes [DDE], the item is emptied and "DDE_Text" runs.
void ddeItemChanged(Runtime& rt, std::string_view text);

// The application name this runtime serves under: its executable's name without extension.
std::string ddeApplicationName(const Runtime& rt);

// Whether a text is a plain variable name: letters, digits and "_" only.
bool isPlainVariableName(std::string_view name);

}  // namespace orbek
