// Failed invokes carry the German text of their error number unless the member gives its own.
#include "objects/automation_object.h"

namespace orbek {

InvokeResult InvokeResult::fail(int number) { return fail(number, automationErrorText(number)); }

InvokeResult InvokeResult::fail(int number, std::string description) {
    InvokeResult r;
    r.error.number = number;
    r.error.description = std::move(description);
    return r;
}

}  // namespace orbek
