// Fuzz target: OLEOBJEKT member paths and argument lists. The input's first line is the item
// after "OLEOBJEKT." (a name and a member path), the rest the parameter of a read and the value
// of a write. Only dictionaries can be made here, so no input reaches files or programs.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "base/text.h"
#include "fuzz_sandbox.h"
#include "objects/own_classes.h"
#include "sys/ipc_state.h"
#include "sys/ole_objects.h"

namespace {

const orbek::ClassRegistry& dictionaryOnly() {
    static const orbek::ClassRegistry r = [] {
        orbek::ClassRegistry c;
        c.add("Scripting.Dictionary", orbek::createDictionary);
        return c;
    }();
    return r;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    orbek::fuzz::sandboxFolder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    orbek::fuzz::FuzzRuntime f;
    orbek::Runtime& rt = *f.rt;
    rt.ipc->ole =
        std::make_shared<orbek::OleObjectTable>(orbek::runtimeObjectServices(rt), dictionaryOnly());
    orbek::writeOleObject(rt, "OLEOBJEKT(D)", "Scripting.Dictionary");
    orbek::readOleObject(rt, "D.ADD", "", "a,1");
    const std::string input(reinterpret_cast<const char*>(data), size);
    const std::size_t nl = input.find('\n');
    const std::string item = orbek::upper(input.substr(0, nl));
    const std::string rest = nl == std::string::npos ? std::string() : input.substr(nl + 1);
    orbek::readOleObject(rt, item, "", rest);
    orbek::readOleObject(rt, item, "D", rest);
    orbek::writeOleObject(rt, "OLEOBJEKT." + item, rest);
    orbek::writeOleObject(rt, "OLEOBJEKT(" + item, rest);
    return 0;
}
