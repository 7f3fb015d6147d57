// ProgIDs to classes, and the objects of one run.
#include "objects/class_registry.h"

#include "base/text.h"

namespace orbek {

namespace {
// An empty component is not a number, so a key such as "A.B." keeps its trailing dot and is not
// cut.
bool allDigits(std::string_view s) {
    if (s.empty()) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}
}  // namespace

// Each pass drops the last component while it is all digits and at least two components stay
// before it. For "MSXML2.DOMDocument.6.0": upper-casing gives "MSXML2.DOMDOCUMENT.6.0", then "0"
// is cut, then "6" is cut. "MSXML2.DOMDOCUMENT" stops the loop because no dot stands before its
// last one. "A.1" is kept whole.
std::string progIdKey(std::string_view progId) {
    std::string key = upper(trimView(progId));
    for (;;) {
        const std::size_t dot = key.rfind('.');
        if (dot == std::string::npos) break;
        // dot == 0 is tested so that dot - 1 cannot wrap around.
        const std::size_t before = key.rfind('.', dot == 0 ? 0 : dot - 1);
        // Keep "A.B": a trailing number is a version only after two name components.
        if (before == std::string::npos || dot == 0) break;
        if (!allDigits(std::string_view(key).substr(dot + 1))) break;
        key.resize(dot);
    }
    return key;
}

void ClassRegistry::add(std::string_view progId, ObjectFactory create, bool onePerUser) {
    // The map is keyed by the normalised key, so adding a second spelling of the same ProgID
    // replaces the first entry. The spelling as passed is kept for progIds().
    classes_[progIdKey(progId)] = ClassInfo{std::string(progId), create, onePerUser};
}

const ClassInfo* ClassRegistry::find(std::string_view progId) const {
    const auto it = classes_.find(progIdKey(progId));
    return it == classes_.end() ? nullptr : &it->second;
}

// The names come in the map's key order, spelled as they were added.
std::vector<std::string> ClassRegistry::progIds() const {
    std::vector<std::string> ids;
    for (const auto& [key, info] : classes_) ids.push_back(info.progId);
    return ids;
}

ObjectWorld::ObjectWorld(ObjectServices services, const ClassRegistry& classes)
    : services_(std::move(services)), classes_(classes) {}

InvokeResult ObjectWorld::create(std::string_view progId) {
    const ClassInfo* c = classes_.find(progId);
    // A class without a factory and a factory that returns null both give CannotCreate.
    if (!c || !c->create) return InvokeResult::fail(automation_error::CannotCreate);
    ObjectRef o = c->create(services_);
    if (!o) return InvokeResult::fail(automation_error::CannotCreate);
    InvokeResult r;
    r.value = Value(std::move(o));
    return r;
}

InvokeResult ObjectWorld::running(std::string_view progId) {
    const ClassInfo* c = classes_.find(progId);
    if (!c || !c->onePerUser) return InvokeResult::fail(automation_error::CannotCreate);
    // The instance is keyed like the registry, so "X.Y" and "X.Y.1" share one object. operator[]
    // leaves an empty slot behind when create fails, and the next request tries again.
    ObjectRef& shared = shared_[progIdKey(progId)];
    if (!shared) shared = c->create(services_);
    if (!shared) return InvokeResult::fail(automation_error::CannotCreate);
    InvokeResult r;
    r.value = Value(shared);
    return r;
}

}  // namespace orbek
