// A part of the Runtime owned by a subsystem above the interpreter (windows, system services,
// media …). The Runtime holds it without knowing its type; the subsystem makes it on first use.
#pragma once

namespace orbek {

template <class T>
class RuntimePart {
  public:
    RuntimePart() = default;
    ~RuntimePart() {
        if (part_) destroy(part_);
    }
    RuntimePart(const RuntimePart&) = delete;
    RuntimePart& operator=(const RuntimePart&) = delete;

    // Made on first use, so a Runtime that never touches a subsystem never builds its state.
    T& get() const {
        if (!part_) part_ = make();
        return *part_;
    }
    T* operator->() const { return &get(); }
    T& operator*() const { return get(); }
    operator T&() const { return get(); }

  private:
    // Defined beside T by its subsystem (ORBEK_DEFINE_RUNTIME_PART).
    static T* make();
    static void destroy(T* part);

    mutable T* part_ = nullptr;
};

}  // namespace orbek

// Declares, before any use, that the subsystem of T makes and destroys its part.
#define ORBEK_DECLARE_RUNTIME_PART(Kind, T) \
    Kind T;                                 \
    template <>                             \
    T* RuntimePart<T>::make();              \
    template <>                             \
    void RuntimePart<T>::destroy(T* part);

// Defines the two in the subsystem's own source file, where T is complete.
#define ORBEK_DEFINE_RUNTIME_PART(T)        \
    template <>                             \
    T* RuntimePart<T>::make() {             \
        return new T();                     \
    }                                       \
    template <>                             \
    void RuntimePart<T>::destroy(T* part) { \
        delete part;                        \
    }
