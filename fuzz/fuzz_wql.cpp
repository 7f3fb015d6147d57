// Fuzz target: the WQL parser and the evaluation of what it accepts over a fixed class.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/wql.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    using orbek::WmiProperty;
    using orbek::WmiValue;
    static const orbek::WmiClass cls{
        "Fuzz_Thing",
        {WmiProperty{"Name"}, WmiProperty{"Id", orbek::cim::Uint32},
         WmiProperty{"On", orbek::cim::Boolean}, WmiProperty{"Tags", orbek::cim::String, true},
         WmiProperty{"Note"}},
        nullptr};
    static const orbek::WmiRow rows[] = {
        {WmiValue::text("bash"), WmiValue::number(9), WmiValue::truth(true),
         WmiValue::list({"x", "y"}), WmiValue::none()},
        {WmiValue::text("Zs%h_"), WmiValue::number(-3), WmiValue::truth(false), WmiValue::list({}),
         WmiValue::text("[a-z]")},
    };
    orbek::WqlQuery query;
    if (!orbek::parseWql(text, query)) return 0;
    if (query.className.empty()) std::abort();  // an accepted query names its class
    for (const orbek::WmiRow& row : rows) {
        const bool match = orbek::wqlMatches(query, cls, row);
        // Evaluation has no state: the same row gives the same answer.
        if (match != orbek::wqlMatches(query, cls, row)) std::abort();
    }
    orbek::wqlLike(text, text);
    return 0;
}
