// The one object interface: everything a script reaches by member name (automation objects,
// ActiveX elements, plugin objects) answers invoke(member, kind, arguments).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "objects/value.h"
#include "platform/automation_errors.h"

namespace orbek {

// The kinds of access a caller tries, by name, in the order its algorithm gives.
enum class InvokeKind { PropertyGet, Method, PropertyLet, PropertySet };

// An error raised by a member: its automation number (438 no such member, 450 arguments do not
// fit, or the member's own) and its German description.
struct InvokeError {
    int number = 0;
    std::string description;
};

// The outcome of one invoke: a value, or an error.
struct InvokeResult {
    Value value;
    InvokeError error;

    bool ok() const { return error.number == 0; }
    static InvokeResult fail(int number);
    static InvokeResult fail(int number, std::string description);
};

using Arguments = std::vector<Value>;

class AutomationObject {
  public:
    virtual ~AutomationObject() = default;

    // Calls `member` (compared without regard to letter case; "" is the default member) as
    // `kind` with `args`. An unknown member gives 438, arguments that do not fit give 450.
    virtual InvokeResult invoke(std::string_view member, InvokeKind kind, Arguments& args) = 0;

    // The class name scripts see (TypeName): "Dictionary", "FileSystemObject" …
    virtual std::string typeName() const = 0;
};

}  // namespace orbek
