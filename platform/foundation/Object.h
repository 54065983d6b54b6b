#pragma once
// Base of every library object that behaves as a platform object (models, rules, views, screens,
// generators). Ownership is shared (`Ref`), back references are weak (`Weak`): delegates, outlets,
// observers and captures that must not keep their target alive.
// Thread-safety: an Object has no shared state of its own; its subclasses say where they may be used.

#include <memory>
#include <string>
#include <typeinfo>

#include "platform/foundation/Export.h"

namespace plat {

template <class T> using Ref = std::shared_ptr<T>;
template <class T> using Weak = std::weak_ptr<T>;

class PLAT_EXPORT Object : public std::enable_shared_from_this<Object> {
public:
    virtual ~Object() = default;

    // The type's own name, without namespace ("VemoLuhnRule").
    virtual std::string className() const = 0;

    // "<ClassName: 0x…>", the default description used as a logger name.
    virtual std::string description() const;

    // A copy of a copyable model; objects that cannot be copied return null.
    virtual Ref<Object> clone() const { return nullptr; }
};

// "<module>." + className() (module: plat::moduleName()): the qualified type name used as logger name.
PLAT_EXPORT std::string qualifiedName(const Object& object);

// Exact-class test (subclasses do not count).
template <class T> bool isExactly(const Object& object) { return typeid(object) == typeid(T); }

// Kind-of test (subclasses count); null when the object is not a T.
template <class T> T* kindOf(Object* object) { return dynamic_cast<T*>(object); }
template <class T> const T* kindOf(const Object* object) { return dynamic_cast<const T*>(object); }
template <class T> Ref<T> kindOf(const Ref<Object>& object) { return std::dynamic_pointer_cast<T>(object); }

}  // namespace plat
