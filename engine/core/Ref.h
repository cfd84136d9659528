#pragma once

#include "engine/core/Handles.h"

#include <stdexcept>
#include <string>
#include <typeinfo>

namespace pa {

/// Thrown when a dead reference is touched through operator-> or operator*.
class DeadRefError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

/// Throws DeadRefError naming the referenced type.
[[noreturn]] void ThrowDeadRef(const std::type_info& type);

/// Reference to a scene object or component that reads as none once it is destroyed.
template <class T> class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    /// Refers to a live object.
    Ref(T* object) {
        if (object && object->handleTable()) {
            m_table = object->handleTable();
            m_id = object->handle();
        }
    }
    Ref(T& object) : Ref(&object) {}
    /// Converts from a reference to a derived class.
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) : Ref(other.get()) {}

    /// The object, or nullptr when it is gone.
    T* get() const {
        if (!m_table) return nullptr;
        return static_cast<T*>(m_table->Resolve(m_id));
    }
    explicit operator bool() const { return get() != nullptr; }
    /// The object; touching a dead reference throws DeadRefError.
    T* operator->() const { return &**this; }
    T& operator*() const {
        T* p = get();
        if (!p) ThrowDeadRef(typeid(T));
        return *p;
    }
    /// Two references are equal when they name the same live object or are both none.
    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

private:
    HandleTable* m_table = nullptr;
    HandleTable::Id m_id;
};

} // namespace pa
