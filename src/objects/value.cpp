// Reading the alternatives of a Value.
#include "objects/value.h"

namespace orbek {

namespace {
// Empty values that the accessors return by reference when the Value holds another kind; being
// static, they outlive the call.
const std::string kNoText;
const ObjectRef kNoObject;
const PictureRef kNoPicture;
const ValueArray kNoItems;
}  // namespace

const std::string& Value::text() const {
    const auto* p = std::get_if<std::string>(&v_);
    return p ? *p : kNoText;
}

const ObjectRef& Value::object() const {
    const auto* p = std::get_if<ObjectRef>(&v_);
    return p ? *p : kNoObject;
}

const PictureRef& Value::picture() const {
    const auto* p = std::get_if<PictureRef>(&v_);
    return p ? *p : kNoPicture;
}

const ValueArray& Value::array() const {
    // An array is held through a pointer to const; a null pointer also gives the empty list.
    const auto* p = std::get_if<std::shared_ptr<const ValueArray>>(&v_);
    return p && *p ? **p : kNoItems;
}

}  // namespace orbek
