// The value an automation member takes and gives: empty, boolean, integer, double, date, text
// (cp1252), object, picture or array. Plain C++, so windows, plugins and system commands share it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace orbek {

class AutomationObject;
class Value;

using ObjectRef = std::shared_ptr<AutomationObject>;

// A picture handed to or returned by a member. The window layer keeps its image behind
// `image`; the object model only carries it.
struct Picture {
    int width = 0, height = 0;  // pixels
    std::shared_ptr<const void> image;
};
using PictureRef = std::shared_ptr<const Picture>;

// A date as a day number counted the OLE way (day 0 is 30.12.1899, the fraction is the time).
struct DateValue {
    double serial = 0;
};

using ValueArray = std::vector<Value>;

enum class ValueKind { Empty, Boolean, Integer, Double, Date, Text, Object, Picture, Array };

class Value {
  public:
    Value() = default;
    Value(bool b) : v_(b) {}
    Value(int i) : v_(static_cast<std::int64_t>(i)) {}
    Value(std::int64_t i) : v_(i) {}
    Value(double d) : v_(d) {}
    Value(DateValue d) : v_(d) {}
    Value(std::string text) : v_(std::move(text)) {}
    Value(const char* text) : v_(std::string(text)) {}
    Value(ObjectRef o) : v_(std::move(o)) {}
    Value(PictureRef p) : v_(std::move(p)) {}
    Value(ValueArray items) : v_(std::make_shared<const ValueArray>(std::move(items))) {}

    ValueKind kind() const { return static_cast<ValueKind>(v_.index()); }
    bool isEmpty() const { return kind() == ValueKind::Empty; }

    // Each reads the value of its own kind; a value of another kind gives the zero of that kind.
    bool boolean() const { return get<bool>(); }
    std::int64_t integer() const { return get<std::int64_t>(); }
    double number() const { return get<double>(); }
    DateValue date() const { return get<DateValue>(); }
    const std::string& text() const;
    const ObjectRef& object() const;
    const PictureRef& picture() const;
    const ValueArray& array() const;

  private:
    template <class T>
    T get() const {
        const T* p = std::get_if<T>(&v_);
        return p ? *p : T{};
    }

    // The order of the alternatives is the order of ValueKind.
    std::variant<std::monostate, bool, std::int64_t, double, DateValue, std::string, ObjectRef,
                 PictureRef, std::shared_ptr<const ValueArray>>
        v_;
};

}  // namespace orbek
