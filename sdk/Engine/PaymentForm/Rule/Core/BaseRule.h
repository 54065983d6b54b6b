#pragma once
// A validation rule: checks one field value given as text and names its error text.
// Rules are reference objects (`plat::Ref<BaseRule>`): one rule may sit at the same time in a field's
// rule list, in the validator of that field's renderer and in a list handed to the card-number
// renderer; a change made to the object is seen by every holder.
// `copy()` always gives a new, independent rule of the same class.
// Thread-safety: rules are used on the main queue only; they hold no lock.

#include "platform/foundation/Object.h"

#include <string>
#include <string_view>

namespace vemo {

class BaseRule : public plat::Object {
public:
    // True when the value passes the rule. Never changes the rule.
    virtual bool validate(std::string_view value) const = 0;
    // The rule's error text.
    virtual std::string getErrorMessage() const = 0;
    // A new rule of the same class (what each class carries over is said with the class).
    virtual plat::Ref<BaseRule> copy() const = 0;

    plat::Ref<plat::Object> clone() const override { return copy(); }
};

}  // namespace vemo
